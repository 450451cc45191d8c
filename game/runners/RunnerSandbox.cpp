/*
 * Starts a race once the menu is reached and then trails the player with the main camera. Update
 * makes the one-time switch out of the menu and afterwards gives the player control on each call
 * that finds the game state. LateUpdate works independently of that and needs only a current
 * player and a camera.
 */
#include "game/runners/RunnerSandbox.h"

#include "engine/core/Transform.h"
#include "framework/resources/scenes/CameraManager.h"
#include "game/flow/StatesManager.h"
#include "game/generation/GenerationManager.h"
#include "game/generation/world/LevelsManager.h"
#include "game/runners/Player.h"
#include "game/runners/PlayerManager.h"

namespace Kestro::Application::Entities {

KESTRO_TYPE(RunnerSandbox, "Kestro.Application.Entities.RunnerSandbox", Entity)
void RunnerSandbox::Reflect(Engine::TypeBuilder<RunnerSandbox>& t) {
  t.field("finishZ", &RunnerSandbox::finishZ)
      .field("cameraOffset", &RunnerSandbox::cameraOffset)
      .field("cameraRotation", &RunnerSandbox::cameraRotation)
      .field("cameraDamping", &RunnerSandbox::cameraDamping);
}

using Managers::StatesManager;

void RunnerSandbox::Update() {
  // Read once, before the change below, so the call that starts the race still sees Menu and
  // control is given from the next Update at the earliest.
  const StatesManager::State state = StatesManager::currentState();
  if (!started_ && state == StatesManager::State::Menu) {
    started_ = true;
    // The sandbox's own track replaces the level's generated one.
    Managers::GenerationManager::SetEnabled(false);
    Managers::LevelsManager::SetLevelLength(finishZ);
    StatesManager::ChangeState(StatesManager::State::Game);
  }
  // The sandbox is played on whatever level the data folder is at, the tutorial level too.
  if (Player* player = Managers::PlayerManager::GetCurrentPlayer(); player && state == StatesManager::State::Game)
    player->SetControlState(true);
}

void RunnerSandbox::LateUpdate() {
  Player* player = Managers::PlayerManager::GetCurrentPlayer();
  Kestro::Entities::Node* camera = Kestro::Managers::CameraManager::camera();
  if (!player || !camera) return;
  Engine::Transform& t = camera->transform();
  const glm::vec3 target = player->transform().position() + cameraOffset;
  // The first placement jumps to the target. Later ones close a fixed share per call: with 0.15, a
  // gap of 10 becomes 8.5, then 7.225.
  t.SetPosition(placed_ ? glm::mix(t.position(), target, cameraDamping) : target);
  t.SetEulerAngles(cameraRotation);
  placed_ = true;
}

}  // namespace Kestro::Application::Entities
