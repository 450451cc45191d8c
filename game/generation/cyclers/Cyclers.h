#pragma once
// The three kinds of cycler: of the local position, of the local Euler angles (the shorter way
// round), of the local scale. An additive point goes by its vector, another to it.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "game/generation/cyclers/Cycler.h"

namespace Kestro::Application::Generation {

class PositionCycler : public Cycler {
  KESTRO_REFLECTED(PositionCycler)

 public:
  TweenOf& GetTween(int index) override;
  void SetDefaultParameter() override;
  void ResetParameter() override;
  glm::vec3 defaultPosition{0.0f};
};

class RotationCycler : public Cycler {
  KESTRO_REFLECTED(RotationCycler)

 public:
  TweenOf& GetTween(int index) override;
  void SetDefaultParameter() override;
  void ResetParameter() override;
  glm::quat defaultRotation{1.0f, 0.0f, 0.0f, 0.0f};
};

class ScaleCycler : public Cycler {
  KESTRO_REFLECTED(ScaleCycler)

 public:
  TweenOf& GetTween(int index) override;
  void SetDefaultParameter() override;
  void ResetParameter() override;
  glm::vec3 defaultScale{1.0f};
};

}  // namespace Kestro::Application::Generation
