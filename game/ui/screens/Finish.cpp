/*
 * Stages the results after a level as a timed chain and then offers ways out. A change to the
 * Finish state shows the screen, OnStartShowing clears the flags of the last visit, ShowAnimated
 * puts the elements into their starting pose and ShowElementsSequence brings them in. Without
 * lucky-box content the chain ends with the next button; with it, the choice of buttons waits for
 * SkinUnlockProgressAnimationFinished. leaving_ is set by the first exit taken and blocks the
 * others until the next showing, while isSkinReady decides whether the offer hands over a skin or
 * opens a box. FinishTutorial swaps the show condition and the timeline and shares the rest.
 */
#include "game/ui/screens/Finish.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/tween/Ease.h"
#include "framework/scene/ui/Text.h"
#include "framework/services/Incentivized.h"
#include "game/core/Events.h"
#include "game/core/FormatManager.h"
#include "game/flow/StatesManager.h"
#include "game/rewards/KeysManager.h"
#include "game/rewards/LuckyBoxManager.h"
#include "game/runners/CharactersManager.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/widgets/Confetti.h"
#include "game/ui/widgets/ExtendedButton.h"
#include "game/ui/widgets/KeysProgressBar.h"
#include "game/ui/widgets/LuckyBox.h"
#include "game/ui/widgets/PulsingGlow.h"

