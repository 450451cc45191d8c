/*
 * Turns meshes, textures and shader sources into OpenGL objects on first use and issues the draws.
 * Handles hang on the assets themselves and are compared by version, so an unchanged mesh or image
 * is not uploaded again. Names of dead assets collect in a shared trash list that BeginFrame
 * empties. Binds and switches that go through the state cache are dropped when they repeat, so GL
 * calls made around it need ForgetState afterwards. The context has to be current throughout, the
 * destructor included.
 */
#include "engine/render/detail/GpuDevice.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <vector>

#include <fmt/format.h>
#include <glm/gtc/type_ptr.hpp>

#include "engine/render/Mesh.h"
#include "engine/render/ShaderSources.h"
#include "engine/render/Texture.h"

namespace Engine::Render {

namespace {

// Gives a stride of 48 bytes. The values array and the attribute sizes in Upload must add up to
// the same 12 floats.
constexpr int kFloatsPerVertex = 12;  // position 3, normal 3, uv 2, colour 4

// Returns a shader name the caller must delete. On failure the shader is deleted before the throw,
// and the driver's log, cut to what fits the buffer, goes into the message.
std::uint32_t Compile(const Gl& gl, GLenum kind, std::string_view source, std::string_view name) {
  const GLuint shader = gl.CreateShader(kind);
  const char* text = source.data();
  // The length is passed explicitly because a string_view need not end in a null character.
  const GLint length = static_cast<GLint>(source.size());
  gl.ShaderSource(shader, 1, &text, &length);
  gl.CompileShader(shader);
  GLint ok = 0;
  gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    gl.GetShaderInfoLog(shader, sizeof log, nullptr, log);
    gl.DeleteShader(shader);
    throw std::runtime_error(fmt::format("shader '{}' did not compile: {}", name, log));
  }
  return shader;
}

}  // namespace

// A result of -1 is cached too, so a uniform the linker removed is asked for only once. The name
// is copied into a string only on a miss, where GL needs a terminated one.
int GpuProgram::Location(const Gl& gl, std::string_view name) {
  auto it = locations.find(name);
  if (it != locations.end()) return it->second;
  const std::string key(name);
  const int location = gl.GetUniformLocation(id, key.c_str());
  locations.emplace(key, location);
  return location;
}

// Slots are indexed by location and grow on demand: location 5 in an empty list makes six slots,
// of which 0 to 4 stay unknown. The pointer holds only until the next call, which may move the
// vector.
GpuProgram::Slot* GpuProgram::At(int location) {
  if (location < 0) return nullptr;
  const auto i = static_cast<std::size_t>(location);
  if (i >= slots_.size()) slots_.resize(i + 1);
  return &slots_[i];
}

// As with the other setters, the program must already be in use: glUniform writes to the current
// program, while the cached value is recorded for this one.
void GpuProgram::SetInt(const Gl& gl, int location, int v) {
  Slot* s = At(location);
  if (!s || (s->known && s->v.x == static_cast<float>(v))) return;
  *s = {true, glm::vec4(static_cast<float>(v), 0, 0, 0)};
  gl.Uniform1i(location, v);
}

void GpuProgram::SetFloat(const Gl& gl, int location, float v) {
  Slot* s = At(location);
  if (!s || (s->known && s->v.x == v)) return;
  *s = {true, glm::vec4(v, 0, 0, 0)};
  gl.Uniform1f(location, v);
}

// Only x, y and z are compared, since the slot's fourth component is padding here.
void GpuProgram::SetVec3(const Gl& gl, int location, const glm::vec3& v) {
  Slot* s = At(location);
  if (!s || (s->known && glm::vec3(s->v) == v)) return;
  *s = {true, glm::vec4(v, 0.0f)};
  gl.Uniform3f(location, v.x, v.y, v.z);
}

void GpuProgram::SetVec4(const Gl& gl, int location, const glm::vec4& v) {
  Slot* s = At(location);
  if (!s || (s->known && s->v == v)) return;
  *s = {true, v};
  gl.Uniform4fv(location, 1, glm::value_ptr(v));
}

// Matrices do not fit a slot, so they sit in a list searched by location. GL_FALSE means no
// transposing, as glm already stores columns first, the way GL expects.
void GpuProgram::SetMat4(const Gl& gl, int location, const glm::mat4& m) {
  if (location < 0) return;
  for (auto& [l, value] : matrices_)
    if (l == location) {
      if (value == m) return;
      value = m;
      gl.UniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(m));
      return;
    }
  matrices_.emplace_back(location, m);
  gl.UniformMatrix4fv(location, 1, GL_FALSE, glm::value_ptr(m));
}

