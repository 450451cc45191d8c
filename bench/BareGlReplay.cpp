/*
 * Captures one frame from the engine's renderer and draws it again with direct GL calls, as a
 * baseline to compare with. The constructor does the expensive work: it collects the visible items
 * and shadow casters, uploads meshes and textures, sorts the draws, links three programs and sets
 * the uniforms that stay fixed. Draw then resends the changing meshes, fills the shadow map and
 * passes the opaque and transparent lists to DrawList, and ReadBack fetches the picture. Frame
 * content that the replay cannot reproduce raises an exception during construction. The GL context
 * must be current for each of these calls and for the destructor.
 */
#include "bench/BareGlReplay.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include <fmt/format.h>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawItem.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderSources.h"
#include "engine/render/Texture.h"

namespace Bench {

using namespace Engine::Render;

namespace {

constexpr int kFloatsPerVertex = 12;  // position 3, normal 3, uv 2, colour 4: the renderer's layout

// The lit shader's maths for a frame with a shadow-casting sun, fog and no point lights: the same
// expressions in the same order, so the pictures agree.
constexpr const char* kLitFragment = R"(#version 330 core
uniform vec3 uCameraPosition;
uniform vec4 fogOffset;
uniform vec4 fogDistances;
uniform vec4 startColor;
uniform vec4 endColor;
float Ramp(float d, float s, float r) { return r > 1e-4 ? clamp((d - s) / r, 0.0, 1.0) : step(s, d); }
vec3 ApplyFog(vec3 c, vec3 world) {
  float d = length(world.xz - (uCameraPosition.xz + fogOffset.xy));
  vec3 fogColor = mix(startColor.rgb, endColor.rgb, Ramp(d, fogDistances.x, fogDistances.y));
  return mix(c, fogColor, Ramp(d, fogDistances.z, fogDistances.w));
}
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec4 vShadow;
uniform vec4 _BaseColor;
uniform vec4 _FinalColor;
uniform sampler2D _BaseMap;
uniform sampler2DShadow uShadowMap;
uniform float uReceiveShadows;
uniform float uShadowStrength;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbientSky;
uniform vec3 uAmbientEquator;
uniform vec3 uAmbientGround;
out vec4 fragColor;
float Shadow(vec3 n) {
  if (uReceiveShadows < 0.5) return 1.0;
  vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
  if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
  float bias = 0.0015 + 0.002 * (1.0 - max(dot(n, -uLightDirection), 0.0));
  vec2 texel = 1.0 / vec2(textureSize(uShadowMap, 0));
  float lit = 0.0;
  for (int x = -1; x <= 1; x += 2)
    for (int y = -1; y <= 1; y += 2)
      lit += texture(uShadowMap, vec3(p.xy + vec2(x, y) * texel * 0.75, p.z - bias));
  return mix(1.0, lit * 0.25, uShadowStrength);
}
void main() {
  vec4 base = _BaseColor * texture(_BaseMap, vUv) * vColor;
  vec3 n = normalize(vNormal);
  vec3 ambient = n.y >= 0.0 ? mix(uAmbientEquator, uAmbientSky, n.y) : mix(uAmbientEquator, uAmbientGround, -n.y);
  float lambert = max(dot(n, -uLightDirection), 0.0);
  vec3 light = ambient + uLightColor * lambert * Shadow(n);
  vec3 color = base.rgb * light;
  color = mix(color, _FinalColor.rgb, clamp(_FinalColor.a, 0.0, 1.0));
  fragColor = vec4(ApplyFog(color, vWorld), base.a);
}
)";

// Turns an unknown shader name into an exception, so callers can use the returned reference
// without a null check.
const ShaderSource& Source(const char* name) {
  const ShaderSource* s = FindShaderSource(name);
  if (!s) throw std::runtime_error(fmt::format("bare replay: no shader source '{}'", name));
  return *s;
}

// Packs the mesh's separate arrays into one buffer. An attribute array that is missing or too
// short is filled per vertex with an upward normal, zero uv or white, and white leaves the
// shader's colour product unchanged.
std::vector<float> Interleave(const Mesh& mesh) {
  std::vector<float> data(mesh.vertexCount() * kFloatsPerVertex);
  for (std::size_t i = 0; i < mesh.vertexCount(); ++i) {
    const glm::vec3 p = mesh.positions[i];
    const glm::vec3 n = i < mesh.normals.size() ? mesh.normals[i] : glm::vec3(0, 1, 0);
    const glm::vec2 uv = i < mesh.uvs.size() ? mesh.uvs[i] : glm::vec2(0.0f);
    const glm::vec4 c = i < mesh.colors.size() ? mesh.colors[i] : glm::vec4(1.0f);
    const float v[kFloatsPerVertex] = {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y, c.x, c.y, c.z, c.w};
    std::memcpy(&data[i * kFloatsPerVertex], v, sizeof v);
  }
  return data;
}

}  // namespace

