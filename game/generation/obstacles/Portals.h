#pragma once
// A pair of gates: touching the pair gives the runner the pair's authored push.
#include "framework/scene/Node.h"
#include "game/generation/obstacles/ObstacleBase.h"

namespace Kestro::Application::Generation {

class Portal : public Kestro::Entities::Node {
  KESTRO_REFLECTED(Portal)
};

class PortalsPair : public Obstacle {
  KESTRO_REFLECTED(PortalsPair)

 public:
  Portal* entry = nullptr;
  Portal* exit = nullptr;
  glm::vec3 pushForce{0.0f, 0.4f, 0.6f};
  glm::vec3 GetPushVector(const glm::vec3& subjectPos) override;
};

}  // namespace Kestro::Application::Generation