GpuDevice::GpuDevice(ProcLoader loader) : trash_(std::make_shared<GpuTrash>()) {
  // The cache's texture entries have no default value, so they are filled before anything can
  // compare against them.
  ForgetState();
  if (const char* missing = gl_.Load(loader))
    throw std::runtime_error(fmt::format("OpenGL entry point {} is missing", missing));
  const char* version = reinterpret_cast<const char*>(gl_.GetString(GL_VERSION));
  int major = 0, minor = 0;
  // The version string of a desktop context starts with its number: "3.3.0" gives 33 and passes,
  // "3.2" gives 32 and fails. A string that starts with text, as OpenGL ES ones do, yields no
  // numbers and is refused too.
  if (!version || std::sscanf(version, "%d.%d", &major, &minor) != 2 || major * 10 + minor < 33)
    throw std::runtime_error(fmt::format("OpenGL 3.3 is needed, the context offers {}", version ? version : "nothing"));

  const std::uint8_t white[4] = {255, 255, 255, 255};
  gl_.GenTextures(1, &whiteTexture_);
  gl_.BindTexture(GL_TEXTURE_2D, whiteTexture_);
  gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
  // The default minifying filter expects mipmaps, and with only one level the texture would count
  // as incomplete and not sample as white.
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

  fullScreen_ = std::make_unique<Mesh>();
  fullScreen_->name = "full-screen";
  // Corners are already in clip space, from -1 to 1, and both triangles wind counter-clockwise. No
  // uvs are given, so Upload fills them with zero. The GPU buffers are made at the first
  // DrawFullScreen.
  fullScreen_->positions = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
  fullScreen_->indices = {0, 1, 2, 0, 2, 3};
  fullScreen_->MarkChanged();
}

GpuDevice::~GpuDevice() {
  // Assets that outlive us must not queue names for a dead context.
  fullScreen_.reset();
  postTarget_.reset();
  // Deletes the names queued so far, including those from the two resets above, so it has to run
  // before the trash is released.
  BeginFrame();
  trash_.reset();
  for (auto& [name, family] : programs_)
    for (auto& p : family.variants)
      if (p) gl_.DeleteProgram(p->id);
  gl_.DeleteTextures(1, &whiteTexture_);
  if (shadowTexture_) gl_.DeleteTextures(1, &shadowTexture_);
  if (shadowFramebuffer_) gl_.DeleteFramebuffers(1, &shadowFramebuffer_);
}

std::string GpuDevice::description() const {
  return fmt::format("{} | {}", reinterpret_cast<const char*>(gl_.GetString(GL_VERSION)),
                     reinterpret_cast<const char*>(gl_.GetString(GL_RENDERER)));
}

// Deletes queued names in batches, then empties the lists so that no name is deleted twice.
void GpuDevice::BeginFrame() {
  auto& t = *trash_;
  if (!t.buffers.empty()) gl_.DeleteBuffers(static_cast<GLsizei>(t.buffers.size()), t.buffers.data());
  if (!t.vertexArrays.empty()) gl_.DeleteVertexArrays(static_cast<GLsizei>(t.vertexArrays.size()), t.vertexArrays.data());
  if (!t.textures.empty()) gl_.DeleteTextures(static_cast<GLsizei>(t.textures.size()), t.textures.data());
  if (!t.framebuffers.empty()) gl_.DeleteFramebuffers(static_cast<GLsizei>(t.framebuffers.size()), t.framebuffers.data());
  t = GpuTrash{};
  drawCalls = 0;
  // Has to follow the deletions: GL may hand a freed name out again, and a cache still holding the
  // old one would skip the bind that the new object needs.
  ForgetState();
}

