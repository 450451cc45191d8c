#include "game/audio/detail/Runners.h"

namespace Kestro::Application::Managers::detail {

// The runner classes are not part of the game yet: no runner has variants or a node to follow.
SoundManager::Runner RunnerKind(const Entities::Character*) { return SoundManager::Runner::None; }
Kestro::Entities::Node* RunnerNode(Entities::Character*) { return nullptr; }

// The obstacle classes are not part of the game yet: every contact plays the table's last row.
const Engine::TypeInfo* ObstacleType(const Generation::ObstacleBase*) { return nullptr; }

}  // namespace Kestro::Application::Managers::detail
