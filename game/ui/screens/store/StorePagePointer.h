#pragma once
// One page dot under the store's pages: the current page's dot grows and takes the active colour.
#include "engine/core/Color.h"
#include "engine/ui/Fwd.h"
#include "framework/scene/Node.h"

namespace Kestro::Application::Entities {

class StorePagePointer : public Kestro::Entities::Node {
  KESTRO_REFLECTED(StorePagePointer)

 public:
  static constexpr float animationTime = 0.2f;
  static constexpr float finishScale = 1.2f;

  // Set in the template.
  Engine::Color activeColor{1, 1, 1, 1};
  Engine::Color inactiveColor{1, 1, 1, 0.4f};

  bool isActivated = false;
  Engine::UI::Image* myImage = nullptr;

  void Awake() override;
  // Activates or deactivates at once.
  void SetActivation(bool value);
  // Tweens to the active look in animationTime, or at once when `animate` is false or the dot is
  // already active (the same for deactivating).
  void ActivatePointer(bool animate);
  void DeactivatePointer(bool animate);

 private:
  void Apply(float amount);
};

}  // namespace Kestro::Application::Entities