// Compiles a variant the first time it is asked for and returns the stored one afterwards. The
// reference stays good for the device's life, because variants are held by pointer and not
// removed.
GpuProgram& GpuDevice::Program(std::string_view shader, std::uint32_t features) {
  auto it = programs_.find(shader);
  if (it == programs_.end()) {
    const ShaderSource* source = FindShaderSource(shader);
    if (!source) throw std::runtime_error(fmt::format("no shader named '{}'", shader));
    it = programs_.emplace(std::string(shader), Family{source, {}}).first;
  }
  Family& family = it->second;
  // Dropping unknown bits lets requests share a variant: with a shader that knows bits 5, requests
  // for 7 and 5 both land in slot 5. The result is an index into eight slots, so a shader's
  // feature mask must stay below 8.
  features &= family.source->features;
  auto& slot = family.variants[features];
  if (slot) return *slot;
  const GLuint vs = Compile(gl_, GL_VERTEX_SHADER, ShaderVariantText(family.source->vertex, features), shader);
  const GLuint fs = Compile(gl_, GL_FRAGMENT_SHADER, ShaderVariantText(family.source->fragment, features), shader);
  auto p = std::make_unique<GpuProgram>();
  p->id = gl_.CreateProgram();
  p->features = features;
  gl_.AttachShader(p->id, vs);
  gl_.AttachShader(p->id, fs);
  gl_.LinkProgram(p->id);
  // GL only marks an attached shader for deletion, so the linked program keeps working and the
  // shaders go when it does.
  gl_.DeleteShader(vs);
  gl_.DeleteShader(fs);
  GLint ok = 0;
  gl_.GetProgramiv(p->id, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    gl_.GetProgramInfoLog(p->id, sizeof log, nullptr, log);
    gl_.DeleteProgram(p->id);
    throw std::runtime_error(fmt::format("shader '{}' did not link: {}", shader, log));
  }
  // Stored only after a successful link. After a failure the slot stays empty and the next request
  // builds again.
  slot = std::move(p);
  return *slot;
}

// Interleaves the mesh's separate arrays into one buffer and leaves its vertex array bound for the
// draw that follows. Arrays shorter than the positions are padded per vertex: with 4 positions and
// 2 colours, the last two vertices are white.
void GpuDevice::Upload(const Mesh& mesh, GpuHandle& h) {
  const std::size_t n = mesh.vertexCount();
  std::vector<float>& data = vertexScratch_;  // kept: meshes rebuilt every frame allocate nothing
  data.resize(n * kFloatsPerVertex);
  for (std::size_t i = 0; i < n; ++i) {
    float* v = &data[i * kFloatsPerVertex];
    const glm::vec3 p = mesh.positions[i];
    const glm::vec3 nn = i < mesh.normals.size() ? mesh.normals[i] : glm::vec3(0, 1, 0);
    const glm::vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : glm::vec2(0.0f);
    const glm::vec4 c = i < mesh.colors.size() ? mesh.colors[i] : glm::vec4(1.0f);
    const float values[kFloatsPerVertex] = {p.x, p.y, p.z, nn.x, nn.y, nn.z, uv.x, uv.y, c.x, c.y, c.z, c.w};
    std::memcpy(v, values, sizeof values);
  }
  const bool first = h.vertexArray == 0;
  if (first) {
    gl_.GenVertexArrays(1, &h.vertexArray);
    gl_.GenBuffers(1, &h.vertexBuffer);
    gl_.GenBuffers(1, &h.indexBuffer);
  }
  BindVertexArray(h.vertexArray);
  gl_.BindBuffer(GL_ARRAY_BUFFER, h.vertexBuffer);
  const std::size_t bytes = data.size() * sizeof(float);
  const GLenum usage = first ? GL_STATIC_DRAW : GL_DYNAMIC_DRAW;  // changed once: expect more changes
  // Storage grows but does not shrink: after 4 vertices (192 bytes), 3 vertices (144) overwrite
  // the front of the buffer, while 5 (240) reallocate it. The first upload always allocates, even
  // for zero bytes.
  if (bytes > h.capacity || first) {
    gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data.data(), usage);
    h.capacity = bytes;
  } else {
    gl_.BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), data.data());
  }
  // The vertex array records this binding, so it must be bound by now, or the indices would attach
  // to whichever one was bound before.
  gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, h.indexBuffer);
  const std::size_t indexBytes = mesh.indices.size() * sizeof(std::uint32_t);
  if (indexBytes > h.indexCapacity || first) {
    gl_.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexBytes), mesh.indices.data(), usage);
    h.indexCapacity = indexBytes;
  } else {
    gl_.BufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indexBytes), mesh.indices.data());
  }
  if (first) {
    const GLsizei stride = kFloatsPerVertex * sizeof(float);
    // Attributes 0 to 3 are position, normal, uv and colour, at byte offsets 0, 12, 24 and 32, and
    // shader inputs must use those numbers. The layout is stored in the vertex array, so it is set
    // only once.
    const int sizes[4] = {3, 3, 2, 4};
    std::size_t offset = 0;
    for (GLuint a = 0; a < 4; ++a) {
      gl_.EnableVertexAttribArray(a);
      gl_.VertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
      offset += static_cast<std::size_t>(sizes[a]) * sizeof(float);
    }
  }
  h.version = mesh.version();
}

