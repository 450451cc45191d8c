#pragma once
// The baseline for the renderer's frame benchmarks: one camera's frame of a scene, captured once
// from the renderer (the same draw items, meshes, materials, shadow casters and light), replayed
// through bare OpenGL 3.3 calls with no engine code in between. It does what a hand-written
// program for exactly this frame would do: every mesh uploaded once (meshes rebuilt every frame,
// such as particles and trails, re-sent every frame as the renderer does), the renderer's own
// vertex shader and its lighting maths with only the features the frame uses, uniforms and
// state set only when they change, opaque draws grouped by material.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "bench/BareGl.h"

namespace Engine::Render {
class Camera;
class Renderer;
}  // namespace Engine::Render

namespace Bench {

class BareGlReplay {
 public:
  // Captures the camera's next frame; throws std::runtime_error for anything it cannot replay.
  BareGlReplay(BareGl::ProcLoader loader, Engine::Render::Renderer& renderer, Engine::Render::Camera& camera);
  ~BareGlReplay();
  BareGlReplay(const BareGlReplay&) = delete;
  BareGlReplay& operator=(const BareGlReplay&) = delete;

  void Draw();
  // Reads the screen into a buffer kept between calls (rows bottom first, as GL gives them).
  const std::vector<std::uint8_t>& ReadBack();
  std::size_t drawCalls() const { return drawCalls_; }

 private:
  enum class Program { Lit, Particles };
  struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
    bool dynamic = false;            // rebuilt by its renderer every frame
    std::vector<float> vertices;     // what a dynamic mesh sends each frame
    std::vector<std::uint32_t> indices;
  };
  struct Draw_ {
    std::size_t mesh = 0;
    glm::mat4 model{1.0f};
    Program program = Program::Lit;
    glm::vec4 baseColor{1.0f};
    glm::vec4 finalColor{1.0f, 1.0f, 1.0f, 0.0f};
    GLuint texture = 0;
    bool cullBack = true;
    bool additive = false;
    bool receiveShadows = true;
    const void* material = nullptr;  // for grouping
  };
  struct Uniforms {
    GLuint id = 0;
    GLint model = -1, viewProj = -1, lightViewProj = -1, baseColor = -1, finalColor = -1, receiveShadows = -1;
  };

  GLuint Compile(GLenum kind, const std::string& source);
  GLuint Link(const std::string& vertex, const std::string& fragment);
  std::size_t MeshIndex(const void* mesh, const void* source);
  void DrawList(const std::vector<Draw_>& draws, bool transparent);

  BareGl gl_;
  int width_ = 0, height_ = 0;
  glm::vec4 clear_{0.0f};
  glm::mat4 viewProj_{1.0f}, lightViewProj_{1.0f};
  bool shadows_ = false;
  std::vector<GpuMesh> meshes_;
  std::vector<const void*> meshKeys_;
  std::vector<GLuint> textures_;
  GLuint white_ = 0, shadowTexture_ = 0, shadowFramebuffer_ = 0;
  int shadowSize_ = 2048;
  Uniforms lit_, particles_, shadow_;
  std::vector<glm::mat4> casters_;
  std::vector<std::size_t> casterMeshes_;
  std::vector<Draw_> opaque_, transparent_;
  std::vector<std::uint8_t> pixels_;
  std::size_t drawCalls_ = 0;
};

}  // namespace Bench
