/*
 * Draws the UI canvas over the renderer's screen with one shader program and one vertex buffer. A
 * draw list comes in as triangles split into batches, each with a picture and perhaps a clip
 * rectangle; the whole list is uploaded once and every drawable batch becomes one draw call.
 * Picture textures are cached between draws and dropped once their image has died. The GL objects
 * are made on the first draw that has something to show, and Release has to run while their
 * context is still current, because the destructor frees nothing in GL.
 */
#include "engine/render/CanvasPass.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/render/detail/Gl.h"
#include "engine/render/detail/GpuDevice.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasDrawList.h"

namespace Engine::Render {

namespace {

constexpr const char* kVertexShader = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr const char* kFragmentShader = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() { fragColor = texture(uTexture, vUv) * vColor; }
)";

// Returns a compiled shader that the caller must delete. On failure the log is read before the
// shader is deleted, since it goes with it, and the error is thrown.
GLuint CompileShader(const Gl& gl, GLenum kind, const char* source) {
  const GLuint shader = gl.CreateShader(kind);
  gl.ShaderSource(shader, 1, &source, nullptr);
  gl.CompileShader(shader);
  GLint ok = 0;
  gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    gl.GetShaderInfoLog(shader, sizeof log, nullptr, log);
    gl.DeleteShader(shader);
    throw std::runtime_error(fmt::format("the canvas shader does not compile: {}", log));
  }
  return shader;
}

}  // namespace

// Everything the pass owns in one GL context. It has no destructor that frees GL names, so
// dropping it without Delete is right only when the context itself is going or gone.
struct CanvasPass::Gpu {
  struct Picture {
    std::weak_ptr<Image> image;  // to notice when the picture is gone
    GLuint name = 0;
    // The image version last uploaded; a different number in the image triggers a new upload.
    std::uint64_t version = 0;
  };

  GpuDevice* device = nullptr;  // GL names belong to this device's context
  PFNGLSCISSORPROC scissor = nullptr;
  PFNGLBLENDFUNCSEPARATEPROC blendFuncSeparate = nullptr;
  GLuint program = 0, vao = 0, vbo = 0, white = 0;
  GLint screenLocation = -1, textureLocation = -1;
  // Keyed by address without owning the image, so an entry can outlive its picture; the weak
  // pointer inside tells whether it is still the same one.
  std::map<const Image*, Picture> pictures;

  Gpu(GpuDevice& d, ProcLoader loader) : device(&d) {
    scissor = reinterpret_cast<PFNGLSCISSORPROC>(loader("glScissor"));
    blendFuncSeparate = reinterpret_cast<PFNGLBLENDFUNCSEPARATEPROC>(loader("glBlendFuncSeparate"));
    if (!scissor || !blendFuncSeparate) throw std::runtime_error("glScissor or glBlendFuncSeparate is not available");
    const Gl& gl = d.gl();
    const GLuint vs = CompileShader(gl, GL_VERTEX_SHADER, kVertexShader);
    const GLuint fs = CompileShader(gl, GL_FRAGMENT_SHADER, kFragmentShader);
    program = gl.CreateProgram();
    gl.AttachShader(program, vs);
    gl.AttachShader(program, fs);
    gl.LinkProgram(program);
    // An attached shader is only marked for deletion here and lives on until the program is
    // deleted.
    gl.DeleteShader(vs);
    gl.DeleteShader(fs);
    GLint ok = 0;
    gl.GetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) throw std::runtime_error("the canvas shader does not link");
    screenLocation = gl.GetUniformLocation(program, "uScreen");
    textureLocation = gl.GetUniformLocation(program, "uTexture");

