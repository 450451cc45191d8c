/*
 * Dresses a pooled object as one entry of the block data: mesh, material, shadows, then placement.
 * The collider takes a separate path: it is off on leaving and on entering the pool, and
 * SetBlockInfo does not touch it, so SetColliderInfo has to be called afterwards. An object
 * without a renderer or a collider skips the steps that need one.
 */
#include "game/generation/elements/StaticGenerationElement.h"

#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "game/generation/world/LocationsManager.h"

namespace Kestro::Application::Generation {

KESTRO_TYPE(StaticGenerationElement, "Kestro.Application.Generation.StaticGenerationElement", GenerationElement)
void StaticGenerationElement::Reflect(Engine::TypeBuilder<StaticGenerationElement>& t) {
  t.field("meshRenderer", &StaticGenerationElement::meshRenderer)
      .field("boxCollider", &StaticGenerationElement::boxCollider);
}

void StaticGenerationElement::Awake() {
  GenerationElement::Awake();
  if (!meshRenderer) meshRenderer = GetComponent<Engine::Render::MeshRenderer>();
  if (!boxCollider) boxCollider = GetComponent<Engine::Physics::BoxCollider>();
}

void StaticGenerationElement::OnCreate() {
  GenerationElement::OnCreate();
  if (boxCollider) boxCollider->SetEnabled(false);
}

void StaticGenerationElement::OnDispose() {
  GenerationElement::OnDispose();
  if (boxCollider) boxCollider->SetEnabled(false);
}

void StaticGenerationElement::SetBlockInfo(const BlockData& data, int index) {
  // at() throws std::out_of_range on a bad index, before the element has been changed.
  const StaticGenerationElementData& entry = data.staticGenerationElementsData.at(static_cast<std::size_t>(index));
  SetMeshInfo(entry);
  if (meshRenderer) {
    if (entry.material) meshRenderer->SetSharedMaterial(entry.material);
  }
  SetShadowsInfo(entry.shadowsInfo);
  SetTransformInfo(entry.transformInfo);
}

void StaticGenerationElement::SetShadowsInfo(const ShadowsInfo& info) {
  if (!meshRenderer) return;
  // Off receives without casting, ShadowsOnly casts without receiving, and the other modes do
  // both.
  meshRenderer->castShadows = info.shadowCastingMode != ShadowCastingMode::Off;
  meshRenderer->receiveShadows = info.shadowCastingMode != ShadowCastingMode::ShadowsOnly;
}

void StaticGenerationElement::SetMeshInfo(const StaticGenerationElementData& entry) {
  if (!meshRenderer) return;
  if (entry.meshName.empty()) {
    // Clears the mesh, so that a reused piece does not show the one from its last use.
    meshRenderer->mesh = nullptr;
    return;
  }
  Engine::Render::Mesh* mesh = Managers::LocationsManager::GetMeshByName(entry.meshName);
  // Generator catches this, destroys the element and throws again with the block and entry added
  // to the message.
  if (!mesh)
    throw std::invalid_argument(fmt::format("the current location has no track mesh named \"{}\"", entry.meshName));
  meshRenderer->mesh = mesh;
}

void StaticGenerationElement::SetColliderInfo(const BlockData& data, int index) {
  if (!boxCollider) return;
  const CollidersInfo& info = data.staticGenerationElementsData.at(static_cast<std::size_t>(index)).collidersInfo;
  boxCollider->SetTrigger(info.isTrigger);
  boxCollider->SetCenter(info.center);
  boxCollider->SetSize(info.size);
  // Comes last, so the collider is switched on with its trigger flag, centre and size already in
  // place.
  boxCollider->SetEnabled(info.isEnabled);
}

}  // namespace Kestro::Application::Generation