// Returns a compiled shader name or throws with the driver's log, cut to fit the buffer. No length
// is passed to GL, so the text is read up to its terminating zero.
GLuint BareGlReplay::Compile(GLenum kind, const std::string& source) {
  const GLuint s = gl_.CreateShader(kind);
  const char* text = source.c_str();
  gl_.ShaderSource(s, 1, &text, nullptr);
  gl_.CompileShader(s);
  GLint ok = 0;
  gl_.GetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    gl_.GetShaderInfoLog(s, sizeof log, nullptr, log);
    throw std::runtime_error(fmt::format("bare replay: a shader does not compile: {}", log));
  }
  return s;
}

GLuint BareGlReplay::Link(const std::string& vertex, const std::string& fragment) {
  const GLuint vs = Compile(GL_VERTEX_SHADER, vertex), fs = Compile(GL_FRAGMENT_SHADER, fragment);
  const GLuint p = gl_.CreateProgram();
  gl_.AttachShader(p, vs);
  gl_.AttachShader(p, fs);
  gl_.LinkProgram(p);
  // Deleting an attached shader only marks it. GL frees it when the program that holds it is
  // deleted, so the destructor needs to delete programs only.
  gl_.DeleteShader(vs);
  gl_.DeleteShader(fs);
  GLint ok = 0;
  gl_.GetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) throw std::runtime_error("bare replay: a program does not link");
  return p;
}

// Uploads a mesh on first sight and returns its index in meshes_; later calls with the same key
// find it by a linear search. Draws keep the index and not a pointer, because meshes_ can move its
// elements as it grows.
std::size_t BareGlReplay::MeshIndex(const void* key, const void* source) {
  for (std::size_t i = 0; i < meshKeys_.size(); ++i)
    if (meshKeys_[i] == key) return i;
  const Mesh& mesh = *static_cast<const Mesh*>(source);
  GpuMesh m;
  m.vertices = Interleave(mesh);
  m.indexCount = static_cast<GLsizei>(mesh.indices.size());
  gl_.GenVertexArrays(1, &m.vao);
  gl_.GenBuffers(1, &m.vbo);
  gl_.GenBuffers(1, &m.ibo);
  gl_.BindVertexArray(m.vao);
  gl_.BindBuffer(GL_ARRAY_BUFFER, m.vbo);
  gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.vertices.size() * sizeof(float)), m.vertices.data(),
                 GL_STATIC_DRAW);
  // The vertex array records the element buffer binding, so it must be bound before this line.
  // Drawing later needs only the vertex array.
  gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
  gl_.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(std::uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
  // These sizes add up to kFloatsPerVertex and follow the order Interleave writes. The byte
  // offsets come out as 0, 12, 24 and 32 with a stride of 48, and the indexes 0 to 3 must match
  // the attribute locations in the vertex shaders.
  const int sizes[4] = {3, 3, 2, 4};
  std::size_t offset = 0;
  for (GLuint a = 0; a < 4; ++a) {
    gl_.EnableVertexAttribArray(a);
    gl_.VertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, kFloatsPerVertex * sizeof(float),
                            reinterpret_cast<const void*>(offset));
    offset += static_cast<std::size_t>(sizes[a]) * sizeof(float);
  }
  // Unbinding keeps a later element buffer binding from replacing the one stored in this vertex
  // array.
  gl_.BindVertexArray(0);
  meshes_.push_back(std::move(m));
  meshKeys_.push_back(key);
  return meshes_.size() - 1;
}

