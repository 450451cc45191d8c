/*
 * Copies a placement record onto a laid element and tags the class as poolable.
 */
#include "game/generation/elements/GenerationElement.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "framework/resources/pools/IPoolable.h"

namespace Kestro::Application::Generation {

KESTRO_TYPE(GenerationElement, "Kestro.Application.Generation.GenerationElement", Entities::Element)
void GenerationElement::Reflect(Engine::TypeBuilder<GenerationElement>& t) { t.tag(Kestro::Managers::IPoolable::tag); }

void GenerationElement::SetTransformInfo(const TransformInfo& info) {
  Engine::Transform& t = transform();
  // Sets the position instead of adding to it, because a reused element still has its old one.
  // Generator adds the generation position afterwards.
  t.SetLocalPosition(info.position);
  t.SetLocalRotation(info.rotation);
  t.SetLocalScale(info.scale);
  object().SetLayer(info.layer);
}

}  // namespace Kestro::Application::Generation
