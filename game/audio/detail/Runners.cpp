#include "game/audio/detail/Runners.h"

#include <string_view>

#include "game/generation/obstacles/Obstacles.h"
#include "game/runners/Character.h"
#include "game/runners/Player.h"

namespace Kestro::Application::Managers::detail {

namespace {
// The rivals' class, by its registered name: the sounds need to know a bot, not its insides.
constexpr std::string_view botTypeName = "Kestro.Application.Entities.Bot";

bool IsBot(const Entities::Character& character) {
  for (const Engine::TypeInfo* type = &character.GetType(); type; type = type->base)
    if (type->fullName == botTypeName) return true;
  return false;
}
}  // namespace

SoundManager::Runner RunnerKind(const Entities::Character* character) {
  if (!character) return SoundManager::Runner::None;
  if (dynamic_cast<const Entities::Player*>(character)) return SoundManager::Runner::Player;
  if (IsBot(*character)) return SoundManager::Runner::Bot;
  return SoundManager::Runner::None;
}

Kestro::Entities::Node* RunnerNode(Entities::Character* character) { return character; }

const Engine::TypeInfo* ObstacleType(const Generation::ObstacleBase* obstacle) {
  return obstacle ? &obstacle->GetType() : nullptr;
}

}  // namespace Kestro::Application::Managers::detail
