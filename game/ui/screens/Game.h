#pragma once
// The race's own screen over the 3D scene: the player's place in a badge, the key slots, a "+N"
// label riding above the player for larger coin gains, the perfect-vault series text bursting in
// with its glow, a red flash when the player is hit or dies, and in the tutorial level the hints
// that teach holding and releasing. Shown in the Game state only.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "framework/scene/ui/Text.h"
#include "game/core/EventPayloads.h"
#include "game/ui/screens/Screen.h"

namespace Kestro::Application::Entities {
class TextPro;
class KeysProgressBar;
class Character;
}  // namespace Kestro::Application::Entities

namespace Kestro::Application::Screens {

class Game : public Screen {
  KESTRO_REFLECTED(Game)

 public:
  static constexpr float perfectTextPositionYStart = -650.0f;
  static constexpr float perfectTextPositionYFinish = -405.0f;
  static constexpr float tutorialTextBottomPosition = -550.0f;
  static constexpr float tutorialTextTopPosition = 360.0f;
  static constexpr float changeColorDelay = 0.17f;
  static constexpr const char* autoPerfectDeactivationTweenName = "autoPerfectDeactivation";
  static constexpr const char* perfectHideTweenName = "perfectHide";
  // How far above the player, in viewport heights, the coin label rides.
  static constexpr float collectedViewportLift = 0.065f;

  Kestro::Entities::Node* defaultPanel = nullptr;
  Kestro::Entities::Node* tutorialPanel = nullptr;
  Entities::TextPro* perfectMoveText = nullptr;
  Kestro::Entities::Node* splash = nullptr;
  Kestro::Entities::Node* perfectGlow = nullptr;
  Kestro::Entities::Node* collectedContainer = nullptr;
  Kestro::Entities::Node* collectedTextBackground = nullptr;
  Kestro::Entities::Text* collectedText = nullptr;
  Entities::TextPro* placeText = nullptr;
  Entities::KeysProgressBar* keysProgressBar = nullptr;
  std::vector<Engine::Color> perfectTextColors;
  Kestro::Entities::Node* tutorialBackground = nullptr;
  Kestro::Entities::Node* tutorialFingerPrint = nullptr;
  Kestro::Entities::Node* tutorialTextBackground = nullptr;
  Kestro::Entities::Text* tutorialDescriptionText = nullptr;

  // The setting perfectParticleTime.
  static float perfectTextDelay();

  void Subscribe() override;
  void Unsubscribe() override;
  void OnStartShowing() override;
  void Update() override;
  // The "+N" label follows the player where the camera shows it after both have moved.
  void LateUpdate() override;

  // The place label's text for a place: "1st", "2nd", "11th".
  static std::string PlaceLabel(int place);

 private:
  void OnStateChanged();
  void OnCharacterDied(Entities::Character* character);
  void OnCharacterHit(Entities::Character* character);
  void OnPlayerPerfectSeriesChanged(std::int32_t amount);
  void OnCurrencyChanged(std::int32_t change);
  void OnKeyFlewToPlayer();
  void OnTutorialTriggerEnter();
  void OnTutorialInterrupted();
  void OnTutorialReleaseStep();
  void OnTutorialHintDone();

  void Flash(float fade);
  void ShowPerfectText();
  void HidePerfectText();
  void BurstGlow();
  void CycleColors();
  // The cycle's colour `step` colour-steps in: between entry floor(step) and the next.
  Engine::Color CycleColorAt(float step) const;
  void ShowHint(const char* text, float y, float backgroundScale, float backgroundHeight, bool fingerPrint);
  void UpdateCollectedPosition();
  void UpdatePlace();

  bool subscribed_ = false;
  int shownPlace_ = -1;
};

}  // namespace Kestro::Application::Screens
