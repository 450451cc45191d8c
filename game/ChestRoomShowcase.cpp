/*
 * Waits for the menu, then grants the maximum number of keys and steps the game's states to
 * PreFinish, once per node.
 */
#include "game/ChestRoomShowcase.h"

#include "game/flow/StatesManager.h"
#include "game/rewards/KeysManager.h"

namespace Kestro::Application::Entities {

using Managers::StatesManager;

KESTRO_TYPE(ChestRoomShowcase, "Kestro.Application.Entities.ChestRoomShowcase", Kestro::Entities::Node)

void ChestRoomShowcase::Reflect(Engine::TypeBuilder<ChestRoomShowcase>& t) {
  t.field("menuFrames", &ChestRoomShowcase::menuFrames);
}

void ChestRoomShowcase::Update() {
  Node::Update();
  // The count comes last in the condition, so only menu frames raise it: with 30, the room opens
  // on the thirtieth. Zero or less opens it on the first.
  if (opened_ || StatesManager::currentState() != StatesManager::State::Menu || ++seen_ < menuFrames) return;
  opened_ = true;
  Managers::KeysManager::AddKeys(Managers::KeysManager::maxKeys);
  StatesManager::ChangeState(StatesManager::State::Game);
  StatesManager::ChangeState(StatesManager::State::PreFinish);  // three keys: the chest room opens
}

}  // namespace Kestro::Application::Entities
