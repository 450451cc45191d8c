#pragma once
// What the sound director needs to know of the runners and obstacles that its events carry: a
// runner's class (which variant list its sounds come from), the scene node a sound follows, and
// an obstacle's class for the contact table.
#include "engine/core/Fwd.h"
#include "game/audio/SoundManager.h"
#include "game/core/Fwd.h"

namespace Kestro::Application::Managers::detail {

// None for no runner.
const Engine::TypeInfo* RunnerType(const Entities::Character* character);
Kestro::Entities::Node* RunnerNode(Entities::Character* character);
// None for no obstacle: the contact table's last row.
const Engine::TypeInfo* ObstacleType(const Generation::ObstacleBase* obstacle);

}  // namespace Kestro::Application::Managers::detail
