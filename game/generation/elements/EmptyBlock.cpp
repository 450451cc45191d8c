/*
 * Stretches a floor piece along z to fill the gap between two blocks. Awake measures the mesh, and
 * OnCreate turns that length into a scale, so the indent must be set before the piece leaves its
 * pool.
 */
#include "game/generation/elements/EmptyBlock.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "game/generation/world/LevelsManager.h"

namespace Kestro::Application::Generation {

KESTRO_TYPE(EmptyBlock, "Kestro.Application.Generation.EmptyBlock", StaticGenerationElement)
void EmptyBlock::Reflect(Engine::TypeBuilder<EmptyBlock>&) {}

void EmptyBlock::Awake() {
  StaticGenerationElement::Awake();
  if (meshRenderer && meshRenderer->mesh) {
    const Engine::Render::Bounds& b = meshRenderer->mesh->bounds();
    const float length = b.max.z - b.min.z;
    // A mesh with no depth keeps the earlier length, 1 by default, so OnCreate does not divide by
    // zero.
    if (length > 0.0f) currentLenght = length;
  }
}

void EmptyBlock::OnCreate() {
  StaticGenerationElement::OnCreate();
  // Has to follow the base call, which has just switched the collider off.
  if (boxCollider) boxCollider->SetEnabled(true);
  transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  // An indent of 6 over a mesh 2 long gives a z scale of 3.
  transform().SetLocalScale(glm::vec3(1.0f, 1.0f, Managers::LevelsManager::GetCurrentBlockIndent() / currentLenght));
}

}  // namespace Kestro::Application::Generation
