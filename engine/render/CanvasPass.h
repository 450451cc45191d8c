#pragma once
// Draws the user interface over the 3D scene: the canvas draw list of the world (see
// engine/ui/CanvasDrawList.h), batch by batch, with GL. Texel × vertex colour, blended source-over
// with straight alpha, scissored for clipped batches, no depth test, no culling, in screen pixels
// with the origin at the bottom left. Pictures are uploaded when their `version` changes.
//
//   Engine::Render::CanvasPass canvas(world, window.procLoader());
//   renderer.AddOverlay(&canvas);
//   ...
//   renderer.RemoveOverlay(&canvas);
//   canvas.Release();   // while the GL context is still current, before the device goes
#include <memory>

#include "engine/render/Renderer.h"

namespace Engine {
class World;
}
namespace Engine::UI {
struct CanvasDrawList;
}

namespace Engine::Render {

class CanvasPass : public OverlayPass {
 public:
  using ProcLoader = void* (*)(const char*);
  // `loader` gives the two entry points the renderer's GL table lacks (scissor, separate blend).
  CanvasPass(World& world, ProcLoader loader);
  ~CanvasPass() override;
  CanvasPass(const CanvasPass&) = delete;
  CanvasPass& operator=(const CanvasPass&) = delete;

  // OverlayPass: the world's canvases, onto the renderer's screen.
  void DrawOverlay(Renderer& renderer) override;
  // Draws one list onto the renderer's screen now (needs a device).
  void Draw(Renderer& renderer, const UI::CanvasDrawList& list);
  // Deletes the GL objects made so far; call while their context is current.
  void Release();

  std::size_t texturesHeld() const;

 private:
  struct Gpu;
  World& world_;
  ProcLoader loader_;
  std::unique_ptr<Gpu> gpu_;
};

}  // namespace Engine::Render
