#pragma once
// The leader's crown over a runner. The race order shows it on the leader and hides it on the
// runner it overtook.
#include <glm/glm.hpp>

#include "game/core/entities/Entity.h"

namespace Kestro::Application::Entities {

class Crown : public Entity {
  KESTRO_REFLECTED(Crown)

 public:
  static constexpr float showTime = 0.7f;  // not read by any rule

  Kestro::Entities::Node* mesh = nullptr;               // set on the template
  Kestro::Entities::Node* particleContainer = nullptr;  // set on the template

  void Show();
  void Hide();
  bool IsShown() const { return shown_; }

  void Awake() override;
  void OnEnable() override;

 private:
  glm::vec3 defScale{1.0f};
  bool shown_ = false;
};

}  // namespace Kestro::Application::Entities
