/*
 * Registers the element records with the reflection system, which ties each field to its key in
 * the data files, and fills some of them from a scene object. Each Capture starts from a default
 * record and overwrites what the object provides, so an object without a collider or renderer
 * still gives a complete record. The captures only read the object and keep no reference to it.
 */
#include "game/generation/data/ElementRecords.h"

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

// The numbers repeat the values of the C++ enum, so a change to one side needs the same change
// here.
KESTRO_ENUM(Kestro::Application::Generation::ShadowCastingMode, "Kestro.Application.Generation.ShadowCastingMode",
            {{"Off", 0}, {"On", 1}, {"TwoSided", 2}, {"ShadowsOnly", 3}})

namespace Kestro::Application::Generation {

KESTRO_TYPE(TransformInfo, "Kestro.Application.Generation.TransformInfo", void)
void TransformInfo::Reflect(Engine::TypeBuilder<TransformInfo>& t) {
  t.field("position", &TransformInfo::position)
      .field("rotation", &TransformInfo::rotation)
      .field("scale", &TransformInfo::scale)
      .field("layer", &TransformInfo::layer);
}

// Position and rotation come from the transform's plain getters, but scale from the local one, so
// a scaled parent does not show in the captured scale.
TransformInfo TransformInfo::Capture(const Engine::Object& object) {
  TransformInfo info;
  info.position = object.transform().position();
  info.rotation = object.transform().rotation();
  info.scale = object.transform().localScale();
  info.layer = object.layer();
  return info;
}

KESTRO_TYPE(CollidersInfo, "Kestro.Application.Generation.CollidersInfo", void)
void CollidersInfo::Reflect(Engine::TypeBuilder<CollidersInfo>& t) {
  t.field("isEnabled", &CollidersInfo::isEnabled)
      .field("isTrigger", &CollidersInfo::isTrigger)
      .field("center", &CollidersInfo::center)
      .field("size", &CollidersInfo::size);
}

// Only one box is recorded; further box colliders on the object or its children are left out. Its
// center and size are copied as the collider holds them, with no conversion from a child's space
// to the object's.
CollidersInfo CollidersInfo::Capture(const Engine::Object& object) {
  CollidersInfo info;
  if (const auto* box = object.GetComponentInChildren<Engine::Physics::BoxCollider>(true)) {
    info.isEnabled = box->IsEnabled();
    info.isTrigger = box->isTrigger();
    info.center = box->center();
    info.size = box->size();
  }
  return info;
}

KESTRO_TYPE(ShadowsInfo, "Kestro.Application.Generation.ShadowsInfo", void)
void ShadowsInfo::Reflect(Engine::TypeBuilder<ShadowsInfo>& t) {
  t.field("shadowCastingMode", &ShadowsInfo::shadowCastingMode);
}

ShadowsInfo ShadowsInfo::Capture(const Engine::Object& object) {
  ShadowsInfo info;
  // The renderer has a single on/off flag, so a capture yields On or Off only. TwoSided and
  // ShadowsOnly have to be written in the data.
  if (const auto* renderer = object.GetComponentInChildren<Engine::Render::MeshRenderer>(true))
    info.shadowCastingMode = renderer->castShadows ? ShadowCastingMode::On : ShadowCastingMode::Off;
  return info;
}

KESTRO_TYPE(StaticGenerationElementData, "Kestro.Application.Generation.StaticGenerationElementData", void)
void StaticGenerationElementData::Reflect(Engine::TypeBuilder<StaticGenerationElementData>& t) {
  t.field("transformInfo", &StaticGenerationElementData::transformInfo)
      .field("collidersInfo", &StaticGenerationElementData::collidersInfo)
      .field("shadowsInfo", &StaticGenerationElementData::shadowsInfo)
      .field("mesh", &StaticGenerationElementData::mesh)
      .field("meshName", &StaticGenerationElementData::meshName)
      .field("material", &StaticGenerationElementData::material);
}

KESTRO_TYPE(DynamicGenerationElementData, "Kestro.Application.Generation.DynamicGenerationElementData", void)
void DynamicGenerationElementData::Reflect(Engine::TypeBuilder<DynamicGenerationElementData>& t) {
  // CheckBlockClasses looks up "cyclersData" and "obstacleTypeString" in the raw document by the
  // same spelling. If a key is renamed here alone, its errors fall back to the line of a
  // surrounding node.
  t.field("transformInfo", &DynamicGenerationElementData::transformInfo)
      .field("cyclersData", &DynamicGenerationElementData::cyclersData)
      .field("obstacleTypeString", &DynamicGenerationElementData::obstacleTypeString);
}

}  // namespace Kestro::Application::Generation