    gl.GenVertexArrays(1, &vao);
    gl.GenBuffers(1, &vbo);
    // The vertex array records the layout and the buffer bound at each VertexAttribPointer call,
    // so the buffer must be bound before those calls.
    gl.BindVertexArray(vao);
    gl.BindBuffer(GL_ARRAY_BUFFER, vbo);
    const auto stride = static_cast<GLsizei>(sizeof(UI::CanvasVertex));
    gl.EnableVertexAttribArray(0);
    gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<const void*>(offsetof(UI::CanvasVertex, position)));
    gl.EnableVertexAttribArray(1);
    gl.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(UI::CanvasVertex, uv)));
    gl.EnableVertexAttribArray(2);
    gl.VertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<const void*>(offsetof(UI::CanvasVertex, color)));
    gl.BindVertexArray(0);

    // Untextured batches sample this texel: multiplying by white leaves the vertex colour as it
    // is, so one shader serves both kinds.
    const std::uint8_t texel[4] = {255, 255, 255, 255};
    white = NewTexture(1, 1, texel, false);
  }

  GLuint NewTexture(int width, int height, const std::uint8_t* pixels, bool linear) {
    const Gl& gl = device->gl();
    GLuint name = 0;
    gl.GenTextures(1, &name);
    Fill(name, width, height, pixels, linear);
    return name;
  }

  // Respecifies the whole texture, so an image may change size or filter under the same name. The
  // name stays bound afterwards, which Draw has to allow for.
  void Fill(GLuint name, int width, int height, const std::uint8_t* pixels, bool linear) {
    const Gl& gl = device->gl();
    gl.BindTexture(GL_TEXTURE_2D, name);
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Row 0 (the picture's top) goes first, so it is sampled at v = 0: the draw list's convention.
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    const GLint filter = linear ? GL_LINEAR : GL_NEAREST;
    // GL's default minifying filter expects mipmaps, and without them the texture would be
    // incomplete; both filters are therefore set.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  }

  GLuint TextureFor(const std::shared_ptr<Image>& image) {
    // A missing picture or one with too few bytes falls back to white, so the upload cannot read
    // past the pixels. A 2 by 2 image needs 16 bytes; the cast comes first so the product is
    // computed in size_t.
    if (!image || image->empty() || image->pixels.size() < static_cast<std::size_t>(image->width) * image->height * 4)
      return white;
    Picture& p = pictures[image.get()];
    if (p.image.lock() != image) {  // new, or a new picture at a dead one's address
      if (p.name) device->gl().DeleteTextures(1, &p.name);
      p = Picture{image, 0, 0};
    }
    if (!p.name) {
      p.name = NewTexture(image->width, image->height, image->pixels.data(), image->linearFilter);
      p.version = image->version;
    } else if (p.version != image->version) {
      Fill(p.name, image->width, image->height, image->pixels.data(), image->linearFilter);
      p.version = image->version;
    }
    return p.name;
  }

  // Pictures nobody holds any more give their texture back.
  void Sweep() {
    const Gl& gl = device->gl();
    for (auto it = pictures.begin(); it != pictures.end();) {
      // Entries are erased while walking the map, so the iterator must come from erase, not from
      // an increment.
      if (it->second.image.expired()) {
        if (it->second.name) gl.DeleteTextures(1, &it->second.name);
        it = pictures.erase(it);
      } else {
        ++it;
      }
    }
  }

  // Needs the owning context to be current. The names are zeroed at the end, so a second call
  // deletes nothing.
  void Delete() {
    const Gl& gl = device->gl();
    for (auto& [image, p] : pictures)
      if (p.name) gl.DeleteTextures(1, &p.name);
    pictures.clear();
    if (white) gl.DeleteTextures(1, &white);
    if (vbo) gl.DeleteBuffers(1, &vbo);
    if (vao) gl.DeleteVertexArrays(1, &vao);
    if (program) gl.DeleteProgram(program);
    white = vbo = vao = program = 0;
  }
};

CanvasPass::CanvasPass(World& world, ProcLoader loader) : world_(world), loader_(loader) {}

CanvasPass::~CanvasPass() = default;  // no GL here: the context may already be gone

// Call this while the context is current, before the pass or the device goes. A later Draw builds
// everything again.
void CanvasPass::Release() {
  if (gpu_) gpu_->Delete();
  gpu_.reset();
}

std::size_t CanvasPass::texturesHeld() const { return gpu_ ? gpu_->pictures.size() : 0; }

void CanvasPass::DrawOverlay(Renderer& renderer) {
  if (!renderer.device()) return;
  Draw(renderer, UI::Canvas::BuildWorldDrawList(world_));
}

void CanvasPass::Draw(Renderer& renderer, const UI::CanvasDrawList& list) {
  GpuDevice* device = renderer.device();
  // Returning early here also means an empty canvas never creates GL objects.
  if (!device || list.batches.empty() || list.vertices.empty()) return;
  // Another device means another context: the old names mean nothing there (and that context
  // frees them when it goes).
  if (gpu_ && gpu_->device != device) gpu_.reset();
  if (!gpu_) gpu_ = std::make_unique<Gpu>(*device, loader_);
  Gpu& g = *gpu_;
  const Gl& gl = device->gl();
  g.Sweep();

  const int width = renderer.screenWidth(), height = renderer.screenHeight();
  device->BindTarget(nullptr, width, height);
  // The list is laid out for its own screen size; a differently sized target stretches it.
  const glm::vec2 listSize = glm::max(glm::vec2(list.screenSize), glm::vec2(1.0f));
  // Only clip rectangles need this factor, because scissoring works in target pixels while the
  // shader scales the vertices. A 540-wide list on a 1080-wide target gives 2.
  const glm::vec2 toTarget = glm::vec2(width, height) / listSize;

  gl.Disable(GL_DEPTH_TEST);
  gl.DepthMask(GL_FALSE);
  gl.Disable(GL_CULL_FACE);
  gl.Enable(GL_BLEND);
  // Alpha uses a source factor of one so that drawing over an opaque target keeps it opaque: a
  // source alpha of 0.5 over 1 gives 0.5 + 0.5 = 1, where the colour factors would give 0.75.
  g.blendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  gl.UseProgram(g.program);
  gl.Uniform2f(g.screenLocation, listSize.x, listSize.y);
  gl.Uniform1i(g.textureLocation, 0);
  gl.ActiveTexture(GL_TEXTURE0);
  gl.BindVertexArray(g.vao);
  // The array buffer binding is not part of the vertex array's state, so BufferData needs it bound
  // explicitly.
  gl.BindBuffer(GL_ARRAY_BUFFER, g.vbo);
  gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(UI::CanvasVertex)),
                list.vertices.data(), GL_STREAM_DRAW);

  bool scissorOn = false;
  GLuint bound = 0;  // batches in a row often share a picture (the glyph atlas, the white texel)
  for (const UI::CanvasBatch& batch : list.batches) {
    // Empty batches and those reaching past the uploaded vertices are skipped, so GL never reads
    // outside the buffer.
    if (batch.vertexCount == 0 || batch.firstVertex + batch.vertexCount > list.vertices.size()) continue;
    if (batch.clipped) {
      // The pixels whose centres lie inside [min, max), as the software rasteriser takes them.
      const float x0 = std::ceil(batch.clipRect.x * toTarget.x - 0.5f), y0 = std::ceil(batch.clipRect.y * toTarget.y - 0.5f);
      // For a clip from 10.4 to 20.6 the bounds become 10 and 21: pixels 10 to 20 are kept, whose
      // centres run from 10.5 to 20.5.
      const float x1 = std::ceil(batch.clipRect.z * toTarget.x - 0.5f), y1 = std::ceil(batch.clipRect.w * toTarget.y - 0.5f);
      // Skipping leaves the scissor as the previous batch set it, which is harmless because each
      // batch sets or disables it before drawing.
      if (x1 <= x0 || y1 <= y0) continue;  // clipped away entirely
      if (!scissorOn) gl.Enable(GL_SCISSOR_TEST);
      scissorOn = true;
      g.scissor(static_cast<GLint>(x0), static_cast<GLint>(y0), static_cast<GLsizei>(x1 - x0),
                static_cast<GLsizei>(y1 - y0));
    } else if (scissorOn) {
      gl.Disable(GL_SCISSOR_TEST);
      scissorOn = false;
    }
    const GLuint name = g.TextureFor(batch.image);  // an upload binds the name it fills
    if (name != bound) {
      gl.BindTexture(GL_TEXTURE_2D, name);
      bound = name;
    }
    gl.DrawArrays(GL_TRIANGLES, static_cast<GLint>(batch.firstVertex), static_cast<GLsizei>(batch.vertexCount));
    ++device->drawCalls;
  }

  // The scissor must not leak out of the pass, as it would also cut later clears and draws.
  if (scissorOn) gl.Disable(GL_SCISSOR_TEST);
  gl.BindVertexArray(0);
  gl.Disable(GL_BLEND);
  // Puts one pair of factors back for both colour and alpha, undoing the separate alpha factors
  // set above.
  gl.BlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  gl.DepthMask(GL_TRUE);
  gl.Enable(GL_DEPTH_TEST);
}

}  // namespace Engine::Render
