/*
 * Registers the trigger elements with reflection and turns contacts into game events. The board
 * raises its event for a runner, while the tutorial trigger follows one pole at a time, counting
 * its parts in and out so that one passage raises one event.
 */
#include "game/generation/collectables/TrackTriggers.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "game/core/Events.h"
#include "game/generation/obstacles/ObstacleBase.h"
#include "game/runners/Character.h"
#include "game/runners/pole/Stick.h"

namespace Kestro::Application::Generation {

KESTRO_TYPE(Gap, "Kestro.Application.Generation.Gap", DynamicGenerationElement)
void Gap::Reflect(Engine::TypeBuilder<Gap>&) {}

KESTRO_TYPE(SpeedReducer, "Kestro.Application.Generation.SpeedReducer", DynamicGenerationElement)
void SpeedReducer::Reflect(Engine::TypeBuilder<SpeedReducer>& t) {
  t.field("zSpeedReductionFactor", &SpeedReducer::zSpeedReductionFactor);
}

KESTRO_TYPE(SpeedReducingWall, "Kestro.Application.Generation.SpeedReducingWall", SpeedReducer)
void SpeedReducingWall::Reflect(Engine::TypeBuilder<SpeedReducingWall>&) {}

KESTRO_TYPE(AccelerationBoard, "Kestro.Application.Generation.AccelerationBoard", DynamicGenerationElement)
void AccelerationBoard::Reflect(Engine::TypeBuilder<AccelerationBoard>&) {}

void AccelerationBoard::OnTriggerEnter(Engine::Physics::Collider& other) {
  if (Entities::Character* runner = ObstacleBase::RunnerOf(other)) Events::CharacterBoosted().Call(runner);
}

KESTRO_TYPE(BotJumpTrigger, "Kestro.Application.Generation.BotJumpTrigger", DynamicGenerationElement)
void BotJumpTrigger::Reflect(Engine::TypeBuilder<BotJumpTrigger>&) {}

KESTRO_TYPE(TutorialTrigger, "Kestro.Application.Generation.TutorialTrigger", DynamicGenerationElement)
void TutorialTrigger::Reflect(Engine::TypeBuilder<TutorialTrigger>&) {}

// Forgets the previous pole; a count left above 0 would keep the same pole's next entry silent.
void TutorialTrigger::OnCreate() {
  DynamicGenerationElement::OnCreate();
  stickInside = nullptr;
  partsInside = 0;
}

void TutorialTrigger::OnTriggerEnter(Engine::Physics::Collider& other) {
  Entities::Stick* stick = ObstacleBase::CountedStick(other);
  if (!stick) return;
  // Only a pole carried on the ground starts a step: the tutorial plants it from the run.
  if (!stick->linkedCharacter || !stick->linkedCharacter->IsIn<Entities::Character::Run>()) return;
  // Another pole takes over the count from 0, and later exits of the earlier one are ignored.
  if (stick != stickInside) {
    stickInside = stick;
    partsInside = 0;
  }
  // The test sees the count before this part is added: three parts entering give 0, 1, 2, and only
  // the first raises the event.
  if (partsInside++ == 0) Events::TutorialTriggerEnter().Call();
}

// Unlike entry, leaving does not ask whether the runner is still running, so a pole planted inside
// the trigger is still counted out.
void TutorialTrigger::OnTriggerExit(Engine::Physics::Collider& other) {
  const void* stick = other.GetComponentInParent<Entities::Stick>();
  // The order matters: the count drops only for the pole being followed.
  if (stick && stick == stickInside && --partsInside <= 0) {
    stickInside = nullptr;
    partsInside = 0;
  }
}

}  // namespace Kestro::Application::Generation