// Takes a snapshot of the frame. Draw works from the copies and GL objects made here, and
// materials are afterwards compared by address only, so later changes to the scene do not reach
// the replay.
BareGlReplay::BareGlReplay(BareGl::ProcLoader loader, Renderer& renderer, Camera& camera) {
  if (const char* missing = gl_.Load(loader)) throw std::runtime_error(fmt::format("bare replay: no {}", missing));
  // The lit fragment shader above has terms for the sun and ambient light alone, so a frame with a
  // point light is refused instead of being drawn differently.
  for (const Light* l : renderer.lights())
    if (l->type == LightType::Point) throw std::runtime_error("bare replay: point lights are not replayed");
  const Light* sun = renderer.sun();
  if (!sun) throw std::runtime_error("bare replay: the frame has no sun");

  width_ = renderer.screenWidth();
  height_ = renderer.screenHeight();
  // The screen size goes in before the matrix is read, so that a projection depending on the
  // aspect ratio fits the viewport used in Draw.
  camera.SetScreenSize(width_, height_);
  clear_ = camera.backgroundColor.ToVec4();
  viewProj_ = camera.ViewProjectionMatrix();
  // The result says whether the frame has a shadow view. When it is false, no casters are
  // collected, Draw skips the shadow pass and no draw receives shadows.
  shadows_ = renderer.ShadowViewProjection(camera, lightViewProj_);

  // The frame's draws; collecting twice shows which meshes their renderers rebuild every frame.
  std::vector<DrawItem> items, casters, again;
  renderer.CollectVisible(camera, items);
  if (shadows_) renderer.CollectShadowCasters(camera, lightViewProj_, casters);
  // Versions are noted between the two collections. A mesh noted at version 7 that stands at 8
  // after the second one was rebuilt merely by being collected, and is marked dynamic further
  // down.
  std::vector<std::pair<const Mesh*, std::uint64_t>> versions;
  for (const auto* list : {&items, &casters})
    for (const DrawItem& d : *list) versions.emplace_back(d.mesh, d.mesh->version());
  renderer.CollectVisible(camera, again);
  if (shadows_) renderer.CollectShadowCasters(camera, lightViewProj_, again);

  // One white texel stands in for a missing texture, so the shader's multiplication by the texture
  // has no effect.
  const std::uint8_t whiteTexel[4] = {255, 255, 255, 255};
  gl_.GenTextures(1, &white_);
  gl_.BindTexture(GL_TEXTURE_2D, white_);
  gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, whiteTexel);
  // GL's default minifying filter expects mipmaps, and without them this texture would count as
  // incomplete. Nearest filtering needs just the one level.
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  // Runs parallel to textures_: the position of a texture here is the position of its GL name
  // there, so a texture shared by several draws is uploaded once.
  std::vector<const Texture*> uploaded;
  auto textureName = [&](const Texture* t) -> GLuint {
    if (!t || t->image().empty()) return white_;
    if (t->isRenderTarget()) throw std::runtime_error("bare replay: render-target textures are not replayed");
    const auto at = std::find(uploaded.begin(), uploaded.end(), t);
    if (at != uploaded.end()) return textures_[static_cast<std::size_t>(at - uploaded.begin())];
    GLuint name = 0;
    gl_.GenTextures(1, &name);
    gl_.BindTexture(GL_TEXTURE_2D, name);
    gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // GL takes the first row of the data as the bottom of the texture, so the rows are flipped in
    // a local Image before the upload.
    Image upright = t->image();
    upright.FlipVertically();
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width(), t->height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   upright.pixels.data());
    const bool point = t->filter == TextureFilter::Point;
    gl_.GenerateMipmap(GL_TEXTURE_2D);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, point ? GL_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
    const GLint wrap = t->repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    uploaded.push_back(t);
    textures_.push_back(name);
    return name;
  };

  for (const DrawItem& d : items) {
    const Material& m = *d.material;
    Draw_ draw;
    // Particles and Sprite materials share one program. Any other shader name stops the replay,
    // since a substitute would make the comparison meaningless.
    if (m.shader == "Lit") draw.program = Program::Lit;
    else if (m.shader == "Particles" || m.shader == "Sprite") draw.program = Program::Particles;
    else throw std::runtime_error(fmt::format("bare replay: shader '{}' is not replayed", m.shader));
    // Both the material and the optional per-draw block are checked. A value outside these three
    // names could change the engine's picture without the replay knowing.
    for (const PropertySet* set : {static_cast<const PropertySet*>(&m), static_cast<const PropertySet*>(d.block)}) {
      if (!set) continue;
      for (const auto& [name, p] : set->values())
        if (name != "_BaseColor" && name != "_FinalColor" && name != "_BaseMap")
          throw std::runtime_error(fmt::format("bare replay: material value '{}' is not replayed", name));
    }
    // Looks a value up in the draw's block first, then in the material, and uses the fallback when
    // neither has it.
    auto value = [&](const char* name, glm::vec4 fallback) {
      if (d.block && d.block->Has(name)) return d.block->GetVector(name);
      return m.GetVector(name, fallback);
    };
    draw.mesh = MeshIndex(d.mesh, d.mesh);
    draw.model = d.model;
    draw.baseColor = value("_BaseColor", glm::vec4(1.0f));
    // The fallback has alpha 0, which is the mixing weight in the lit shader, so a draw without
    // this value keeps its lit colour.
    draw.finalColor = value("_FinalColor", glm::vec4(1, 1, 1, 0));
    // The block's texture wins if it has one; otherwise the material's is used, and if that is
    // null too the draw gets the white texel.
    draw.texture = textureName(d.block && d.block->GetTexture("_BaseMap") ? d.block->GetTexture("_BaseMap")
                                                                           : m.GetTexture("_BaseMap"));
    draw.cullBack = m.cullBack;
    draw.additive = m.additive;
    draw.receiveShadows = d.receiveShadows && shadows_;
    draw.material = &m;
    (m.transparent() ? transparent_ : opaque_).push_back(draw);
  }
  // Opaque draws grouped by program and material; transparent ones back to front, as the renderer
  // orders them (queue, sorting order, distance).
  std::stable_sort(opaque_.begin(), opaque_.end(), [](const Draw_& a, const Draw_& b) {
    // Addresses are compared only to bring equal materials together. The order between different
    // materials carries no meaning, and the depth test lets opaque draws come in any order.
    return a.program != b.program ? a.program < b.program : a.material < b.material;
  });
  // Holds the transparent items in the same order as transparent_, because both pick from items
  // with the same test. An index into one is therefore valid for the other, and the two tests must
  // stay alike.
  std::vector<const DrawItem*> sorted;
  for (const DrawItem& d : items)
    if (d.material->transparent()) sorted.push_back(&d);
  std::vector<std::size_t> order(sorted.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  // Indexes are sorted because the sorting order and distance are in the DrawItem and not in
  // Draw_. With equal queue and sorting order, a draw at distance 9 comes before one at 4; full
  // ties keep the collected order.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t ia, std::size_t ib) {
    const DrawItem* a = sorted[ia];
    const DrawItem* b = sorted[ib];
    if (a->material->renderQueue != b->material->renderQueue) return a->material->renderQueue < b->material->renderQueue;
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return a->sortDistance > b->sortDistance;
  });
  std::vector<Draw_> backToFront;
  for (std::size_t i : order) backToFront.push_back(transparent_[i]);
  transparent_ = std::move(backToFront);

  // This can add meshes that cast a shadow without being visible themselves, so it has to run
  // before the loop that looks for dynamic meshes. casters_ and casterMeshes_ are filled in step
  // and share their indexes.
  for (const DrawItem& d : casters) {
    if (!d.castShadows || d.material->transparent()) continue;
    casters_.push_back(d.model);
    casterMeshes_.push_back(MeshIndex(d.mesh, d.mesh));
  }
  for (std::size_t i = 0; i < meshKeys_.size(); ++i) {
    const Mesh* mesh = static_cast<const Mesh*>(meshKeys_[i]);
    // A mesh drawn several times has several entries here; one differing version is enough to mark
    // it.
    for (const auto& [m, v] : versions)
      if (m == mesh && v != mesh->version()) meshes_[i].dynamic = true;
    GpuMesh& m = meshes_[i];
    if (!m.dynamic) continue;
    // What the renderer draws now, sent again every frame.
    m.vertices = Interleave(*mesh);
    // The indices are kept in memory as well, for Draw to send again. A mesh that is not dynamic
    // keeps only its vertices and the count.
    m.indices = mesh->indices;
    m.indexCount = static_cast<GLsizei>(m.indices.size());
    gl_.BindVertexArray(m.vao);
    gl_.BindBuffer(GL_ARRAY_BUFFER, m.vbo);
    // This allocates the buffers at the size of the data just captured. Draw overwrites them in
    // place with the same arrays, so the sizes must not change after this point.
    gl_.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.vertices.size() * sizeof(float)), m.vertices.data(),
                   GL_DYNAMIC_DRAW);
    gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    gl_.BufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.indices.size() * sizeof(std::uint32_t)),
                   m.indices.data(), GL_DYNAMIC_DRAW);
    gl_.BindVertexArray(0);
  }

  // Programs: the renderer's vertex shaders, the frame's lighting, values that never change set once.
  const std::string meshVertex = ShaderVariantText(Source("Lit").vertex, ShaderFeature::Shadows);
  // The engine's vertex shader is joined to the fragment shader above, so the names and types of
  // its outputs must match the inputs declared there, vShadow included.
  lit_.id = Link(meshVertex, kLitFragment);
  particles_.id = Link(ShaderVariantText(Source("Particles").vertex, ShaderFeature::None),
                       std::string(Source("Particles").fragment));
  shadow_.id = Link(std::string(Source("Hidden/Shadow").vertex), std::string(Source("Hidden/Shadow").fragment));
  // A uniform that a program lacks gets location -1. DrawList tests for that on the uniforms that
  // not every program has.
  for (Uniforms* u : {&lit_, &particles_, &shadow_}) {
    u->model = gl_.GetUniformLocation(u->id, "uModel");
    u->viewProj = gl_.GetUniformLocation(u->id, "uViewProj");
    u->lightViewProj = gl_.GetUniformLocation(u->id, "uLightViewProj");
    u->baseColor = gl_.GetUniformLocation(u->id, "_BaseColor");
    u->finalColor = gl_.GetUniformLocation(u->id, "_FinalColor");
    u->receiveShadows = gl_.GetUniformLocation(u->id, "uReceiveShadows");
  }
  const glm::vec3 eye = camera.transform().position();
  const glm::vec3 lightDir = glm::normalize(sun->transform().forward());
  // Intensity is multiplied in once here, so the shader needs a single light colour. The direction
  // is the way the light travels, and the shader negates it for the lambert term.
  const glm::vec3 lightColor = glm::vec3(sun->color.ToVec4()) * sun->intensity;
  const Engine::Render::Shading::FogValues fog = renderer.fogValues();
  // Uniform calls write to the program in use, so each program must be bound before its values are
  // set. They stay with the program, which is why Draw does not repeat them.
  gl_.UseProgram(lit_.id);
  auto loc = [&](const char* name) { return gl_.GetUniformLocation(lit_.id, name); };
  gl_.Uniform3f(loc("uCameraPosition"), eye.x, eye.y, eye.z);
  gl_.Uniform3f(loc("uLightDirection"), lightDir.x, lightDir.y, lightDir.z);
  gl_.Uniform3f(loc("uLightColor"), lightColor.x, lightColor.y, lightColor.z);
  gl_.Uniform3f(loc("uAmbientSky"), renderer.ambient.sky.x, renderer.ambient.sky.y, renderer.ambient.sky.z);
  gl_.Uniform3f(loc("uAmbientEquator"), renderer.ambient.equator.x, renderer.ambient.equator.y, renderer.ambient.equator.z);
  gl_.Uniform3f(loc("uAmbientGround"), renderer.ambient.ground.x, renderer.ambient.ground.y, renderer.ambient.ground.z);
  gl_.Uniform1f(loc("uShadowStrength"), sun->shadowStrength);
  gl_.Uniform4fv(loc("fogOffset"), 1, glm::value_ptr(fog.offset));
  gl_.Uniform4fv(loc("fogDistances"), 1, glm::value_ptr(fog.distances));
  gl_.Uniform4fv(loc("startColor"), 1, glm::value_ptr(fog.startColor));
  gl_.Uniform4fv(loc("endColor"), 1, glm::value_ptr(fog.endColor));
  // Texture unit 0 is for the base map and unit 1 for the shadow map; Draw binds its textures to
  // match.
  gl_.Uniform1i(loc("_BaseMap"), 0);
  gl_.Uniform1i(loc("uShadowMap"), 1);
  gl_.UseProgram(particles_.id);
  gl_.Uniform1i(gl_.GetUniformLocation(particles_.id, "_BaseMap"), 0);

  // The depth texture is made even when the frame has no shadows, since the lit shader declares
  // the sampler and Draw binds the texture either way.
  gl_.GenTextures(1, &shadowTexture_);
  gl_.BindTexture(GL_TEXTURE_2D, shadowTexture_);
  gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize_, shadowSize_, 0, GL_DEPTH_COMPONENT, GL_FLOAT,
                 nullptr);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // With comparison on, a lookup returns how much of the sample is lit instead of a depth. A
  // reference depth no greater than the stored one counts as lit, and linear filtering blends
  // neighbouring results.
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
  gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
  gl_.GenFramebuffers(1, &shadowFramebuffer_);
  gl_.BindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
  gl_.FramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture_, 0);
  // The framebuffer has depth only. Without these two lines GL would expect a colour attachment
  // and could report it incomplete.
  gl_.DrawBuffer(GL_NONE);
  gl_.ReadBuffer(GL_NONE);
  if (gl_.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    throw std::runtime_error("bare replay: the shadow framebuffer is incomplete");
  gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
  // Four bytes per pixel, so 540 by 960 needs 2,073,600. The cast comes first so that the product
  // is computed in size_t.
  pixels_.resize(static_cast<std::size_t>(width_) * height_ * 4);
}

