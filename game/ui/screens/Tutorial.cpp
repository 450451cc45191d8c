/*
 * Shows a card when the TutorialState event fires and leaves it when the button is clicked.
 * Showing runs separate tweens for the button, the card and the screen's canvas group; the click
 * picks the next state and then hides the screen. Each of the three parts is optional, and a
 * missing one just loses its animation.
 */
#include "game/ui/screens/Tutorial.h"

#include "engine/tween/Ease.h"
#include "engine/ui/CanvasGroup.h"
#include "game/core/Events.h"
#include "game/flow/StatesManager.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/widgets/TutorialButton.h"

namespace Kestro::Application::Screens {

using Engine::Tweening::Ease;
using Managers::StatesManager;

KESTRO_TYPE(Tutorial, "Kestro.Application.Screens.Tutorial", Screen)

void Tutorial::Reflect(Engine::TypeBuilder<Tutorial>& t) {
  t.field("gotItButton", &Tutorial::gotItButton)
      .field("tutorialView", &Tutorial::tutorialView)
      .method("OnGotItButtonClicked", &Tutorial::OnGotItButtonClicked);
}

void Tutorial::Subscribe() {
  Screen::Subscribe();
  // The flag keeps a repeated call from adding the handler twice, which would call Show twice for
  // one event.
  if (subscribed_) return;
  subscribed_ = true;
  Events::TutorialState() += Subscriber(this, &Tutorial::OnTutorialState);
}

void Tutorial::Unsubscribe() {
  Screen::Unsubscribe();
  if (!subscribed_) return;
  subscribed_ = false;
  Events::TutorialState() -= Subscriber(this, &Tutorial::OnTutorialState);
}

void Tutorial::OnTutorialState() { Show(); }

void Tutorial::OnStartShowing() {
  Screen::OnStartShowing();
  if (gotItButton) {
    gotItButton->SetScale(0.0f);
    gotItButton->AnimateShow();
  }
  // The card pops in over the dimmed menu.
  if (tutorialView) {
    Kestro::Entities::Node& card = *tutorialView;
    // Older tweens are stopped before the scale is reset, or they would go on writing it. OutBack
    // overshoots, so the card grows from 0.8 to a little above 1.0 and settles there.
    card.StopTweens(true, false);
    card.SetScale(0.8f);
    card.Sequence({card.Scale(0.3f, 1.0f).SetEase(Ease::OutBack)});
  }
  // Only the group fades: the dimming image under it keeps its own alpha.
  if (auto* group = GetComponent<Engine::UI::CanvasGroup>()) {
    SetFade(*group, 0.0f);
    Sequence({Fade(*group, 0.2f, 1.0f).SetEase(Ease::OutQuad)});
  }
}

void Tutorial::OnStartHiding() {
  Screen::OnStartHiding();
  // With a hiding time of zero no fade is started and the group's alpha stays as it is; the next
  // showing resets it to 0 anyway.
  if (auto* group = GetComponent<Engine::UI::CanvasGroup>(); group && hidingAnimationTime > 0.0f)
    Sequence({Fade(*group, hidingAnimationTime, 0.0f)});
}

void Tutorial::OnGotItButtonClicked() {
  StatesManager::ChangeState(Managers::TutorialManager::isCurrentLevelTutorial() ? StatesManager::State::Game
                                                                                 : StatesManager::State::Menu);
  Hide();
}

}  // namespace Kestro::Application::Screens
