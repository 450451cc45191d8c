#pragma once
// What the sound director needs to know of the runners and obstacles that its events carry: which
// variant list a runner's sounds come from, the scene node a sound follows, and an obstacle's
// class for the contact table.
#include "engine/core/Fwd.h"
#include "game/audio/SoundManager.h"
#include "game/core/Fwd.h"

namespace Kestro::Application::Managers::detail {

SoundManager::Runner RunnerKind(const Entities::Character* character);
Kestro::Entities::Node* RunnerNode(Entities::Character* character);
// None for no obstacle: the contact table's last row.
const Engine::TypeInfo* ObstacleType(const Generation::ObstacleBase* obstacle);

}  // namespace Kestro::Application::Managers::detail
