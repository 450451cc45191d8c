/*
 * Draws a dot whose look is a blend between inactive and active, set by a single amount from 0 to
 * 1. Immediate changes and tweens all end in Apply, so colour and scale stay in step.
 */
#include "game/ui/screens/store/StorePagePointer.h"

#include <glm/glm.hpp>

#include "engine/ui/Image.h"

namespace Kestro::Application::Entities {

KESTRO_TYPE(StorePagePointer, "Kestro.Application.Entities.StorePagePointer", Kestro::Entities::Node)

void StorePagePointer::Reflect(Engine::TypeBuilder<StorePagePointer>& t) {
  t.field("activeColor", &StorePagePointer::activeColor).field("inactiveColor", &StorePagePointer::inactiveColor);
}

void StorePagePointer::Awake() {
  Node::Awake();
  myImage = GetComponent<Engine::UI::Image>();
}

// With the default colours, an amount of 0.5 gives alpha 0.7 and scale 1.1. Without an image only
// the scale changes.
void StorePagePointer::Apply(float amount) {
  const Engine::Color c{glm::mix(inactiveColor.r, activeColor.r, amount), glm::mix(inactiveColor.g, activeColor.g, amount),
                        glm::mix(inactiveColor.b, activeColor.b, amount), glm::mix(inactiveColor.a, activeColor.a, amount)};
  if (myImage) SetColor(*myImage, c);
  const float scale = glm::mix(1.0f, finishScale, amount);
  SetScale(scale, scale, 1.0f);
}

void StorePagePointer::SetActivation(bool value) {
  // A running tween would overwrite the look set here on its next step.
  StopTweens(true, false);
  isActivated = value;
  Apply(value ? 1.0f : 0.0f);
}

void StorePagePointer::ActivatePointer(bool animate) {
  // Read before the flag changes, so that a dot already active is not animated again from 0.
  const bool already = isActivated;
  isActivated = true;
  StopTweens(true, false);
  if (!animate || already) {
    Apply(1.0f);
    return;
  }
  Sequence({Value(animationTime, 0.0f, 1.0f, [this](float v) { Apply(v); })});
}

void StorePagePointer::DeactivatePointer(bool animate) {
  // Matters on each page switch, when dots that are already inactive are told to deactivate too
  // and must not flash.
  const bool already = !isActivated;
  isActivated = false;
  StopTweens(true, false);
  if (!animate || already) {
    Apply(0.0f);
    return;
  }
  Sequence({Value(animationTime, 1.0f, 0.0f, [this](float v) { Apply(v); })});
}

}  // namespace Kestro::Application::Entities
