#include "game/audio/detail/Runners.h"

#include "game/generation/obstacles/Obstacles.h"
#include "game/runners/Character.h"
#include "game/runners/Player.h"

namespace Kestro::Application::Managers {

namespace detail {

const Engine::TypeInfo* RunnerType(const Entities::Character* character) {
  return character ? &character->GetType() : nullptr;
}

Kestro::Entities::Node* RunnerNode(Entities::Character* character) { return character; }

const Engine::TypeInfo* ObstacleType(const Generation::ObstacleBase* obstacle) {
  return obstacle ? &obstacle->GetType() : nullptr;
}

}  // namespace detail

// The rivals' class is known here by its name only: the sounds need to know a bot, not its insides.
SoundManager::Runner SoundManager::RunnerOf(const Engine::TypeInfo* runnerType) {
  for (const Engine::TypeInfo* type = runnerType; type; type = type->base) {
    if (type == &Engine::TypeOf<Entities::Player>()) return Runner::Player;
    if (type->shortName == "Bot") return Runner::Bot;
  }
  return Runner::None;
}

}  // namespace Kestro::Application::Managers
