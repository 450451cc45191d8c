#pragma once
// The OpenGL side of rendering: the loaded entry points, compiled programs (one per shader variant),
// uploads of meshes and textures, render-target framebuffers, the shadow map, and a cache of the
// GL state the renderer sets per draw, so that redundant binds and enables are never issued.
// Made once a context is current (the window makes one); everything else in the module works
// without it.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Fwd.h"
#include "engine/render/GpuDevice.h"
#include "engine/render/detail/Gl.h"
#include "engine/render/GpuHandle.h"
#include "engine/render/Image.h"

namespace Engine::Render {

struct ShaderSource;

struct StringHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// A linked program and the values last given to its uniforms. Uniform values belong to the
// program object, so the cache stays right whatever else happens to the context.
struct GpuProgram {
  std::uint32_t id = 0;
  std::uint32_t features = 0;  // ShaderFeature bits it was compiled with
  std::unordered_map<std::string, int, StringHash, std::equal_to<>> locations;  // looked up without copies
  int Location(const Gl& gl, std::string_view name);

  // Each sends the value only when it differs from the one the location holds; -1 is ignored.
  void SetInt(const Gl& gl, int location, int v);
  void SetFloat(const Gl& gl, int location, float v);
  void SetVec3(const Gl& gl, int location, const glm::vec3& v);
  void SetVec4(const Gl& gl, int location, const glm::vec4& v);
  void SetMat4(const Gl& gl, int location, const glm::mat4& m);

 private:
  struct Slot {
    bool known = false;
    glm::vec4 v{0.0f};
  };
  Slot* At(int location);
  std::vector<Slot> slots_;
  std::vector<std::pair<int, glm::mat4>> matrices_;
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

  void BeginFrame();  // frees the names of assets that died; forgets the state cache
  // The shader's program for a set of ShaderFeature bits (those the shader does not know are
  // dropped). Throws std::runtime_error with the compiler log when a built-in shader does not build.
  GpuProgram& Program(std::string_view shader, std::uint32_t features = 0);
  void DrawMesh(const Mesh& mesh);       // uploads when new or changed
  void DrawFullScreen();
  std::uint32_t TextureName(const Texture* texture);  // a white texel for null
  // Binds a render target (null: the screen of this size) and sets the viewport.
  void BindTarget(const Texture* target, int width, int height);
  // Reads the bound framebuffer into a buffer kept for the next call: rows bottom first, as GL
  // gives them (whoever makes a picture of it turns the rows).
  const std::vector<std::uint8_t>& ReadPixels(int width, int height);

  // The directional light's depth map, made (or remade) at the size asked for when first bound;
  // 0 until then, so a device that never draws a shadow holds no map.
  std::uint32_t shadowTexture() const { return shadowTexture_; }
  int shadowSize() const { return shadowSize_; }
  void BindShadowTarget(int size);

  // An off-screen colour target for post effects, resized as needed.
  Texture& PostTarget(int width, int height);

  // ---- state cache: what the renderer sets per draw ----------------------------------------
  // Forget what is bound (code outside the cache touched GL: other passes, the canvas).
  void ForgetState();
  void UseProgram(const GpuProgram& program);
  void BindTexture(int unit, std::uint32_t name);
  void SetCullBack(bool on);
  void SetBlend(bool on);
  void SetBlendFunc(std::uint32_t src, std::uint32_t dst);
  void SetDepthMask(bool on);

  std::size_t drawCalls = 0;  // since the last BeginFrame

 private:
  void Upload(const Mesh& mesh, GpuHandle& handle);
  void EnsureRenderTarget(const Texture& texture);
  void BindVertexArray(std::uint32_t name);
  void ActiveUnit(int unit);

  static constexpr int kUnits = 8;
  // Uploads bind on a unit of their own, so they never replace what a draw has bound.
  static constexpr int kUploadUnit = kUnits - 1;
  struct State {
    std::int64_t program = -1, vertexArray = -1;
    int activeUnit = -1;
    std::array<std::int64_t, kUnits> textures;
    int cull = -1, blend = -1, depthMask = -1;
    std::int64_t blendSrc = -1, blendDst = -1;
  };

  Gl gl_;
  std::shared_ptr<GpuTrash> trash_;
  struct Family {
    const ShaderSource* source = nullptr;
    std::array<std::unique_ptr<GpuProgram>, 8> variants;
  };
  std::map<std::string, Family, std::less<>> programs_;
  std::uint32_t whiteTexture_ = 0;
  std::uint32_t shadowTexture_ = 0, shadowFramebuffer_ = 0;
  int shadowSize_ = 0;
  std::unique_ptr<Mesh> fullScreen_;
  std::unique_ptr<Texture> postTarget_;
  std::vector<std::uint8_t> readBack_;
  std::vector<float> vertexScratch_;
  State state_;
};

}  // namespace Engine::Render
