#pragma once
// A piece of track or decoration that does not move: a mesh drawn with a material, with one box
// collider. Its mesh comes from the current location's mesh table by the location-independent
// name in the block data, so one block looks different in every location. The collider is off
// when the element leaves its pool; only the blocks controller's generator switches it on.
#include "game/generation/elements/GenerationElement.h"

namespace Engine::Render {
class MeshRenderer;
}  // namespace Engine::Render
namespace Engine::Physics {
class BoxCollider;
}  // namespace Engine::Physics

namespace Kestro::Application::Generation {

class StaticGenerationElement : public GenerationElement {
  KESTRO_REFLECTED(StaticGenerationElement)

 public:
  void Awake() override;
  void OnCreate() override;

  // Mesh, material, shadow mode and placement from entry `index` of the static elements.
  void SetBlockInfo(const BlockData& data, int index) override;
  void SetShadowsInfo(const ShadowsInfo& info);
  // Throws std::invalid_argument when the location's table has no mesh of that name.
  void SetMeshInfo(const StaticGenerationElementData& entry);
  // The collider as entry `index` describes it: on or off, trigger, centre and size.
  void SetColliderInfo(const BlockData& data, int index);

  // Set in the template; found on the element's own object when left empty.
  Engine::Render::MeshRenderer* meshRenderer = nullptr;
  Engine::Physics::BoxCollider* boxCollider = nullptr;
};

}  // namespace Kestro::Application::Generation
