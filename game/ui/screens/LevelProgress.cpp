/*
 * Feeds the level progress into the bar each frame of a race and swaps between the level and
 * tutorial captions. StateChanged only controls visibility; the separate GameState and FinishState
 * events reset the bar and shrink it away. The current fill is kept in the bar node itself, so
 * Update reads it back, passes it through NextFill and stores the result.
 */
#include "game/ui/screens/LevelProgress.h"

#include <algorithm>

#include "engine/tween/Ease.h"
#include "game/core/Events.h"
#include "game/flow/StatesManager.h"
#include "game/generation/world/LevelsManager.h"
#include "game/tutorial/TutorialManager.h"

namespace Kestro::Application::Screens {

using Engine::Tweening::Ease;
using Managers::StatesManager;

KESTRO_TYPE(LevelProgress, "Kestro.Application.Screens.LevelProgress", Screen)

void LevelProgress::Reflect(Engine::TypeBuilder<LevelProgress>& t) {
  t.field("textLevel", &LevelProgress::textLevel)
      .field("textTutorial", &LevelProgress::textTutorial)
      .field("textBonus", &LevelProgress::textBonus)
      .field("textsParent", &LevelProgress::textsParent)
      .field("levelProgressBarFill", &LevelProgress::levelProgressBarFill)
      .field("levelProgressBarParent", &LevelProgress::levelProgressBarParent);
}

// From a fill of 0.5 and a progress of 0.6 the result is 0.58, and 0.596 the frame after. A
// progress of 0.4 gives a target of 0.5, so nothing moves. With a share below 1 the fill
// approaches the target without passing it.
float LevelProgress::NextFill(float fill, float progress) {
  const float target = std::max(fill, progress);
  return fill + (target - fill) * fillCatchUp;
}

void LevelProgress::Subscribe() {
  Screen::Subscribe();
  if (subscribed_) return;
  subscribed_ = true;
  Events::StateChanged() += Subscriber(this, &LevelProgress::OnStateChanged);
  Events::GameState() += Subscriber(this, &LevelProgress::OnGameState);
  Events::FinishState() += Subscriber(this, &LevelProgress::OnFinishState);
}

void LevelProgress::Unsubscribe() {
  Screen::Unsubscribe();
  if (!subscribed_) return;
  subscribed_ = false;
  Events::StateChanged() -= Subscriber(this, &LevelProgress::OnStateChanged);
  Events::GameState() -= Subscriber(this, &LevelProgress::OnGameState);
  Events::FinishState() -= Subscriber(this, &LevelProgress::OnFinishState);
}

void LevelProgress::OnStateChanged() {
  const auto state = StatesManager::currentState();
  if (state == StatesManager::State::Game || state == StatesManager::State::Finish) Show();
  else Hide();
}

void LevelProgress::OnStartShowing() {
  Screen::OnStartShowing();
  if (Managers::TutorialManager::isCurrentLevelTutorial()) {
    if (textLevel) textLevel->Deactivate();
    if (textBonus) textBonus->Deactivate();
    if (textTutorial) {
      textTutorial->Activate();
      // Undoes the slide to -100 that OnFinishState gives this text at the end of a tutorial
      // level.
      textTutorial->SetPositionY(0.0f);
    }
  } else {
    if (textLevel) {
      textLevel->Activate();
      textLevel->SetData({Managers::LevelsManager::GetCurrentLevel()});
    }
    if (textBonus) textBonus->Deactivate();
    if (textTutorial) textTutorial->Deactivate();
  }
  SetFade(0.0f);
  Sequence({Fade(showingAnimationTime, 1.0f).SetEase(Ease::OutQuad)});
}

void LevelProgress::OnGameState() {
  // NextFill cannot lower the fill, so without this reset a new race would begin with the bar of
  // the last one.
  if (levelProgressBarFill) levelProgressBarFill->SetProgress(0.0f);
  if (levelProgressBarParent) {
    // The finish shrinks the bar to scale 0. Any such tween is stopped before the scale is
    // restored, or it could pull the bar back down.
    levelProgressBarParent->StopTweens(true, false);
    levelProgressBarParent->SetScale(1.0f);
  }
  if (textsParent) textsParent->SetPositionY(textsDefaultPosition);
}

void LevelProgress::OnFinishState() {
  if (levelProgressBarParent) {
    Kestro::Entities::Node& bar = *levelProgressBarParent;
    bar.StopTweens(true, false);
    bar.Sequence({bar.Scale(0.2f, 0.0f).SetEase(Ease::InQuad)});
  }
  if (Managers::TutorialManager::isCurrentLevelTutorial() && textTutorial) {
    Kestro::Entities::Text& t = *textTutorial;
    // Waits out the 0.2 s in which the bar shrinks, then moves the caption.
    t.Sequence({t.Delay(0.2f), t.Move(0.2f, 0.0f, -100.0f, 0.0f).SetEase(Ease::OutQuad)});
  }
}

void LevelProgress::Update() {
  Screen::Update();
  // The screen stays up in the Finish state, so being shown is not enough: the state test freezes
  // the fill once the race is over.
  if (!IsShown() || StatesManager::currentState() != StatesManager::State::Game || !levelProgressBarFill) return;
  levelProgressBarFill->SetProgress(NextFill(levelProgressBarFill->GetProgress(), Managers::LevelsManager::GetLevelProgress()));
}

}  // namespace Kestro::Application::Screens
