#pragma once
// The rendering subsystem: keeps the live cameras, lights and renderers of its world, and at the
// render step draws every camera in depth order: shadow map, opaque pass, transparent pass (back
// to front by queue), then the camera's post effect. Global shader values (fog, "_HoleRadius")
// and the ambient colours live here. Without a GPU device (headless) it keeps its lists and draws
// nothing; renderers still simulate.
//
//   auto& renderer = world.AddSubsystem<Engine::Render::Renderer>(world);
//   renderer.SetDevice(&device);              // after the window made a context
//   renderer.SetScreenSize(width, height);    // drawable size in pixels
#include <memory>
#include <vector>

#include "engine/core/Subsystem.h"
#include "engine/render/DrawItem.h"
#include "engine/render/Fwd.h"
#include "engine/render/Image.h"
#include "engine/render/Material.h"
#include "engine/render/Shading.h"

namespace Engine {
class World;
}

namespace Engine::Render {

// Drawn after every camera, straight onto the screen (the UI canvas is one).
class OverlayPass {
 public:
  virtual ~OverlayPass() = default;
  virtual void DrawOverlay(Renderer& renderer) = 0;
};

struct FrameStats {
  std::size_t drawCalls = 0;
  std::size_t camerasDrawn = 0;
  int shadowMapSize = 0;  // texels along a side of the device's shadow map; 0 while it has none
};

class Renderer : public Subsystem {
 public:
  explicit Renderer(World& world);
  ~Renderer() override;

  void SetDevice(GpuDevice* device) { device_ = device; }
  GpuDevice* device() const { return device_; }
  void SetScreenSize(int width, int height);
  int screenWidth() const { return screenWidth_; }
  int screenHeight() const { return screenHeight_; }

  // ---- global shader values and ambient light --------------------------------------------
  PropertySet& globals() { return globals_; }
  void SetGlobalFloat(std::string_view name, float v) { globals_.SetFloat(name, v); }
  void SetGlobalVector(std::string_view name, const glm::vec4& v) { globals_.SetVector(name, v); }
  void SetGlobalColor(std::string_view name, const Color& c) { globals_.SetColor(name, c); }
  Shading::AmbientValues ambient;
  Shading::FogValues fogValues() const;  // from the globals "fogOffset", "fogDistances", ...

  // ---- lists -----------------------------------------------------------------------------
  const std::vector<Camera*>& cameras() const { return cameras_; }
  const std::vector<Light*>& lights() const { return lights_; }
  const std::vector<RendererBase*>& renderers() const { return renderers_; }
  Light* sun() const;  // the first live directional light
  // Lights light what a camera draws only from the layers it sees, so a stage on a layer of its
  // own (the store's, an off-screen preview's) has its own lights and the world keeps its sun.
  // The first live directional light on a layer the camera sees.
  Light* SunFor(const Camera& camera) const;
  // Whether the camera sees the light (it lies on one of the camera's layers).
  static bool Lights(const Camera& camera, const Light& light);
  // The cameras in drawing order (depth, then creation).
  std::vector<Camera*> CamerasInOrder() const;
  // What the camera would draw: live renderers on its layers inside its view.
  void CollectVisible(const Camera& camera, std::vector<DrawItem>& out) const;
  // The camera's sun's shadow box; false (and identity) without a shadow-casting sun.
  bool ShadowViewProjection(const Camera& camera, glm::mat4& lightViewProj) const;
  // What throws a shadow into that box: renderers on the camera's layers that cast shadows, seen
  // or not (a block above the top of the screen still throws its shadow into view).
  void CollectShadowCasters(const Camera& camera, const glm::mat4& lightViewProj, std::vector<DrawItem>& out) const;

  // ---- drawing (needs a device) ----------------------------------------------------------
  void RenderAll();
  void RenderCamera(Camera& camera);
  // A picture of the screen (after RenderAll, before the swap) or of a render target, top row
  // first: the rows are turned while copying out of the device's read-back buffer.
  Image ReadScreen();
  Image ReadTarget(const Texture& target);
  // The screen's pixels as GL gives them (rows bottom first) in a buffer the device keeps and
  // reuses: waiting for a frame without making a picture allocates nothing. Valid until the next read.
  const std::vector<std::uint8_t>& ReadScreenPixels();
  const FrameStats& lastFrame() const { return stats_; }
  // Overlays run after the cameras, in the order added; the owner removes them before it dies.
  void AddOverlay(OverlayPass* pass) { overlays_.push_back(pass); }
  void RemoveOverlay(OverlayPass* pass) { std::erase(overlays_, pass); }
  // Draws the items in the order given onto the screen, blended, without depth or shadows — for
  // overlay passes. `viewProj` maps item positions to clip space (an orthographic canvas).
  void DrawOverlay(const std::vector<DrawItem>& items, const glm::mat4& viewProj);

  // ---- Subsystem ------------------------------------------------------------------------
  void RenderStep(World& world) override;
  void OnComponentLiveChanged(Component& component, bool live) override;
  void OnComponentDestroyed(Component& component) override;
  void OnObjectDestroyed(Object& object) override;

 private:
  void Track(Component& component, bool live);
  bool DrawShadows(const Camera& camera, glm::mat4& lightViewProj);  // false: no shadow map this view
  struct View {
    glm::mat4 viewProj;
    glm::vec3 eye;
    glm::mat4 lightViewProj;
    bool shadows;
    bool fog;  // false when no point it can see lies inside the fog
    const Camera* camera;  // null for an overlay, which every light lights
    const Light* sun;      // SunFor(camera), or sun() for an overlay
  };
  void DrawItems(const Camera& camera, std::vector<DrawItem>& items, bool transparent, const glm::mat4& lightViewProj,
                 bool shadows);
  void SortItems(std::vector<const DrawItem*>& items, bool transparent);
  bool FogReaches(const Camera& camera) const;
  void Submit(const View& view, const std::vector<const DrawItem*>& items, bool blend);
  void ApplyPostEffect(const Camera& camera, PostEffect& effect, const Texture& source);

  World& world_;
  GpuDevice* device_ = nullptr;
  int screenWidth_ = 540, screenHeight_ = 960;
  PropertySet globals_;
  std::vector<Camera*> cameras_;
  std::vector<Light*> lights_;
  std::vector<RendererBase*> renderers_;
  std::vector<DrawItem> scratch_;
  std::vector<DrawItem> casters_;
  std::vector<const DrawItem*> order_;
  std::vector<const Material*> materialOrder_;  // first appearance in the frame: a stable sort key
  std::vector<std::pair<const DrawItem*, int>> ranked_;
  std::vector<OverlayPass*> overlays_;
  FrameStats stats_;
};

}  // namespace Engine::Render