namespace Kestro::Application::Screens {

using Engine::Tweening::Ease;
using Engine::Tweening::LoopType;
using Managers::LuckyBoxManager;
using Managers::StatesManager;

KESTRO_TYPE(Finish, "Kestro.Application.Screens.Finish", Screen)
KESTRO_TYPE(FinishTutorial, "Kestro.Application.Screens.FinishTutorial", Finish)

void Finish::Reflect(Engine::TypeBuilder<Finish>& t) {
  t.field("background", &Finish::background)
      .field("nextButton", &Finish::nextButton)
      .field("restartButton", &Finish::restartButton)
      .field("openLuckyBoxButton", &Finish::openLuckyBoxButton)
      .field("noThanksLuckyBoxButton", &Finish::noThanksLuckyBoxButton)
      .field("claimButton", &Finish::claimButton)
      .field("openButtonText", &Finish::openButtonText)
      .field("luckyBoxContainer", &Finish::luckyBoxContainer)
      .field("keysProgressBar", &Finish::keysProgressBar)
      .field("keysBackground", &Finish::keysBackground)
      .field("glowTransparent", &Finish::glowTransparent)
      .field("placeParent", &Finish::placeParent)
      .field("placeText", &Finish::placeText)
      .field("placeCup", &Finish::placeCup)
      .field("tipLine", &Finish::tipLine)
      .field("tipText", &Finish::tipText)
      .field("winParticles", &Finish::winParticles)
      .field("confettiParticles", &Finish::confettiParticles)
      .field("luckyBox", &Finish::luckyBox)
      .field("rays", &Finish::rays)
      .field("keysBackgroundStartColor", &Finish::keysBackgroundStartColor)
      .field("keysBackgroundFinishColor", &Finish::keysBackgroundFinishColor)
      .field("glowColorWin", &Finish::glowColorWin)
      .field("glowColorLose", &Finish::glowColorLose)
      .field("placeTextColorWin", &Finish::placeTextColorWin)
      .field("placeTextColorLose", &Finish::placeTextColorLose)
      .field("tipTexts", &Finish::tipTexts)
      .method("OnNextButtonClicked", &Finish::OnNextButtonClicked)
      .method("OnRestartButtonClicked", &Finish::OnRestartButtonClicked)
      .method("OnClaimButtonClicked", &Finish::OnClaimButtonClicked)
      .method("OnOpenButtonClicked", &Finish::OnOpenButtonClicked)
      .method("OnOpenButtonDown", &Finish::OnOpenButtonDown)
      .method("OnOpenButtonExit", &Finish::OnOpenButtonExit)
      .method("OnNoThanksLuckyBoxButtonClicked", &Finish::OnNoThanksLuckyBoxButtonClicked);
}

void FinishTutorial::Reflect(Engine::TypeBuilder<FinishTutorial>&) {}

void Finish::Subscribe() {
  Screen::Subscribe();
  if (subscribed_) return;
  subscribed_ = true;
  // This subscription is what brings the screen up, so it must be in place while the screen is
  // still hidden.
  Events::StateChanged() += Subscriber(this, &Finish::OnStateChanged);
  Events::ChestTokensCountChanged() += Subscriber(this, &Finish::OnChestTokensCountChanged);
  Events::SkinUnlockProgressAnimationFinished() += Subscriber(this, &Finish::OnSkinUnlockProgressAnimationFinished);
  Events::LuckyBoxSkinAvailable() += Subscriber(this, &Finish::OnLuckyBoxSkinAvailable);
}

void Finish::Unsubscribe() {
  Screen::Unsubscribe();
  if (!subscribed_) return;
  subscribed_ = false;
  Events::StateChanged() -= Subscriber(this, &Finish::OnStateChanged);
  Events::ChestTokensCountChanged() -= Subscriber(this, &Finish::OnChestTokensCountChanged);
  Events::SkinUnlockProgressAnimationFinished() -= Subscriber(this, &Finish::OnSkinUnlockProgressAnimationFinished);
  Events::LuckyBoxSkinAvailable() -= Subscriber(this, &Finish::OnLuckyBoxSkinAvailable);
}

// The two conditions are exact opposites, so with both screens subscribed just one of them answers
// a given Finish state.
bool Finish::IsShowCondition() { return !Managers::TutorialManager::isCurrentLevelTutorial(); }
bool FinishTutorial::IsShowCondition() { return Managers::TutorialManager::isCurrentLevelTutorial(); }

void Finish::OnStateChanged() {
  if (StatesManager::currentState() != StatesManager::State::Finish) {
    if (IsShown()) Hide();
    return;
  }
  if (IsShowCondition() && !IsShown()) Show();
}

// A position below 1 is read as first place, so tipTexts is never indexed below zero.
int Finish::Place() const { return std::max(1, Managers::CharactersManager::GetPlayerPosition()); }

bool Finish::HasLuckyBoxContent() {
  return LuckyBoxManager::GetCurrentUnlockingSkin() != nullptr || LuckyBoxManager::IsLuckyBoxAvailable();
}

void Finish::OnStartShowing() {
  Screen::OnStartShowing();
  isSkinReady = false;
  leaving_ = false;
  ShowAnimated();
}

void Finish::OnStartHiding() {
  StopButtonPulse();
  Screen::OnStartHiding();
}

void Finish::ShowAnimated() {
  if (confettiParticles) {
    if (Place() == 1) confettiParticles->Play();
    else confettiParticles->Stop();
  }
  if (winParticles) winParticles->Stop();
  if (glowTransparent) {
    glowTransparent->SetScale(0.0f);
    glowTransparent->SetFade(0.0f);
  }
  if (placeParent) {
    Engine::Random& random = world().random();
    // Tilts the place by 5 to 15 degrees to either side: a draw of 12 with a second draw of 0
    // gives -12. ShowPlace turns it back to 0.
    const float angle = random.Range(5.0f, 15.0f) * (random.Range(0, 2) == 0 ? -1.0f : 1.0f);
    placeParent->SetScale(8.0f);
    placeParent->SetRotation(angle);
    placeParent->SetPositionY(placeParentPositionYStart);
  }
  if (placeText) placeText->SetFade(0.0f);
  if (tipLine) tipLine->SetWidth(0.0f);
  if (tipText) tipText->SetScale(0.0f);
  for (Entities::ExtendedButton* b : {nextButton, claimButton, openLuckyBoxButton})
    if (b) b->SetScale(0.0f);
  // These two become tappable when their own entrance has finished, and their click handlers test
  // for it.
  for (Entities::ExtendedButton* b : {claimButton, openLuckyBoxButton})
    if (b) b->SetInteractions(false);
  // ShowButtons merely scales this button up, so it has to be enabled here.
  if (nextButton) nextButton->SetInteractions(true);
  if (noThanksLuckyBoxButton) noThanksLuckyBoxButton->Deactivate();
  if (luckyBoxContainer) luckyBoxContainer->Deactivate();
  if (rays) rays->Deactivate();
  if (background) background->SetFade(0.0f);

  if (keysBackground) {
    keysBackground->SetColor(keysBackgroundStartColor);
    keysBackground->Sequence({keysBackground->Color(0.2f, keysBackgroundFinishColor)});
  }
  shownKeys_ = Managers::KeysManager::GetKeysCount();
  if (keysProgressBar) keysProgressBar->SetKeysCount(shownKeys_, false, false, false);
  if (background) background->Sequence({background->Delay(1.0f), background->Fade(0.2f, backgroundFadeDefault)});
  ShowElementsSequence();
}

void Finish::ShowElementsSequence() {
  // The place comes at 0.5 s, the glow at 0.9 s, the tip at 1.3 s, the lucky box at 1.7 s and the
  // check for the next button at 2.2 s. The callbacks are written Tweener::Finish because plain
  // Finish names this class here.
  Sequence({Delay(0.5f), Tweener::Finish([this] { ShowPlace(); }), Delay(0.4f), Tweener::Finish([this] { ShowGlow(); }), Delay(0.4f),
            Tweener::Finish([this] { ShowTip(); }), Delay(0.4f), Tweener::Finish([this] { ShowLuckyBoxProgress(); }), Delay(0.5f),
            Tweener::Finish([this] {
              if (!HasLuckyBoxContent()) ShowButtons();
            })});
}

void FinishTutorial::ShowElementsSequence() {
  if (placeParent) placeParent->Deactivate();  // the tutorial level has no place to show
  // SetPlace is not run in this timeline, so the tip text is set here, from the first entry.
  if (tipText && !tipTexts.empty()) tipText->SetText(tipTexts.front());
  // The tip comes at 0.4 s, the lucky box at 0.8 s and the button check at 1.5 s.
  Sequence({Delay(0.4f), Tweener::Finish([this] { ShowTip(); }), Delay(0.4f), Tweener::Finish([this] { ShowLuckyBoxProgress(); }),
            Delay(0.7f), Tweener::Finish([this] {
              if (!HasLuckyBoxContent()) ShowButtons();
            })});
}

void Finish::SetPlace() {
  const int p = Place();
  const bool win = p == 1;
  if (placeText) {
    placeText->SetText(std::to_string(p) + Managers::FormatManager::Position(p));
    placeText->SetColor(win ? placeTextColorWin : placeTextColorLose);
    placeText->SetPositionX(win ? placeTextWinPositionX : placeTextLosePositionX);
  }
  if (placeCup) {
    if (win) placeCup->Activate();
    else placeCup->Deactivate();
  }
  if (glowTransparent) glowTransparent->SetColor(win ? glowColorWin : glowColorLose);
  if (win) Events::FinishScreenAnimationStarted().Call();
  // Place 2 takes tipTexts[1]; a place beyond the list leaves the tip as it was.
  if (tipText && p >= 1 && p <= static_cast<int>(tipTexts.size())) tipText->SetText(tipTexts[static_cast<std::size_t>(p - 1)]);
}

void Finish::ShowPlace() {
  SetPlace();
  if (!placeParent) return;
  Kestro::Entities::Node& n = *placeParent;
  n.Activate();
  // Scale, height, tilt and text fade run side by side for 0.4 s, each speeding up towards its
  // end, so the shrink from 8 to 1, the move from 222 to 484 and the turn to 0 land together. The
  // particles hang on the scale sequence and start at that moment.
  n.Sequence({n.Scale(0.4f, 1.0f).SetEase(Ease::InCubic), n.Finish([this] { StartPlaceParticles(); })});
  n.Sequence({n.Move(0.4f, 0.0f, placeParentPositionYFinish, 0.0f).SetEase(Ease::InCubic)});
  n.Sequence({n.Rotate(0.4f, 0.0f).SetEase(Ease::InCubic)});
  if (placeText) placeText->Sequence({placeText->Fade(0.4f, 1.0f).SetEase(Ease::InCubic)});
}

void Finish::StartPlaceParticles() {
  if (winParticles && Place() == 1) {
    winParticles->Play();
    Events::FinishParticlesStarted().Call();
  }
}

void Finish::ShowGlow() {
  if (!glowTransparent) return;
  Kestro::Entities::Node& g = *glowTransparent;
  g.Sequence({g.Scale(1.0f, 1.2f).SetEase(Ease::OutCirc)});
  g.Sequence({g.Fade(0.3f, 0.46f).SetEase(Ease::OutQuad), g.Fade(0.7f, 0.0f).SetEase(Ease::InQuart)});
}

void Finish::ShowTip() {
  if (tipLine) {
    Kestro::Entities::Node& l = *tipLine;
    l.Sequence({l.Size(0.3f, tipLineWidthOpen, l.GetHeight()).SetEase(Ease::OutBack)});
  }
  // The text waits out the 0.3 s in which the line opens.
  if (tipText) tipText->Sequence({tipText->Delay(0.3f), tipText->Scale(0.3f, 1.0f).SetEase(Ease::OutCirc)});
}

void Finish::ShowLuckyBoxProgress() {
  if (!HasLuckyBoxContent() || !luckyBoxContainer) return;
  Entities::PulsingGlow& c = *luckyBoxContainer;
  c.Activate();
  c.SetScale(0.0f);
  c.Sequence({c.Scale(0.2f, 1.0f).SetEase(Ease::OutQuad)});
  // The content starts once the box has grown, at 0.2 s, and the glow at 0.4 s. The captured c
  // refers to the node itself, not to a local, so the late callback depends on the node still
  // being alive.
  c.Sequence({c.Delay(0.2f), c.Finish([this] {
                if (luckyBox) luckyBox->ShowContent();
              }),
              c.Delay(0.2f), c.Finish([&c] { c.ShowGlow(); })});
}

void Finish::OnSkinUnlockProgressAnimationFinished() {
  if (!IsShown() || leaving_) return;
  // Readiness is tested after the 0.4 s, not before, so a LuckyBoxSkinAvailable event that arrives
  // in the gap still counts.
  Sequence({Delay(0.4f), Tweener::Finish([this] {
              if (luckyBox && (isSkinReady || LuckyBoxManager::IsLuckyBoxAvailable())) ShowLuckyBoxButtons();
              else ShowButtons();
            })});
}

void Finish::OnLuckyBoxSkinAvailable() { isSkinReady = true; }

void Finish::ShowButtons() {
  if (!nextButton) return;
  nextButton->Sequence({nextButton->Scale(0.2f, 1.0f).SetEase(Ease::OutQuad)});
}

void Finish::ShowLuckyBoxButtons() {
  if (openButtonText) openButtonText->SetText(isSkinReady ? "CLAIM" : "OPEN");
  if (openLuckyBoxButton) {
    Entities::ExtendedButton& b = *openLuckyBoxButton;
    // The rays start at 0.5 s and the button is full size at 0.8 s. Taps and the pulse begin only
    // then, so the entrance and the pulse do not tween the scale together.
    b.Sequence({b.Delay(0.5f), b.Finish([this] { ShowButtonRays(); }), b.Scale(0.3f, 1.0f).SetEase(Ease::OutBack),
                b.Finish([this, &b] {
                  b.SetInteractions(true);
                  StartButtonPulse(&b);
                })});
  }
  if (noThanksLuckyBoxButton) {
    Entities::ExtendedButton& n = *noThanksLuckyBoxButton;
    n.Activate();
    n.SetScale(1.0f);
    n.SetInteractions(false);
    n.SetFade(0.0f);
    n.Sequence({n.Delay(3.0f), n.Fade(0.2f, 1.0f), n.Finish([&n] { n.SetInteractions(true); })});
  }
}

void Finish::HideLuckyBoxButtons() {
  if (noThanksLuckyBoxButton) {
    Entities::ExtendedButton& n = *noThanksLuckyBoxButton;
    // The 3 s entrance may still be waiting; left running, it would fade the button back in and
    // enable it after the offer had gone.
    n.StopTweens(false, false);
    n.SetInteractions(false);
    n.Sequence({n.Fade(0.2f, 0.0f), n.Finish([&n] { n.Deactivate(); })});
  }
  if (openLuckyBoxButton) {
    Entities::ExtendedButton& b = *openLuckyBoxButton;
    b.SetInteractions(false);
    b.Sequence({b.Scale(0.3f, 0.0f).SetEase(Ease::InSine)});
  }
  if (claimButton) {
    Entities::ExtendedButton& c = *claimButton;
    // The claim button takes the place of the offer and becomes tappable after 1.2 s.
    c.Sequence({c.Delay(1.0f), c.Scale(0.2f, 1.0f).SetEase(Ease::OutQuad), c.Finish([&c] { c.SetInteractions(true); })});
  }
}

void Finish::ShowButtonRays() {
  if (!rays) return;
  Kestro::Entities::Node& r = *rays;
  // Looping tweens from an earlier showing would otherwise run on beside the new ones.
  r.StopTweens(true, false);
  r.Activate();
  r.SetScale(0.0f);
  r.SetFade(0.0f);
  // The first growth to 0.8 must happen once, so the swing between 0.8 and 1.0 is a looping
  // sequence of its own, started when the growth ends. The spin, a full turn in 5 s, loops
  // separately.
  r.Sequence({r.Scale(0.2f, 0.8f), r.Finish([&r] {
                r.Sequence({r.Scale(0.5f, 1.0f), r.Loops(LoopType::Yoyo)});
              })});
  r.Sequence({r.RotateBy(5.0f, 360.0f), r.Loops(LoopType::Incremental)});
  r.Sequence({r.Fade(0.4f, 1.0f).SetEase(Ease::OutQuad)});
}

void Finish::StartButtonPulse(Kestro::Entities::Button* button) {
  // Stopping first keeps to one pulsing button at a time; a null button just ends the pulse.
  StopButtonPulse();
  if (!button) return;
  currentPulsingButton = button;
  Kestro::Entities::Button& b = *button;
  // One cycle lasts 0.7 s: 0.5 still, 0.1 up, 0.1 back. The name lets StopButtonPulse end this
  // loop without naming the button's other tweens.
  b.Sequence({b.Delay(0.5f), b.Scale(0.1f, 1.1f).SetEase(Ease::OutQuad), b.Scale(0.1f, 1.0f).SetEase(Ease::InQuad),
              b.Loops(), b.Name(buttonPulseTweenName)});
}

void Finish::StopButtonPulse() {
  if (!currentPulsingButton) return;
  currentPulsingButton->StopTween(buttonPulseTweenName, false);
  currentPulsingButton = nullptr;
}

void Finish::OnChestTokensCountChanged() {
  const int now = Managers::KeysManager::GetKeysCount();
  if (keysProgressBar && IsShown()) keysProgressBar->AnimateCount(shownKeys_, now, 0.0f, true, false);
  // Stored even while hidden. With 1 key shown and 2 now, the bar animates from 1 to 2, and a
  // further key starts from 2.
  shownKeys_ = now;
}

void Finish::OnNextButtonClicked() {
  if (leaving_) return;
  leaving_ = true;
  StatesManager::ChangeState(StatesManager::State::Menu);
}

void Finish::OnRestartButtonClicked() {
  if (leaving_) return;
  leaving_ = true;
  Events::LevelRestarted().Call();
  StatesManager::ChangeState(StatesManager::State::Menu);
}

void Finish::OnOpenButtonDown() { StopButtonPulse(); }

void Finish::OnOpenButtonExit() {
  // Let go without the video starting: the button pulses again while it is still on offer.
  if (openLuckyBoxButton && openLuckyBoxButton->IsInteractable() && !leaving_) StartButtonPulse(openLuckyBoxButton);
}

void Finish::OnOpenButtonClicked() {
  if (leaving_ || !openLuckyBoxButton || !openLuckyBoxButton->IsInteractable()) return;
  // leaving_ stays clear while the video runs, so the offer still stands if it fails. The callback
  // holds this, so the screen must outlive it.
  Services::Incentivized::Show(std::string(luckyBoxPlacement), [this](bool watched) { ProcessAdResult(watched); });
}

void Finish::ProcessAdResult(bool watched) {
  // The answer comes later, so whether the player has left in the meantime has to be tested again.
  if (watched && !leaving_ && IsShown()) ProcessAdSucceed();  // a failed or cancelled video changes nothing
}

// A ready skin is handed over at once and ends the visit. A box is opened in place and the visit
// goes on, so leaving_ stays false there and OnClaimButtonClicked can still work. With neither,
// only the rays go.
void Finish::ProcessAdSucceed() {
  if (rays) rays->Deactivate();
  if (isSkinReady) {
    leaving_ = true;
    if (luckyBox) luckyBox->ReceiveReward();
    Events::LuckyBoxSkinCollected().Call();
    StatesManager::ChangeState(StatesManager::State::Menu);
    return;
  }
  if (LuckyBoxManager::IsLuckyBoxAvailable()) {
    if (luckyBox) luckyBox->OpenChest();
    // The pulse loops on the button's scale, so it has to end before HideLuckyBoxButtons shrinks
    // the same button.
    StopButtonPulse();
    HideLuckyBoxButtons();
    Events::LuckyBoxCollected().Call();
  }
}

// With neither a skin nor a box on offer, this leaves without a rejection event.
void Finish::OnNoThanksLuckyBoxButtonClicked() {
  if (leaving_) return;
  leaving_ = true;
  // The reveal has already cleared the progress, so a skin shown as ready counts as the skin too.
  if (isSkinReady || LuckyBoxManager::GetCurrentUnlockingSkinProgress() >= LuckyBoxManager::fullProgress)
    Events::LuckyBoxSkinRejected().Call();
  else if (LuckyBoxManager::IsLuckyBoxAvailable())
    Events::LuckyBoxRejected().Call();
  if (rays) rays->Deactivate();
  StatesManager::ChangeState(StatesManager::State::Menu);
}

void Finish::OnClaimButtonClicked() {
  if (leaving_ || !claimButton || !claimButton->IsInteractable()) return;
  // Set before the 0.6 s wait, so the other exits are closed while the claim button shrinks away.
  leaving_ = true;
  if (luckyBox) luckyBox->ReceiveReward();
  Entities::ExtendedButton& c = *claimButton;
  c.SetInteractions(false);
  c.Sequence({c.Scale(0.2f, 0.0f).SetEase(Ease::InQuad)});
  Sequence({Delay(0.6f), Tweener::Finish([] { StatesManager::ChangeState(StatesManager::State::Menu); })});
}

}  // namespace Kestro::Application::Screens
