#pragma once
// Gives the canvas skeleton player on its object its skeleton (a YAML asset under Skeletons/)
// and puts a picture on each attachment the skeleton builds, so a template can show a 2D
// skeletal animation (the rate popup's tapping hand) without code.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

namespace Kestro::Application::Entities {

struct SkeletonPicture {
  KESTRO_RECORD(SkeletonPicture)
  std::string slot;
  std::string attachment;
  std::string sprite;
  glm::vec2 size{100.0f, 100.0f};
  glm::vec2 offset{0.0f};
  float rotation = 0.0f;
  Engine::Color color{1, 1, 1, 1};
};

class SkeletonPictures : public Engine::Behaviour {
  KESTRO_REFLECTED(SkeletonPictures)

 public:
  static constexpr const char* folder = "Skeletons";
  std::string skeleton;  // e.g. "rate.hand": Skeletons/rate.hand.yaml
  std::vector<SkeletonPicture> pictures;

  void Awake() override;
};

}  // namespace Kestro::Application::Entities
