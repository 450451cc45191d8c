#pragma once
// The tutorial level (level number 0). Markers in the level (tutorial triggers) slow the game to a
// stop in front of an obstacle; the manager then turns the player's presses and releases into the
// vault and the jump off the pole, step by step, changing the game speed as it goes:
//   1  waiting for the press that starts the vault      (the screen asks to hold)
//   2  the pole bending, waiting for the pole's angle   (a release here asks to keep holding)
//   3  waiting for the release                          (the screen asks to release)
//   4  done for this obstacle
// An obstacle contact, a death, the landing after the jump off the pole and every reset start
// again at 1; the first three re-arm the triggers 0.35 s later for the next obstacle.
namespace Kestro::Application::Entities {
class Character;
class Player;
}

namespace Kestro::Application::Managers {

class TutorialManager {
 public:
  static constexpr const char* bootKey = "Kestro.Application.Managers.TutorialManager";
  static constexpr const char* triggerTypeName = "Kestro.Application.Generation.TutorialTrigger";
  static constexpr float jumpAngleDefault = 320.0f;
  static constexpr float bendAngleMin = 100.0f;
  static constexpr float triggersRearmDelay = 0.35f;
  static constexpr float speedChangeTime = 0.5f;
  TutorialManager() = delete;

  static bool isCurrentLevelTutorial();
  static bool IsTutorialLevel() { return isCurrentLevelTutorial(); }
  static int currentTutorialStep();
  static bool isTutorialStepActionGoingOn();
  static bool isPointerPressed();
  static float jumpAngle();

  // The pole has bent past the jump angle: its x angle above 320°, or it is still carried
  // exactly a half turn about x.
  static bool IsPoleAngleReached(const Entities::Player* player);
  // The pole lies between 100° and 320°: bent far enough to release.
  static bool IsPoleBent(const Entities::Player* player);
  // Switches the colliders of every live tutorial trigger.
  static void SetTriggersColliders(bool enabled);

  static void Initialize();

 private:
  static void OnPreReset();
  static void OnUpdate();
  static void OnTutorialTriggerEnter();
  static void OnTutorialReleaseStep();
  static void OnTutorialActivateNextStepRequest();
  static void OnPointerDown();
  static void OnPointerUp();
  static void OnPlayerLanded();
  static void OnCharacterDied(Entities::Character* runner);
  // Back to step 1 with no step in progress; the triggers re-arm after triggersRearmDelay.
  static void StartAgain(bool takeControl);
  static void Jump();
};

}  // namespace Kestro::Application::Managers
