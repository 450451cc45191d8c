/*
 * Varies a stand each time it leaves its pool: every spectator is shown or hidden by a draw of its
 * own, and the stand's mesh is picked from a list. Awake gathers the spectators that OnCreate goes
 * through.
 */
#include "game/generation/elements/Tribune.h"

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/MeshRenderer.h"

namespace Kestro::Application::Generation {

KESTRO_TYPE(TribuneViewer, "Kestro.Application.Generation.TribuneViewer", Kestro::Entities::Node)
void TribuneViewer::Reflect(Engine::TypeBuilder<TribuneViewer>&) {}

KESTRO_TYPE(Tribune, "Kestro.Application.Generation.Tribune", DynamicGenerationElement)
void Tribune::Reflect(Engine::TypeBuilder<Tribune>& t) {
  t.field("meshFilter", &Tribune::meshFilter).field("randomMeshes", &Tribune::randomMeshes);
}

void Tribune::Awake() {
  DynamicGenerationElement::Awake();
  viewers = object().GetComponentsInChildren<TribuneViewer>(true);
}

void Tribune::OnCreate() {
  DynamicGenerationElement::OnCreate();
  Engine::Random& random = world().random();
  // A draw of 0.8 shows the figure and 0.6 hides it. Both results are written, so a figure hidden
  // last time can come back.
  for (TribuneViewer* viewer : viewers) viewer->object().SetActive(random.Value() > viewerShowThreshold);
  // With an empty list the stand keeps its present mesh.
  if (meshFilter && !randomMeshes.empty())
    meshFilter->mesh = randomMeshes[static_cast<std::size_t>(random.Range(0, static_cast<int>(randomMeshes.size())))];
}

}  // namespace Kestro::Application::Generation
