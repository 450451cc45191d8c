/*
 * Runs one showing of the rating popup, from the event that opens it to the state change that
 * follows its hiding. Each showing first clears the star count and the two flags, so nothing
 * carries over from an earlier one. A star click stores the count that the rate button later
 * reports, while the counter's tween decides when the close button unlocks. Both exits raise their
 * own event and then meet in Leave, which blocks further exits until the next showing.
 */
#include "game/ui/popups/Rate.h"

#include "engine/tween/Ease.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/services/device/Media.h"
#include "framework/services/skeleton/SkeletonNode.h"
#include "game/core/Events.h"
#include "game/flow/StatesManager.h"
#include "game/ui/widgets/ExtendedButton.h"
#include "game/ui/widgets/RateButtons.h"

namespace Kestro::Application::Popups {

using Engine::Tweening::Ease;
using Managers::StatesManager;

KESTRO_TYPE(Rate, "Kestro.Application.Popups.Rate", Popup)

void Rate::Reflect(Engine::TypeBuilder<Rate>& t) {
  t.field("counter", &Rate::counter)
      .field("rateButton", &Rate::rateButton)
      .field("hand", &Rate::hand)
      .field("closeButton", &Rate::closeButton)
      .field("starsButtons", &Rate::starsButtons)
      .method("OnRateUsButtonClicked", &Rate::OnRateUsButtonClicked)
      .method("OnBackButtonClicked", &Rate::OnBackButtonClicked)
      .method("OnStar1Clicked", &Rate::OnStar1Clicked)
      .method("OnStar2Clicked", &Rate::OnStar2Clicked)
      .method("OnStar3Clicked", &Rate::OnStar3Clicked)
      .method("OnStar4Clicked", &Rate::OnStar4Clicked)
      .method("OnStar5Clicked", &Rate::OnStar5Clicked);
}

void Rate::Subscribe() {
  Popup::Subscribe();
  // The flag keeps one handler registered however often this is called; a second one would run
  // Show twice for a single event.
  if (subscribed_) return;
  subscribed_ = true;
  Events::RateState() += Subscriber(this, &Rate::OnRateState);
}

void Rate::Unsubscribe() {
  Popup::Unsubscribe();
  if (!subscribed_) return;
  subscribed_ = false;
  Events::RateState() -= Subscriber(this, &Rate::OnRateState);
}

void Rate::OnRateState() { Show(); }

void Rate::OnStartShowing() {
  Popup::OnStartShowing();
  starsCount = 0;
  leaving_ = false;
  closeAvailable_ = false;
  if (closeButton) closeButton->SetButtonActivation(false);
  if (counter) {
    Kestro::Entities::Node& c = *counter;
    c.StopTweens(true, false);
    c.SetProgress(1.0f);
    // Progress runs from 1 down to 0 over screenCloseDelay, 4 seconds, and only then is the flag
    // set and the button enabled.
    c.Sequence({c.Progress(screenCloseDelay, 0.0f), c.Finish([this] {
      closeAvailable_ = true;
      if (closeButton) closeButton->SetButtonActivation(true);
    })});
  }
  if (rateButton) rateButton->Deactivate();
  for (Entities::RateStarButton* star : starsButtons)
    if (star) star->SetButtonActivation(false);
  if (hand) {
    hand->Reset();
    hand->StopTweens(true, false);
    hand->SetFade(1.0f);
    hand->StartAnimation(pressAnimationName, true);
  }
  // Only the group fades: the dimming image under it keeps its own alpha.
  if (auto* group = GetComponent<Engine::UI::CanvasGroup>()) {
    SetFade(*group, 0.0f);
    Sequence({Fade(*group, 0.2f, 1.0f).SetEase(Ease::OutQuad)});
  }
}

void Rate::OnFinishShowing() {
  Popup::OnFinishShowing();
  // Has to come after the base call, so that the flag has the last word on the button's state.
  if (closeButton) closeButton->SetButtonActivation(closeAvailable_);
}

void Rate::OnStartHiding() {
  Popup::OnStartHiding();
  if (auto* group = GetComponent<Engine::UI::CanvasGroup>(); group && hidingAnimationTime > 0.0f)
    Sequence({Fade(*group, hidingAnimationTime, 0.0f)});
}

// The index counts from 1 but j from 0: a click on star 3 passes true for j 0, 1 and 2 and false
// for 3 and 4. A later, lower choice therefore turns the upper stars off again.
void Rate::OnStarsButtonClicked(int index) {
  starsCount = index;
  for (std::size_t j = 0; j < starsButtons.size(); ++j) {
    Entities::RateStarButton* star = starsButtons[j];
    if (!star) continue;
    star->StopTweens(false, false);
    star->SetButtonActivation(static_cast<int>(j) < index);
  }
  // Only the first choice of a showing plays the entrance; changing the rating leaves the visible
  // button alone.
  if (rateButton && !rateButton->object().activeSelf()) {
    rateButton->Activate();
    rateButton->SetScale(0.0f);
    rateButton->AnimateShow();
  }
  if (hand) {
    hand->StopAnimations();
    hand->StopTweens(true, false);
    hand->Sequence({hand->Fade(0.2f, 0.0f)});
  }
}

void Rate::OnRateUsButtonClicked() {
  if (starsCount == 0 || leaving_) return;
  // Four stars open the store, three do not; the accepted event carries the count in both cases.
  if (starsCount >= storeStarsMin) Services::Media::OpenStore();
  Events::RateAccepted().Call(starsCount);
  Leave();
}

void Rate::OnBackButtonClicked() {
  if (leaving_) return;
  Events::RateCancelled().Call();
  Leave();
}

void Rate::Leave() {
  // Buttons lock while the popup hides, but a second click in the same frame must not count twice.
  leaving_ = true;
  // On to the chest room when the race earned one, as after any other level, then the finish.
  Hide([] { StatesManager::ChangeState(StatesManager::State::PreFinish); });
}

}  // namespace Kestro::Application::Popups