void GpuDevice::DrawMesh(const Mesh& mesh) {
  // A mesh without indices gets no handle and does not count as a draw call.
  if (mesh.indices.empty()) return;
  if (!mesh.gpu) {
    mesh.gpu = std::make_shared<GpuHandle>();
    // The handle needs the trash list so that its names can be deleted later, in BeginFrame.
    mesh.gpu->trash = trash_;
  }
  GpuHandle& h = *mesh.gpu;
  // Both branches end with the mesh's vertex array bound, which supplies the index buffer to the
  // draw.
  if (h.version != mesh.version()) Upload(mesh, h);
  else BindVertexArray(h.vertexArray);
  gl_.DrawElements(GL_TRIANGLES, static_cast<GLsizei>(mesh.indices.size()), GL_UNSIGNED_INT, nullptr);
  ++drawCalls;
}

void GpuDevice::DrawFullScreen() { DrawMesh(*fullScreen_); }

void GpuDevice::EnsureRenderTarget(const Texture& t) {
  if (!t.gpu) {
    t.gpu = std::make_shared<GpuHandle>();
    t.gpu->trash = trash_;
  }
  GpuHandle& h = *t.gpu;
  // The framebuffer name marks a target as built, so size and depth are fixed by the first call.
  if (h.framebuffer) return;
  gl_.GenTextures(1, &h.texture);
  BindTexture(kUploadUnit, h.texture);
  gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  gl_.GenFramebuffers(1, &h.framebuffer);
  gl_.BindFramebuffer(GL_FRAMEBUFFER, h.framebuffer);
  gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, h.texture, 0);
  if (t.depthBits() > 0) {
    gl_.GenTextures(1, &h.depthTexture);
    BindTexture(kUploadUnit, h.depthTexture);
    // A request of 24 bits gets a 24-bit format and 16 gets 16; with 0 no depth texture is
    // attached at all.
    const GLint format = t.depthBits() > 16 ? GL_DEPTH_COMPONENT24 : GL_DEPTH_COMPONENT16;
    gl_.TexImage2D(GL_TEXTURE_2D, 0, format, t.width(), t.height(), 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, h.depthTexture, 0);
  }
  if (gl_.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    throw std::runtime_error(fmt::format("render target '{}' ({} x {}) is incomplete", t.name, t.width(), t.height()));
}

// Null and empty images give the white texel, so shaders can sample without a special case. Render
// targets have no pixels to upload and return their colour texture.
std::uint32_t GpuDevice::TextureName(const Texture* t) {
  if (!t) return whiteTexture_;
  if (t->isRenderTarget()) {
    EnsureRenderTarget(*t);
    return t->gpu->texture;
  }
  if (t->image().empty()) return whiteTexture_;
  if (!t->gpu) {
    t->gpu = std::make_shared<GpuHandle>();
    t->gpu->trash = trash_;
  }
  GpuHandle& h = *t->gpu;
  if (h.texture && h.version == t->version()) return h.texture;
  if (!h.texture) gl_.GenTextures(1, &h.texture);
  BindTexture(kUploadUnit, h.texture);
  gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // Images keep their top row first and mesh uvs put v = 0 at the bottom: upload rows bottom first.
  Image upright = t->image();
  upright.FlipVertically();
  gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width(), t->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 upright.pixels.data());
  // Filter and wrap are set along with the pixels, so they follow the texture's version.
  const bool point = t->filter == TextureFilter::Point;
  gl_.GenerateMipmap(GL_TEXTURE_2D);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, point ? GL_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
  const GLint wrap = t->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  h.version = t->version();
  return h.texture;
}

// The given size applies only to the screen; a render target uses its own.
void GpuDevice::BindTarget(const Texture* target, int width, int height) {
  if (target) {
    EnsureRenderTarget(*target);
    gl_.BindFramebuffer(GL_FRAMEBUFFER, target->gpu->framebuffer);
    gl_.Viewport(0, 0, target->width(), target->height());
  } else {
    gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
    gl_.Viewport(0, 0, width, height);
  }
}

