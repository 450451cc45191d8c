#pragma once
// Results of scene queries (ray casts, box sweeps, overlaps).
#include <cstdint>

#include <glm/glm.hpp>

#include "engine/physics/Fwd.h"

namespace Engine::Physics {

// Whether trigger volumes take part in a query.
enum class QueryTriggers { Ignore, Collide };

constexpr int kAllLayers = -1;

struct RaycastHit {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float distance = 0.0f;  // along the cast; 0 for shapes already overlapping at the start
  Collider* collider = nullptr;

  Rigidbody* rigidbody() const;
};

}  // namespace Engine::Physics
