#include "game/tutorial/TutorialManager.h"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "framework/core/BootTable.h"
#include "framework/core/Events.h"
#include "framework/core/Runtime.h"
#include "framework/resources/pools/Pool.h"
#include "framework/resources/pools/PoolsManager.h"
#include "framework/scene/TweensManager.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"
#include "game/core/Events.h"
#include "game/flow/TimeManager.h"
#include "game/rewards/CounterManager.h"
#include "game/runners/Player.h"
#include "game/runners/PlayerManager.h"
#include "game/runners/pole/Stick.h"
#include "game/runners/pole/StickSpawner.h"

namespace Kestro::Application::Managers {

namespace {
struct TutorialManagerState {
  bool isCurrentLevelTutorial = false;
  int currentTutorialStep = 1;
  bool isTutorialStepActionGoingOn = false;
  bool isPointerPressed = false;
  float jumpAngle = TutorialManager::jumpAngleDefault;
  Engine::Tweening::TweenHandle rearm;
};
// The state belongs to the current Runtime under bootKey, not to a file static, so it is looked up
// on each call.
TutorialManagerState& Slot() {
  return Runtime::Current().ManagerState<TutorialManagerState>(TutorialManager::bootKey);
}

Entities::Player* CurrentPlayer() { return PlayerManager::GetCurrentPlayer(); }

// Null when there is no player, no spawner or no current pole; both angle tests then answer false.
const Entities::Stick* PoleOf(const Entities::Player* player) {
  if (!player || !player->stickSpawner) return nullptr;
  return player->stickSpawner->currentStick;
}

float PoleAngleX(const Entities::Stick& pole) {
  return const_cast<Entities::Stick&>(pole).GetRotationX();
}

// q and -q are the same rotation, hence the absolute value. The dot product is the cosine of half
// the angle between the two, so 0.99999 allows about half a degree of error.
bool IsHalfTurnAboutX(const Entities::Stick& pole) {
  const glm::quat q = pole.object().transform().localRotation();
  const glm::quat half = glm::angleAxis(glm::pi<float>(), glm::vec3(1, 0, 0));
  return std::abs(glm::dot(q, half)) > 0.99999f;
}
}  // namespace

void TutorialManager::Initialize() {
  Slot();
  Kestro::Events::PreReset() += Subscriber(&TutorialManager::OnPreReset);
  Kestro::Events::Update() += Subscriber(&TutorialManager::OnUpdate);
  Events::TutorialTriggerEnter() += Subscriber(&TutorialManager::OnTutorialTriggerEnter);
  Events::TutorialReleaseStep() += Subscriber(&TutorialManager::OnTutorialReleaseStep);
  Events::TutorialActivateNextStepRequest() += Subscriber(&TutorialManager::OnTutorialActivateNextStepRequest);
  Events::PointerDown() += Subscriber(&TutorialManager::OnPointerDown);
  Events::PointerUp() += Subscriber(&TutorialManager::OnPointerUp);
  Events::PlayerLanded() += Subscriber(&TutorialManager::OnPlayerLanded);
  Events::CharacterDied() += Subscriber(&TutorialManager::OnCharacterDied);
}

bool TutorialManager::isCurrentLevelTutorial() { return Slot().isCurrentLevelTutorial; }
int TutorialManager::currentTutorialStep() { return Slot().currentTutorialStep; }
bool TutorialManager::isTutorialStepActionGoingOn() { return Slot().isTutorialStepActionGoingOn; }
bool TutorialManager::isPointerPressed() { return Slot().isPointerPressed; }
float TutorialManager::jumpAngle() { return Slot().jumpAngle; }

// The tutorial flag is written here only, so the level counter must already be right when PreReset
// is raised. A pending rearm is dropped so that it cannot switch colliders in the next run.
void TutorialManager::OnPreReset() {
  TutorialManagerState& s = Slot();
  s.isCurrentLevelTutorial = CounterManager::values().level == 0;
  s.currentTutorialStep = 1;
  s.isPointerPressed = false;
  s.isTutorialStepActionGoingOn = false;
  s.rearm.Kill();
}

// With the jump angle at 320, a pole at 330 passes and one at 250 does not, unless it is the exact
// half turn. IsPoleBent leaves out 320 itself as well.
bool TutorialManager::IsPoleAngleReached(const Entities::Player* player) {
  const Entities::Stick* pole = PoleOf(player);
  if (!pole) return false;
  return PoleAngleX(*pole) > Slot().jumpAngle || IsHalfTurnAboutX(*pole);
}

bool TutorialManager::IsPoleBent(const Entities::Player* player) {
  const Entities::Stick* pole = PoleOf(player);
  if (!pole) return false;
  const float x = PoleAngleX(*pole);
  return x > bendAngleMin && x < Slot().jumpAngle;
}

void TutorialManager::SetTriggersColliders(bool enabled) {
  // Triggers are track elements; found by their registered name so the tutorial does not depend
  // on their code (a build without them has none to switch).
  const Engine::TypeInfo* type = Engine::TypeRegistry::Global().Find(triggerTypeName);
  if (!type) return;
  for (const auto& pool : Kestro::Managers::PoolsManager::GetAllPools()) {
    if (!pool->GetReferenceType().IsA(*type)) continue;
    for (Kestro::Entities::Node* trigger : pool->GetActiveElements())
      for (Engine::Physics::Collider* collider : trigger->object().GetComponentsInChildren<Engine::Physics::Collider>(true))
        collider->SetEnabled(enabled);
  }
}

void TutorialManager::OnTutorialTriggerEnter() {
  TutorialManagerState& s = Slot();
  if (!s.isCurrentLevelTutorial) return;
  s.isTutorialStepActionGoingOn = true;
  TimeManager::ChangeGameSpeed(speedChangeTime, 0.0f);
  SetTriggersColliders(false);
  // The step's press and release are the tutorial's to pass on: a player with control (given at
  // the last landing) would otherwise also plant and throw the pole by itself, out of step.
  if (Entities::Player* player = CurrentPlayer()) player->SetControlState(false);
}

void TutorialManager::OnPointerDown() {
  TutorialManagerState& s = Slot();
  if (!s.isCurrentLevelTutorial || !s.isTutorialStepActionGoingOn) return;
  // Recorded only while an action is open, so a finger already down when the trigger is entered
  // does not count.
  s.isPointerPressed = true;
  Entities::Player* player = CurrentPlayer();
  if (s.currentTutorialStep == 1) {
    TimeManager::ChangeGameSpeed(speedChangeTime, 0.3f);
    if (player) player->StartVault();
    s.currentTutorialStep = 2;
    Events::TutorialPlayerStartVault().Call();
  } else if (s.currentTutorialStep == 2 && IsPoleAngleReached(player)) {
    // A press after an early release: OnPointerUp had frozen the game, and this sets it moving
    // again without changing the step.
    Events::TutorialPlayerVaulting().Call();
    TimeManager::ChangeGameSpeed(speedChangeTime, 0.5f);
  }
}

void TutorialManager::OnUpdate() {
  TutorialManagerState& s = Slot();
  if (!s.isCurrentLevelTutorial || !s.isTutorialStepActionGoingOn || s.currentTutorialStep != 2) return;
  // Say the finger is up and the pole reads 250. That lies between 100 and 320, so the game
  // freezes, the step becomes 3 and OnTutorialReleaseStep jumps. With the finger down, the game
  // stays frozen until OnPointerUp.
  if (!IsPoleBent(CurrentPlayer())) return;
  TimeManager::ChangeGameSpeed(0.0f, 0.0f);
  // The step moves on before the event, so that a release already made jumps at once.
  s.currentTutorialStep = 3;
  Events::TutorialReleaseStep().Call();
}

void TutorialManager::OnPointerUp() {
  TutorialManagerState& s = Slot();
  if (!s.isCurrentLevelTutorial || !s.isTutorialStepActionGoingOn) return;
  s.isPointerPressed = false;
  if (s.currentTutorialStep == 3) {
    Jump();
  } else if (s.currentTutorialStep == 2 && IsPoleAngleReached(CurrentPlayer())) {
    // Released too early: at 340 the game freezes in step 2 until the next press. At 250 only the
    // flag is cleared, and OnUpdate takes over.
    TimeManager::ChangeGameSpeed(0.0f, 0.0f);
    Events::TutorialInterrupted().Call();
  }
}

void TutorialManager::OnTutorialReleaseStep() {
  const TutorialManagerState& s = Slot();
  if (!s.isCurrentLevelTutorial) return;
  if (!s.isPointerPressed && s.currentTutorialStep == 3) Jump();
}

// Speed comes back first, because step 3 holds the game at 0. The step becomes 4 after the event,
// so listeners still read 3 during it.
void TutorialManager::Jump() {
  TimeManager::ChangeGameSpeed(0.0f, 1.0f);
  if (Entities::Player* player = CurrentPlayer()) player->JumpOnStick();
  Events::TutorialPlayerThrowStick().Call();
  Slot().currentTutorialStep = 4;
}

void TutorialManager::OnPlayerLanded() {
  TutorialManagerState& s = Slot();
  if (!s.isCurrentLevelTutorial || s.currentTutorialStep < 2) return;
  if (Entities::Player* player = CurrentPlayer()) player->SetControlState(true);
  // Down after the jump off the pole: this obstacle is done, and the next trigger starts the next
  // one. Re-arming only on an obstacle contact left a clean vault with no hint at the next
  // obstacle, and a new player who follows the hints never learnt what to do there.
  if (s.currentTutorialStep == 4) StartAgain(false);
}

void TutorialManager::OnCharacterDied(Entities::Character* runner) {
  if (!Slot().isCurrentLevelTutorial || !runner || runner != CurrentPlayer()) return;
  // A death (a fall into a hole touches no obstacle) starts the obstacle again like a contact.
  OnTutorialActivateNextStepRequest();
}

void TutorialManager::OnTutorialActivateNextStepRequest() {
  if (!Slot().isCurrentLevelTutorial) return;
  StartAgain(true);
}

void TutorialManager::StartAgain(bool takeControl) {
  TutorialManagerState& s = Slot();
  // A contact in the middle of a step (the body touching an obstacle while the pole bends) would
  // leave the game slowed or stopped with no step to bring it back.
  if (s.isTutorialStepActionGoingOn && s.currentTutorialStep < 4) TimeManager::ChangeGameSpeed(0.0f, 1.0f);
  s.currentTutorialStep = 1;
  s.isPointerPressed = false;
  s.isTutorialStepActionGoingOn = false;
  if (takeControl)
    if (Entities::Player* player = CurrentPlayer()) player->SetControlState(false);
  s.rearm.Kill();
  s.rearm = Kestro::Managers::TweensManager::Library(Runtime::Current().world())
                .DelayedCall(triggersRearmDelay, [] { SetTriggersColliders(true); })
                .handle();
}

}  // namespace Kestro::Application::Managers

KESTRO_CLASS_INITIALISER(Kestro::Application::Managers::TutorialManager::bootKey,
                         &Kestro::Application::Managers::TutorialManager::Initialize)