void GpuDevice::BindShadowTarget(int size) {
  // Clamped before the comparison, so asking for 10000 twice makes one map of 8192 and then reuses
  // it.
  size = std::clamp(size, 16, 8192);
  if (!shadowTexture_ || size != shadowSize_) {
    if (!shadowTexture_) gl_.GenTextures(1, &shadowTexture_);
    shadowSize_ = size;
    BindTexture(kUploadUnit, shadowTexture_);
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Sampling returns the result of a depth comparison instead of the depth: it passes where the
    // reference is less than or equal to the stored value.
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    // Done once: a resize gives the same texture name new storage, so the attachment still holds.
    if (!shadowFramebuffer_) {
      gl_.GenFramebuffers(1, &shadowFramebuffer_);
      gl_.BindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
      gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
      // With no colour attachment, drawing and reading colour must be turned off, or a 3.3
      // framebuffer is incomplete. The setting belongs to the framebuffer and persists.
      gl_.DrawBuffer(GL_NONE);
      gl_.ReadBuffer(GL_NONE);
    }
  }
  gl_.BindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
  if (gl_.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    throw std::runtime_error("the shadow map framebuffer is incomplete");
  gl_.Viewport(0, 0, shadowSize_, shadowSize_);
}

// A change of size destroys the old target, so a reference from an earlier call must not be kept.
Texture& GpuDevice::PostTarget(int width, int height) {
  if (!postTarget_ || postTarget_->width() != width || postTarget_->height() != height)
    postTarget_ = Texture::RenderTarget(width, height, 24, "post");
  return *postTarget_;
}

const std::vector<std::uint8_t>& GpuDevice::ReadPixels(int width, int height) {
  // Four bytes per pixel, so 640 x 480 takes 1228800. Negative sizes count as zero and skip the GL
  // read. The factors are widened before multiplying so that large sizes do not overflow an int.
  readBack_.resize(static_cast<std::size_t>(std::max(width, 0)) * static_cast<std::size_t>(std::max(height, 0)) * 4);
  gl_.PixelStorei(GL_PACK_ALIGNMENT, 1);
  if (!readBack_.empty()) gl_.ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, readBack_.data());
  return readBack_;
}

// ---- state cache ---------------------------------------------------------------------------------

void GpuDevice::ForgetState() {
  // The value -1 stands for unknown. Names are unsigned 32-bit values held in 64 bits, so none can
  // equal it and the next bind always reaches GL.
  state_ = State{};
  state_.textures.fill(-1);
}

void GpuDevice::UseProgram(const GpuProgram& program) {
  if (state_.program == program.id) return;
  state_.program = program.id;
  gl_.UseProgram(program.id);
}

void GpuDevice::BindVertexArray(std::uint32_t name) {
  if (state_.vertexArray == name) return;
  state_.vertexArray = name;
  gl_.BindVertexArray(name);
}

void GpuDevice::ActiveUnit(int unit) {
  if (state_.activeUnit == unit) return;
  state_.activeUnit = unit;
  gl_.ActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(unit));
}

void GpuDevice::BindTexture(int unit, std::uint32_t name) {
  // Units outside the cached range are bound every time, without touching the array.
  const bool cached = unit >= 0 && unit < kUnits;
  if (cached && state_.textures[static_cast<std::size_t>(unit)] == name) return;
  ActiveUnit(unit);
  gl_.BindTexture(GL_TEXTURE_2D, name);
  if (cached) state_.textures[static_cast<std::size_t>(unit)] = name;
}

void GpuDevice::SetCullBack(bool on) {
  // Compared as int because the state has three values: off, on and unknown.
  if (state_.cull == static_cast<int>(on)) return;
  state_.cull = on;
  on ? gl_.Enable(GL_CULL_FACE) : gl_.Disable(GL_CULL_FACE);
}

void GpuDevice::SetBlend(bool on) {
  if (state_.blend == static_cast<int>(on)) return;
  state_.blend = on;
  on ? gl_.Enable(GL_BLEND) : gl_.Disable(GL_BLEND);
}

void GpuDevice::SetBlendFunc(std::uint32_t src, std::uint32_t dst) {
  // One GL call sets both factors, so a change in either sends the pair.
  if (state_.blendSrc == src && state_.blendDst == dst) return;
  state_.blendSrc = src;
  state_.blendDst = dst;
  gl_.BlendFunc(src, dst);
}

void GpuDevice::SetDepthMask(bool on) {
  if (state_.depthMask == static_cast<int>(on)) return;
  state_.depthMask = on;
  gl_.DepthMask(on ? GL_TRUE : GL_FALSE);
}

}  // namespace Engine::Render

namespace Engine::Render {

// Deletes here because GpuDevice is a complete type in this place, which its destructor needs.
void GpuDeviceDeleter::operator()(GpuDevice* device) const { delete device; }

GpuDevicePtr MakeGpuDevice(GlProcLoader loader) { return GpuDevicePtr(new GpuDevice(loader)); }

std::string DescribeGpuDevice(const GpuDevice& device) { return device.description(); }

}  // namespace Engine::Render
