#pragma once
// The level number and the bar that fills with the player's progress along the level. Shown in
// the Game and Finish states. The bar never moves back: a player pushed back keeps the bar where
// it was.
#include "framework/scene/ui/Text.h"
#include "game/ui/screens/Screen.h"

namespace Kestro::Application::Screens {

class LevelProgress : public Screen {
  KESTRO_REFLECTED(LevelProgress)

 public:
  static constexpr float textsDefaultPosition = -146.0f;
  // The share of the gap to the progress the bar closes each frame.
  static constexpr float fillCatchUp = 0.8f;

  Kestro::Entities::Text* textLevel = nullptr;
  Kestro::Entities::Text* textTutorial = nullptr;
  Kestro::Entities::Text* textBonus = nullptr;
  Kestro::Entities::Node* textsParent = nullptr;
  Kestro::Entities::Node* levelProgressBarFill = nullptr;
  Kestro::Entities::Node* levelProgressBarParent = nullptr;

  // The next fill from the current one and the level progress.
  static float NextFill(float fill, float progress);

  void Subscribe() override;
  void Unsubscribe() override;
  void OnStartShowing() override;
  void Update() override;

 private:
  void OnStateChanged();
  void OnGameState();
  void OnFinishState();
  bool subscribed_ = false;
};

}  // namespace Kestro::Application::Screens
