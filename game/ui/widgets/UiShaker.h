#pragma once
// A short horizontal shake for a refused click. The shaker remembers where it rests and goes back
// there whenever it is enabled, so a shake cut short by disabling leaves no offset behind.
#include <glm/glm.hpp>

#include "framework/scene/Tweener.h"

namespace Kestro::Application::Entities {

class UiShaker : public Kestro::Entities::Tweener {
  KESTRO_REFLECTED(UiShaker)

 public:
  static constexpr float positionFactor = 1.0f;
  static constexpr float timeFactor = 0.8f;

  glm::vec3 startPos{0.0f};
  bool isStartPositionSaved = false;

  // Moves along x by +10, -20, +12, -6, +4 (summing to zero) in 0.4 s; raises ButtonShaked.
  void Shake();
  void UpdateStartPosition();

  void Start() override;
  void OnEnable() override;
};

}  // namespace Kestro::Application::Entities