BareGlReplay::~BareGlReplay() {
  for (GpuMesh& m : meshes_) {
    gl_.DeleteBuffers(1, &m.vbo);
    gl_.DeleteBuffers(1, &m.ibo);
    gl_.DeleteVertexArrays(1, &m.vao);
  }
  if (!textures_.empty()) gl_.DeleteTextures(static_cast<GLsizei>(textures_.size()), textures_.data());
  // The white texel is not in textures_, so it is deleted on its own.
  gl_.DeleteTextures(1, &white_);
  gl_.DeleteTextures(1, &shadowTexture_);
  gl_.DeleteFramebuffers(1, &shadowFramebuffer_);
  for (const Uniforms* u : {&lit_, &particles_, &shadow_}) gl_.DeleteProgram(u->id);
}

// Draws a list in the given order and skips a state call when the cached value already matches.
// Draw must have set blending, depth writes and the active texture unit beforehand.
void BareGlReplay::DrawList(const std::vector<Draw_>& draws, bool transparent) {
  // Nothing is known about the state at the start of a list: the engine shares the context.
  const Uniforms* program = nullptr;
  // The starting values, null, ~0u and -1, are meant to match no real state, so the first draw
  // sets what it needs.
  const void* material = nullptr;
  GLuint texture = ~0u;
  int cull = -1, additive = -1, receive = -1;
  for (const Draw_& d : draws) {
    const Uniforms* u = d.program == Program::Lit ? &lit_ : &particles_;
    if (u != program) {
      program = u;
      // Uniform values belong to a program, so what was cached for the previous one is forgotten.
      // Texture, culling and blend settings belong to the context and stay valid across the
      // switch.
      material = nullptr;
      receive = -1;
      gl_.UseProgram(u->id);
      gl_.UniformMatrix4fv(u->viewProj, 1, GL_FALSE, glm::value_ptr(viewProj_));
      if (u->lightViewProj >= 0) gl_.UniformMatrix4fv(u->lightViewProj, 1, GL_FALSE, glm::value_ptr(lightViewProj_));
    }
    if (d.material != material) {
      material = d.material;
      gl_.Uniform4fv(u->baseColor, 1, glm::value_ptr(d.baseColor));
      if (u->finalColor >= 0) gl_.Uniform4fv(u->finalColor, 1, glm::value_ptr(d.finalColor));
    }
    if (u->receiveShadows >= 0 && receive != static_cast<int>(d.receiveShadows)) {
      receive = d.receiveShadows;
      gl_.Uniform1f(u->receiveShadows, d.receiveShadows ? 1.0f : 0.0f);
    }
    if (d.texture != texture) {
      texture = d.texture;
      gl_.BindTexture(GL_TEXTURE_2D, d.texture);
    }
    if (cull != static_cast<int>(d.cullBack)) {
      cull = d.cullBack;
      d.cullBack ? gl_.Enable(GL_CULL_FACE) : gl_.Disable(GL_CULL_FACE);
    }
    if (transparent && additive != static_cast<int>(d.additive)) {
      additive = d.additive;
      // Both modes scale the source by its alpha; additive keeps the whole background. For source
      // 0.8, alpha 0.5 and background 0.4, additive gives 0.8 and ordinary blending 0.6.
      gl_.BlendFunc(GL_SRC_ALPHA, d.additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
    }
    gl_.UniformMatrix4fv(u->model, 1, GL_FALSE, glm::value_ptr(d.model));
    const GpuMesh& m = meshes_[d.mesh];
    gl_.BindVertexArray(m.vao);
    gl_.DrawElements(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr);
    ++drawCalls_;
  }
}

// Draws the captured frame and leaves the picture in the default framebuffer. drawCalls_ restarts
// at zero and counts shadow draws as well as visible ones.
void BareGlReplay::Draw() {
  drawCalls_ = 0;
  // Meshes their renderers rebuild every frame are sent again.
  for (GpuMesh& m : meshes_) {
    if (!m.dynamic) continue;
    // The mesh's own vertex array is bound first, because binding the element buffer would
    // otherwise alter whichever array was left bound.
    gl_.BindVertexArray(m.vao);
    gl_.BindBuffer(GL_ARRAY_BUFFER, m.vbo);
    gl_.BufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(m.vertices.size() * sizeof(float)), m.vertices.data());
    gl_.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    gl_.BufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(m.indices.size() * sizeof(std::uint32_t)),
                      m.indices.data());
  }
  if (shadows_) {
    gl_.BindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer_);
    gl_.Viewport(0, 0, shadowSize_, shadowSize_);
    // Clearing obeys the depth mask, so writes must be on before the clear or the old shadow map
    // would remain.
    gl_.DepthMask(GL_TRUE);
    gl_.Clear(GL_DEPTH_BUFFER_BIT);
    gl_.Enable(GL_DEPTH_TEST);
    // With culling off, both sides of a triangle cast a shadow, whatever its winding.
    gl_.Disable(GL_CULL_FACE);
    gl_.Disable(GL_BLEND);
    gl_.Enable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depths slightly away from the light, more on steep slopes. Together with
    // the bias in the lit shader this keeps surfaces from shadowing themselves.
    gl_.PolygonOffset(1.5f, 2.0f);
    gl_.UseProgram(shadow_.id);
    gl_.UniformMatrix4fv(shadow_.viewProj, 1, GL_FALSE, glm::value_ptr(lightViewProj_));
    for (std::size_t i = 0; i < casters_.size(); ++i) {
      gl_.UniformMatrix4fv(shadow_.model, 1, GL_FALSE, glm::value_ptr(casters_[i]));
      const GpuMesh& m = meshes_[casterMeshes_[i]];
      gl_.BindVertexArray(m.vao);
      gl_.DrawElements(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr);
      ++drawCalls_;
    }
    // Switched off again so that the offset does not shift the depths of the visible pass.
    gl_.Disable(GL_POLYGON_OFFSET_FILL);
  }
  gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
  gl_.Viewport(0, 0, width_, height_);
  gl_.DepthMask(GL_TRUE);
  gl_.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  gl_.ClearColor(clear_.x, clear_.y, clear_.z, clear_.w);
  gl_.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // Clockwise triangles count as front faces here, the reverse of GL's default. With the default,
  // culling would remove the visible sides.
  gl_.FrontFace(GL_CW);
  gl_.Enable(GL_DEPTH_TEST);
  gl_.DepthFunc(GL_LEQUAL);
  gl_.ActiveTexture(GL_TEXTURE1);
  gl_.BindTexture(GL_TEXTURE_2D, shadowTexture_);
  // Unit 0 must be active again before DrawList runs, because it binds base maps to the active
  // unit and would otherwise replace the shadow map.
  gl_.ActiveTexture(GL_TEXTURE0);
  gl_.Disable(GL_BLEND);
  DrawList(opaque_, false);
  gl_.Enable(GL_BLEND);
  // Transparent draws are still tested against opaque depth but write none, so they do not hide
  // one another and their back to front order decides the result.
  gl_.DepthMask(GL_FALSE);
  DrawList(transparent_, true);
  gl_.DepthMask(GL_TRUE);
  gl_.Disable(GL_BLEND);
  // Leaves no replay mesh bound, so a later element buffer binding elsewhere in the shared context
  // cannot change one.
  gl_.BindVertexArray(0);
}

// Returns the picture as RGBA bytes, bottom row first, after waiting for the drawing to finish.
// Call it before the buffers are swapped, since the back buffer is undefined afterwards. The
// reference is to a member that the next call overwrites.
const std::vector<std::uint8_t>& BareGlReplay::ReadBack() {
  gl_.BindFramebuffer(GL_FRAMEBUFFER, 0);
  gl_.PixelStorei(GL_PACK_ALIGNMENT, 1);
  gl_.ReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
  return pixels_;
}

}  // namespace Bench
