/*
 * Builds the tween for one authored point of a cycler and remembers the resting state that the
 * motion starts from. Each class does this for one part of its own transform: GetTween picks the
 * relative or the absolute tween by the point's flag and sets its ease. SetDefaultParameter has to
 * run before ResetParameter, which otherwise writes back the member's initial value.
 */
#include "game/generation/cyclers/Cyclers.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tweener.h"

namespace Kestro::Application::Generation {

KESTRO_TYPE(PositionCycler, "Kestro.Application.Generation.PositionCycler", Cycler)
void PositionCycler::Reflect(Engine::TypeBuilder<PositionCycler>&) {}

// The caller keeps `index` within `points`; the lookup has no range check.
Cycler::TweenOf& PositionCycler::GetTween(int index) {
  const CyclerPoint& p = points[static_cast<std::size_t>(index)];
  TweenOf& t = p.isAdditive ? MoveBy(p.time, p.vector, true) : Move(p.time, p.vector);
  t.SetEase(p.ease);
  return t;
}
void PositionCycler::SetDefaultParameter() { defaultPosition = transform().localPosition(); }
void PositionCycler::ResetParameter() { transform().SetLocalPosition(defaultPosition); }

KESTRO_TYPE(RotationCycler, "Kestro.Application.Generation.RotationCycler", Cycler)
void RotationCycler::Reflect(Engine::TypeBuilder<RotationCycler>&) {}

Cycler::TweenOf& RotationCycler::GetTween(int index) {
  const CyclerPoint& p = points[static_cast<std::size_t>(index)];
  TweenOf& t = p.isAdditive ? RotateBy(p.time, p.vector) : Rotate(p.time, p.vector, true);
  t.SetEase(p.ease);
  return t;
}
void RotationCycler::SetDefaultParameter() { defaultRotation = transform().localRotation(); }
// Without an earlier SetDefaultParameter this writes the identity rotation.
void RotationCycler::ResetParameter() { transform().SetLocalRotation(defaultRotation); }

KESTRO_TYPE(ScaleCycler, "Kestro.Application.Generation.ScaleCycler", Cycler)
void ScaleCycler::Reflect(Engine::TypeBuilder<ScaleCycler>&) {}

// The vector is passed as three separate numbers, so x, y and z can scale by different amounts.
Cycler::TweenOf& ScaleCycler::GetTween(int index) {
  const CyclerPoint& p = points[static_cast<std::size_t>(index)];
  TweenOf& t = p.isAdditive ? ScaleBy(p.time, p.vector.x, p.vector.y, p.vector.z)
                            : Scale(p.time, p.vector.x, p.vector.y, p.vector.z);
  t.SetEase(p.ease);
  return t;
}
void ScaleCycler::SetDefaultParameter() { defaultScale = transform().localScale(); }
void ScaleCycler::ResetParameter() { transform().SetLocalScale(defaultScale); }

}  // namespace Kestro::Application::Generation
