#pragma once
// The stands after the finish: a stand mesh drawn at random from `randomMeshes`, and spectator
// figures of which about one in four shows, drawn again every time the stand is laid.
#include <vector>

#include "game/generation/elements/DynamicGenerationElement.h"

namespace Engine::Render {
class Mesh;
class MeshRenderer;
}  // namespace Engine::Render

namespace Kestro::Application::Generation {

// A spectator figure on a stand; a plain node.
class TribuneViewer : public Kestro::Entities::Node {
  KESTRO_REFLECTED(TribuneViewer)
};

class Tribune : public DynamicGenerationElement {
  KESTRO_REFLECTED(Tribune)

 public:
  static constexpr float viewerShowThreshold = 0.75f;

  void Awake() override;     // collects the viewers below it
  void OnCreate() override;  // a fresh draw of spectators and of the stand mesh
  int GetPoolStartElementsCount() const override { return 25; }

  Engine::Render::MeshRenderer* meshFilter = nullptr;  // the stand's renderer
  std::vector<Engine::Render::Mesh*> randomMeshes;
  std::vector<TribuneViewer*> viewers;
};

}  // namespace Kestro::Application::Generation
