/*
 * Plays a short sideways shake and restores the resting position on enable. The first enable saves
 * that position, later ones return to it, and Start saves it once more.
 */
#include "game/ui/widgets/UiShaker.h"

#include "game/core/Events.h"

namespace Kestro::Application::Entities {

KESTRO_TYPE(UiShaker, "Kestro.Application.Entities.UiShaker", Kestro::Entities::Tweener)

void UiShaker::Reflect(Engine::TypeBuilder<UiShaker>& t) { t.method("Shake", &UiShaker::Shake); }

void UiShaker::Start() { UpdateStartPosition(); }

void UiShaker::OnEnable() {
  if (!isStartPositionSaved) {
    UpdateStartPosition();
    return;
  }
  SetPosition(startPos);
}

void UiShaker::UpdateStartPosition() {
  startPos = GetPosition();
  isStartPositionSaved = true;
}

void UiShaker::Shake() {
  constexpr float p = positionFactor;
  constexpr float t = timeFactor;
  // The offsets from rest run +10, -10, +2, -4, 0. The times add up to 0.55, times 0.8 is 0.44 s.
  Sequence({MoveBy(0.1f * t, 10.0f * p, 0.0f, true), MoveBy(0.2f * t, -20.0f * p, 0.0f, true),
            MoveBy(0.15f * t, 12.0f * p, 0.0f, true), MoveBy(0.07f * t, -6.0f * p, 0.0f, true),
            MoveBy(0.03f * t, 4.0f * p, 0.0f, true)});
  Events::ButtonShaked().Call();
}

}  // namespace Kestro::Application::Entities
