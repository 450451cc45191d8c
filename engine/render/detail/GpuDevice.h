#pragma once
// The OpenGL side of rendering: the loaded entry points, compiled programs, uploads of meshes and
// textures, render-target framebuffers and the shadow map. Made once a context is current (the
// window makes one); everything else in the module works without it.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/render/Fwd.h"
#include "engine/render/GpuDevice.h"
#include "engine/render/detail/Gl.h"
#include "engine/render/GpuHandle.h"
#include "engine/render/Image.h"

namespace Engine::Render {

struct StringHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

struct GpuProgram {
  std::uint32_t id = 0;
  std::unordered_map<std::string, int, StringHash, std::equal_to<>> locations;  // looked up without copies
  int Location(const Gl& gl, std::string_view name);
};

class GpuDevice {
 public:
  using ProcLoader = Gl::ProcLoader;
  // Throws std::runtime_error when an entry point is missing or the context is older than 3.3.
  explicit GpuDevice(ProcLoader loader);
  ~GpuDevice();
  GpuDevice(const GpuDevice&) = delete;
  GpuDevice& operator=(const GpuDevice&) = delete;

  const Gl& gl() const { return gl_; }
  std::string description() const;  // "version | renderer"

  void BeginFrame();  // frees the names of assets that died
  // Throws std::runtime_error with the compiler log when a built-in shader does not build.
  GpuProgram& Program(std::string_view shader);
  void DrawMesh(const Mesh& mesh);       // uploads when new or changed
  void DrawFullScreen();
  std::uint32_t TextureName(const Texture* texture);  // a white texel for null
  // Binds a render target (null: the screen of this size) and sets the viewport.
  void BindTarget(const Texture* target, int width, int height);
  // Reads the bound framebuffer into an image (rows top first).
  Image ReadPixels(int width, int height);

  // The directional light's depth map.
  std::uint32_t shadowTexture() const { return shadowTexture_; }
  int shadowSize() const { return shadowSize_; }
  void BindShadowTarget();

  // An off-screen colour target for post effects, resized as needed.
  Texture& PostTarget(int width, int height);

  std::size_t drawCalls = 0;  // since the last BeginFrame

 private:
  void Upload(const Mesh& mesh, GpuHandle& handle);
  void EnsureRenderTarget(const Texture& texture);

  Gl gl_;
  std::shared_ptr<GpuTrash> trash_;
  std::map<std::string, GpuProgram, std::less<>> programs_;
  std::uint32_t whiteTexture_ = 0;
  std::uint32_t shadowTexture_ = 0, shadowFramebuffer_ = 0;
  int shadowSize_ = 2048;
  std::unique_ptr<Mesh> fullScreen_;
  std::unique_ptr<Texture> postTarget_;
};

}  // namespace Engine::Render
