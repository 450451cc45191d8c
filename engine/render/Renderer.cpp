/*
 * Turns the world's live cameras, lights and renderers into draw calls, one camera after another.
 * Component events keep three lists in instance id order; a frame walks the cameras by depth,
 * culls the renderers into draw items, fills a shadow map if a light asks for one, then draws
 * opaque and transparent items and last a post effect. Camera and overlay items both end in
 * Submit, which sets program, material and item values. The work vectors are members refilled for
 * each camera, so pointers into them hold only until the next one. Without a device, drawing does
 * nothing and reading pixels gives empty results.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/detail/GpuDevice.h"
#include "engine/render/Light.h"
#include "engine/render/Mesh.h"
#include "engine/render/PostEffect.h"
#include "engine/render/RendererBase.h"
#include "engine/render/ShaderSources.h"
#include "engine/render/Texture.h"

namespace Engine::Render {

namespace {

// Binary search keeps the list in ascending id order, so the result does not depend on when
// components were enabled. With ids 3, 7, 9 an item of id 5 goes in before 7. An item already
// present is found at its own place and not added twice.
template <class T>
void InsertById(std::vector<T*>& list, T* item) {
  auto at = std::lower_bound(list.begin(), list.end(), item,
                             [](const T* a, const T* b) { return a->GetInstanceId() < b->GetInstanceId(); });
  if (at == list.end() || *at != item) list.insert(at, item);
}

// Compares addresses only and keeps the order of what remains, so the list stays sorted for
// InsertById. An item that is not in the list changes nothing.
template <class T>
void Erase(std::vector<T*>& list, const Component* item) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

// Planes of the view volume (Gribb & Hartmann), normals pointing inwards.
struct Frustum {
  // Each plane is (normal, offset), and a point p is inside when dot(normal, p) + offset >= 0. The
  // planes are not normalised: the sign is meaningful, the size is not a distance.
  glm::vec4 planes[6];
  explicit Frustum(const glm::mat4& m) {
    // glm stores columns, so after the transpose t[i] is row i of the matrix. The clip test -w <=
    // x <= w then becomes row 3 plus or minus row 0, and likewise for y and z.
    const glm::mat4 t = glm::transpose(m);
    planes[0] = t[3] + t[0];
    planes[1] = t[3] - t[0];
    planes[2] = t[3] + t[1];
    planes[3] = t[3] - t[1];
    planes[4] = t[3] + t[2];
    planes[5] = t[3] - t[2];
  }
  // Tests only the box corner that lies farthest along each normal: if that one is outside, the
  // whole box is. For normal (1, 0, 0) and offset 5, a box from x = -9 to -6 gives -6 + 5 = -1 and
  // is rejected. A box just outside an edge of the volume can still pass, which costs a draw but
  // loses nothing visible.
  bool Intersects(const Bounds& b) const {
    for (const auto& p : planes) {
      const glm::vec3 n(p);
      const glm::vec3 far(n.x >= 0 ? b.max.x : b.min.x, n.y >= 0 ? b.max.y : b.min.y, n.z >= 0 ? b.max.z : b.min.z);
      if (glm::dot(n, far) + p.w < 0.0f) return false;
    }
    return true;
  }
};

// A negative location means the program does not use that uniform. Textures fall through both
// branches, because they need a texture unit that the caller has to hand out.
void SetValue(const Gl& gl, GpuProgram& program, int location, const MaterialProperty& p) {
  if (location < 0) return;
  if (p.kind == MaterialProperty::Kind::Float) program.SetFloat(gl, location, p.value.x);
  else if (p.kind == MaterialProperty::Kind::Vector) program.SetVec4(gl, location, p.value);
}

bool Has(const MaterialPropertyBlock* block, std::string_view name) { return block && block->Has(name); }

}  // namespace

Renderer::Renderer(World& world) : world_(world) {
  // Pick up what already exists (a renderer added after the scene was built).
  for (Object* root : world.RootObjects())
    root->ForEachComponentBelow(
        false,
        [](Component* c, void* self) {
          // Only live components are taken, so the lists start as if the change events had been
          // heard from the beginning. Those enabled later arrive through OnComponentLiveChanged.
          if (c->IsActiveAndEnabled()) static_cast<Renderer*>(self)->Track(*c, true);
        },
        this);
  globals_.SetFloat("_HoleRadius", 1.0f);
  // The fog defaults go into the globals under the names the shaders read, so they have values
  // before anyone sets fog. fogValues reads the same names back.
  const Shading::FogValues fog;
  globals_.SetVector("fogOffset", fog.offset);
  globals_.SetVector("fogDistances", fog.distances);
  globals_.SetVector("startColor", fog.startColor);
  globals_.SetVector("endColor", fog.endColor);
}

Renderer::~Renderer() = default;

// A size of 0 x 0, as a minimised window may report, becomes 1 x 1. Cameras tracked later get the
// stored size in Track.
void Renderer::SetScreenSize(int width, int height) {
  screenWidth_ = std::max(width, 1);
  screenHeight_ = std::max(height, 1);
  for (Camera* c : cameras_) c->SetScreenSize(screenWidth_, screenHeight_);
}

// Starts from the struct's defaults and lets each global of that name replace them, so FogReaches
// judges by the values the shaders are given.
Shading::FogValues Renderer::fogValues() const {
  Shading::FogValues f;
  f.offset = globals_.GetVector("fogOffset", f.offset);
  f.distances = globals_.GetVector("fogDistances", f.distances);
  f.startColor = globals_.GetVector("startColor", f.startColor);
  f.endColor = globals_.GetVector("endColor", f.endColor);
  return f;
}

// ---- lists ------------------------------------------------------------------------------------

void Renderer::Track(Component& c, bool live) {
  // The first cast that succeeds picks the list, and other kinds of component are ignored.
  // Repeating the same event leaves the lists as they are.
  if (auto* camera = dynamic_cast<Camera*>(&c)) {
    if (live) {
      InsertById(cameras_, camera);
      camera->SetScreenSize(screenWidth_, screenHeight_);
    } else {
      Erase(cameras_, camera);
    }
  } else if (auto* light = dynamic_cast<Light*>(&c)) {
    live ? InsertById(lights_, light) : Erase(lights_, light);
  } else if (auto* r = dynamic_cast<RendererBase*>(&c)) {
    live ? InsertById(renderers_, r) : Erase(renderers_, r);
  }
}

void Renderer::OnComponentLiveChanged(Component& c, bool live) { Track(c, live); }
// Has to run while the component still has its full type, since Track finds the list by
// dynamic_cast.
void Renderer::OnComponentDestroyed(Component& c) { Track(c, false); }
void Renderer::OnObjectDestroyed(Object& o) {
  for (const auto& c : o.components()) Track(*c, false);
}

// The list is in id order, so the directional light with the lowest id wins, whatever its layer.
// Overlays use this one; cameras go through SunFor, which adds the layer test.
Light* Renderer::sun() const {
  for (Light* l : lights_)
    if (l->type == LightType::Directional) return l;
  return nullptr;
}

// The test uses the layer of the light's own object, so a light counts for a camera as a whole and
// not for single lit objects.
bool Renderer::Lights(const Camera& camera, const Light& light) { return camera.Sees(light.object().layer()); }

Light* Renderer::SunFor(const Camera& camera) const {
  for (Light* l : lights_)
    if (l->type == LightType::Directional && Lights(camera, *l)) return l;
  return nullptr;
}

// Sorts a copy, because cameras_ must stay in id order for InsertById. Equal depths keep that id
// order: ids 2, 5, 8 with depths 0, -1, 0 are drawn as 5, 2, 8.
std::vector<Camera*> Renderer::CamerasInOrder() const {
  std::vector<Camera*> order = cameras_;
  std::stable_sort(order.begin(), order.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return order;
}

void Renderer::CollectVisible(const Camera& camera, std::vector<DrawItem>& out) const {
  const Frustum frustum(camera.ViewProjectionMatrix());
  const glm::vec3 eye = camera.transform().position();
  // Items are appended, so this marks where the new ones begin and the loop below leaves earlier
  // entries alone.
  const std::size_t first = out.size();
  for (RendererBase* r : renderers_) {
    if (!camera.Sees(r->object().layer())) continue;
    Bounds b;
    // A renderer that reports no bounds cannot be culled and is always collected.
    if (r->WorldBounds(b) && !frustum.Intersects(b)) continue;
    r->CollectDraws(camera, out);
  }
  for (std::size_t i = first; i < out.size(); ++i) {
    // Measures from the eye to the centre of the mesh bounds in world space, not to the nearest
    // point. SortItems uses it to order transparent items.
    const glm::vec3 centre = glm::vec3(out[i].model * glm::vec4(out[i].mesh->bounds().center(), 1.0f));
    out[i].sortDistance = glm::distance(centre, eye);
  }
}

// ---- drawing ----------------------------------------------------------------------------------

void Renderer::RenderStep(World& world) {
  if (device_ && !world.headless()) RenderAll();
}

void Renderer::RenderAll() {
  if (!device_) return;
  device_->BeginFrame();
  // Cleared before the cameras, since each RenderCamera adds to camerasDrawn. The draw calls are
  // read after the overlays, so theirs are counted too.
  stats_ = {};
  for (Camera* camera : CamerasInOrder()) RenderCamera(*camera);
  for (OverlayPass* pass : overlays_) {
    pass->DrawOverlay(*this);
    device_->ForgetState();  // the pass may have set GL state by itself
  }
  stats_.drawCalls = device_->drawCalls;
  stats_.shadowMapSize = device_->shadowTexture() ? device_->shadowSize() : 0;
}

void Renderer::RenderCamera(Camera& camera) {
  if (!device_) return;
  const Gl& gl = device_->gl();
  // Comes before culling and the fog test, which depend on the camera's matrices and aspect.
  camera.SetScreenSize(screenWidth_, screenHeight_);
  scratch_.clear();
  CollectVisible(camera, scratch_);

  device_->ForgetState();  // GL may have been used behind the cache since the last camera
  glm::mat4 lightViewProj(1.0f);
  // The shadow pass binds a target of its own, so it has to finish before the camera's target is
  // bound below.
  const bool shadows = DrawShadows(camera, lightViewProj);

  PostEffect* effect = nullptr;
  // The first enabled effect that has a material is used; further ones on the same object are
  // ignored.
  for (PostEffect* e : camera.object().GetComponents<PostEffect>())
    if (e->IsActiveAndEnabled() && e->material) {
      effect = e;
      break;
    }
  const int width = camera.pixelWidth(), height = camera.pixelHeight();
  // With an effect the scene goes into an intermediate texture, which ApplyPostEffect reads while
  // writing to the camera's real target.
  Texture* post = effect ? &device_->PostTarget(width, height) : nullptr;
  device_->BindTarget(post ? post : camera.targetTexture, width, height);

  // glClear obeys the depth and colour masks. If an earlier pass had left one off, the clear would
  // leave old values behind.
  device_->SetDepthMask(true);
  gl.ColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
  const Color bg = camera.backgroundColor;
  gl.ClearColor(bg.r, bg.g, bg.b, bg.a);
  // The intermediate texture is cleared whatever the flags say, as its old contents are no
  // background for this camera. Without it, flags other than SolidColor and Depth clear nothing
  // and draw over what is there.
  if (camera.clearFlags == ClearFlags::SolidColor || post) gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  else if (camera.clearFlags == ClearFlags::Depth) gl.Clear(GL_DEPTH_BUFFER_BIT);

  // The z flip in the view matrix mirrors winding: our counter-clockwise faces arrive clockwise.
  gl.FrontFace(GL_CW);
  gl.Enable(GL_DEPTH_TEST);
  gl.DepthFunc(GL_LEQUAL);
  // Opaque items go first: they fill the depth buffer that hides transparent items behind them and
  // the colours those blend with.
  DrawItems(camera, scratch_, false, lightViewProj, shadows);
  DrawItems(camera, scratch_, true, lightViewProj, shadows);

  if (effect) ApplyPostEffect(camera, *effect, *post);
  ++stats_.camerasDrawn;
}

bool Renderer::ShadowViewProjection(const Camera& camera, glm::mat4& lightViewProj) const {
  // Set before the early return, so the caller holds an identity matrix even when there are no
  // shadows.
  lightViewProj = glm::mat4(1.0f);
  Light* light = SunFor(camera);
  if (!light || !light->shadows) return false;
  // An orthographic box around the part of the view where shadows show.
  const float reach = std::min(light->shadowDistance, camera.farClipPlane);
  const Transform& ct = camera.transform();
  const glm::vec3 centre = ct.position() + ct.forward() * (reach * 0.5f);
  // With shadowDistance 50 and a far plane at 1000, reach is 50, the centre lies 25 ahead of the
  // camera and the radius is 29, which includes a margin of 4.
  const float radius = reach * 0.5f + 4.0f;
  const glm::vec3 dir = glm::normalize(light->transform().forward());
  // lookAt needs an up vector that is not parallel to the view direction. For a nearly vertical
  // light the y axis would be, so z takes its place.
  const glm::vec3 up = std::abs(dir.y) > 0.95f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  // The eye stands two radii back and the far plane lies at four, so the box reaches about two
  // radii either side of the centre and takes in casters between the light and the visible area.
  const glm::mat4 view = glm::lookAt(centre - dir * radius * 2.0f, centre, up);
  const glm::mat4 projection = glm::ortho(-radius, radius, -radius, radius, 0.1f, radius * 4.0f);
  lightViewProj = projection * view;
  return true;
}

// Culls against the light's box instead of the camera's view, so an object off screen can still
// throw its shadow into the picture. The sort distance is not filled in, as the shadow pass does
// not sort.
void Renderer::CollectShadowCasters(const Camera& camera, const glm::mat4& lightViewProj,
                                    std::vector<DrawItem>& out) const {
  const Frustum box(lightViewProj);
  for (RendererBase* r : renderers_) {
    if (!r->castShadows || !camera.Sees(r->object().layer())) continue;
    Bounds b;
    if (r->WorldBounds(b) && !box.Intersects(b)) continue;
    r->CollectDraws(camera, out);
  }
}

bool Renderer::DrawShadows(const Camera& camera, glm::mat4& lightViewProj) {
  if (!ShadowViewProjection(camera, lightViewProj)) return false;
  const Gl& gl = device_->gl();
  casters_.clear();
  CollectShadowCasters(camera, lightViewProj, casters_);

  // SunFor cannot be null here, because ShadowViewProjection has just found the same light. With
  // no casters the map is still cleared and the result is true.
  device_->BindShadowTarget(SunFor(camera)->shadowResolution);
  device_->SetDepthMask(true);
  gl.Clear(GL_DEPTH_BUFFER_BIT);
  gl.Enable(GL_DEPTH_TEST);
  // Both sides of a face are drawn, so open or flat meshes cast a shadow whichever way they face
  // the light.
  device_->SetCullBack(false);
  device_->SetBlend(false);
  gl.Enable(GL_POLYGON_OFFSET_FILL);
  // Pushes the stored depth slightly away from the light, so a lit surface does not shadow itself
  // through rounding. It is switched off again below, or it would shift the camera's own draws.
  gl.PolygonOffset(1.5f, 2.0f);
  GpuProgram& program = device_->Program("Hidden/Shadow");
  device_->UseProgram(program);
  program.SetMat4(gl, program.Location(gl, "uViewProj"), lightViewProj);
  const int model = program.Location(gl, "uModel");
  for (const DrawItem& d : casters_) {
    if (!d.castShadows || d.material->transparent()) continue;
    gl.UniformMatrix4fv(model, 1, GL_FALSE, glm::value_ptr(d.model));
    device_->DrawMesh(*d.mesh);
  }
  gl.Disable(GL_POLYGON_OFFSET_FILL);
  return true;
}

void Renderer::DrawItems(const Camera& camera, std::vector<DrawItem>& all, bool transparent,
                         const glm::mat4& lightViewProj, bool shadows) {
  // Holds pointers into the caller's vector, which must not grow until Submit is done. Sorting
  // then moves pointers and not whole items.
  std::vector<const DrawItem*>& items = order_;
  items.clear();
  for (const DrawItem& d : all)
    if (d.material->transparent() == transparent) items.push_back(&d);
  device_->SetBlend(transparent);
  // Transparent items are tested against depth but do not write it, so one does not cut out
  // another that is drawn later.
  device_->SetDepthMask(!transparent);
  SortItems(items, transparent);
  const View view{camera.ViewProjectionMatrix(), camera.transform().position(), lightViewProj, shadows,
                  FogReaches(camera), &camera, SunFor(camera)};
  Submit(view, items, transparent);
  // Depth writes come back on because later clears and opaque draws rely on them.
  device_->SetDepthMask(true);
  device_->SetBlend(false);
}

// Tells whether the fog variant of the shaders is needed. An orthographic camera has no field of
// view to measure, so it keeps fog.
bool Renderer::FogReaches(const Camera& camera) const {
  if (camera.orthographic) return true;
  // The farthest point the camera sees lies at a corner of its far plane; fog starts at the
  // density start ("fogDistances".z) around the camera shifted by "fogOffset".xy.
  const Shading::FogValues fog = fogValues();
  const float tanY = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
  const float tanX = tanY * camera.aspect();
  // For a 90 degree view, aspect 1 and a far plane at 100, both tangents are 1 and the corner is
  // 173.2 away. With no shift and a fog start of 200, fog is left out.
  const float reach = camera.farClipPlane * std::sqrt(1.0f + tanX * tanX + tanY * tanY);
  const float shift = glm::length(glm::vec2(fog.offset.x, fog.offset.y));
  // Written as a negated "less than" so that a NaN, which fails the comparison, keeps fog on.
  return !(reach + shift < fog.distances.z);
}

void Renderer::SortItems(std::vector<const DrawItem*>& items, bool transparent) {
  if (transparent) {
    // Queue and sorting order come first, then far to near, since blending needs what lies behind
    // to be drawn already. Full ties keep the order of collection.
    std::stable_sort(items.begin(), items.end(), [](const DrawItem* a, const DrawItem* b) {
      if (a->material->renderQueue != b->material->renderQueue) return a->material->renderQueue < b->material->renderQueue;
      if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
      return a->sortDistance > b->sortDistance;
    });
    return;
  }
  // Opaque: by queue, then program, then material (in order of first appearance, so the order
  // does not depend on where materials sit in memory): fewer program and material switches.
  materialOrder_.clear();
  ranked_.clear();
  for (const DrawItem* d : items) {
    // The rank is the index in the list of materials seen so far. The search is linear, so its
    // cost grows with the number of different materials.
    auto at = std::find(materialOrder_.begin(), materialOrder_.end(), d->material);
    if (at == materialOrder_.end()) at = materialOrder_.insert(materialOrder_.end(), d->material);
    ranked_.emplace_back(d, static_cast<int>(at - materialOrder_.begin()));
  }
  // Materials B (Lit), U (Unlit), A (Lit), B in one queue get ranks 0, 1, 2, 0 and come out as B,
  // B, A, U: both Lit materials together and equal ones side by side.
  std::stable_sort(ranked_.begin(), ranked_.end(), [](const auto& a, const auto& b) {
    const Material& ma = *a.first->material;
    const Material& mb = *b.first->material;
    if (ma.renderQueue != mb.renderQueue) return ma.renderQueue < mb.renderQueue;
    if (a.second == b.second) return false;
    if (const int c = ma.shader.compare(mb.shader); c != 0) return c < 0;
    return a.second < b.second;
  });
  for (std::size_t i = 0; i < items.size(); ++i) items[i] = ranked_[i].first;
}

// Expects the items already ordered and the target, depth and blending state set by the caller;
// the blend flag here only picks the blend function. Values are sent again only when the program,
// material or block changes between neighbouring items.
void Renderer::Submit(const View& view, const std::vector<const DrawItem*>& items, bool blend) {
  if (items.empty()) return;
  const Gl& gl = device_->gl();
  device_->ForgetState();  // whatever ran before may have changed GL state behind the cache

  const Light* light = view.sun;
  // Without a sun the direction is a placeholder that keeps the vector valid, and the black colour
  // removes its light.
  const glm::vec3 lightDir = light ? glm::normalize(light->transform().forward()) : glm::vec3(0, -1, 0);
  const glm::vec3 lightColor = light ? glm::vec3(light->color.ToVec4()) * light->intensity : glm::vec3(0.0f);
  const bool shadowsOn = light && light->shadows && view.shadows;
  glm::vec4 pointPositions[4], pointColors[4];
  int pointCount = 0;
  for (const Light* l : lights_) {
    // The first four point lights in id order that the camera sees are used and further ones are
    // dropped. Without a camera, as for overlays, no layer test is made.
    if (l->type != LightType::Point || pointCount == 4 || (view.camera && !Lights(*view.camera, *l))) continue;
    pointPositions[pointCount] = glm::vec4(l->transform().position(), l->range);
    pointColors[pointCount] = l->color.ToVec4() * l->intensity;
    ++pointCount;
  }
  // The shader variant: only the features this view uses.
  std::uint32_t features = ShaderFeature::None;
  if (pointCount > 0) features |= ShaderFeature::PointLights;
  if (shadowsOn) features |= ShaderFeature::Shadows;
  if (view.fog) features |= ShaderFeature::Fog;

  GpuProgram* current = nullptr;
  const std::string* currentShader = nullptr;
  const Material* lastMaterial = nullptr;
  const MaterialPropertyBlock* lastBlock = nullptr;
  for (const DrawItem* d : items) {
    const Material& m = *d->material;
    if (!currentShader || *currentShader != m.shader) {
      GpuProgram& program = device_->Program(m.shader, features);
      currentShader = &m.shader;
      // Two shader names may lead to the same program, in which case its uniforms are still in
      // place and are not sent again.
      if (&program != current) {
        current = &program;
        // Uniform values belong to a program, so after a switch the next item has to send its
        // material afresh.
        lastMaterial = nullptr;
        auto loc = [&](std::string_view name) { return program.Location(gl, name); };
        device_->UseProgram(program);
        program.SetMat4(gl, loc("uViewProj"), view.viewProj);
        program.SetVec3(gl, loc("uCameraPosition"), view.eye);
        program.SetVec3(gl, loc("uLightDirection"), lightDir);
        program.SetVec3(gl, loc("uLightColor"), lightColor);
        program.SetVec3(gl, loc("uAmbientSky"), ambient.sky);
        program.SetVec3(gl, loc("uAmbientEquator"), ambient.equator);
        program.SetVec3(gl, loc("uAmbientGround"), ambient.ground);
        if (program.features & ShaderFeature::PointLights) {
          program.SetInt(gl, loc("uPointCount"), pointCount);
          gl.Uniform4fv(loc("uPointPositions[0]"), pointCount, glm::value_ptr(pointPositions[0]));
          gl.Uniform4fv(loc("uPointColors[0]"), pointCount, glm::value_ptr(pointColors[0]));
        }
        // Unit 0 is kept for the base map and unit 1 for the shadow map; other textures count up
        // from 2.
        program.SetInt(gl, loc("_BaseMap"), 0);
        if (program.features & ShaderFeature::Shadows) {
          program.SetMat4(gl, loc("uLightViewProj"), view.lightViewProj);
          program.SetFloat(gl, loc("uShadowStrength"), light->shadowStrength);
          program.SetInt(gl, loc("uShadowMap"), 1);
          device_->BindTexture(1, device_->shadowTexture());
        }
        // Globals go in before the material and block, so either can override a global of the same
        // name.
        for (const auto& [name, p] : globals_.values()) SetValue(gl, program, loc(name), p);
      }
    }
    GpuProgram& program = *current;
    auto loc = [&](std::string_view name) { return program.Location(gl, name); };
    gl.UniformMatrix4fv(loc("uModel"), 1, GL_FALSE, glm::value_ptr(d->model));
    if (program.features & ShaderFeature::Shadows)
      program.SetFloat(gl, loc("uReceiveShadows"), d->receiveShadows ? 1.0f : 0.0f);
    if (&m != lastMaterial || d->block != lastBlock) {
      lastMaterial = &m;
      lastBlock = d->block;
      // Defaults for what neither the material nor the block sets.
      if (!m.Has("_BaseColor") && !Has(d->block, "_BaseColor")) program.SetVec4(gl, loc("_BaseColor"), glm::vec4(1.0f));
      // A program keeps a uniform until it is written again, so without these defaults an item
      // would inherit the previous material's colours or base map.
      if (!m.Has("_FinalColor") && !Has(d->block, "_FinalColor"))
        program.SetVec4(gl, loc("_FinalColor"), glm::vec4(1, 1, 1, 0));
      if (!m.Has("_BaseMap") && !Has(d->block, "_BaseMap")) device_->BindTexture(0, device_->TextureName(nullptr));
      // The counter runs on from material to block. If the material sets _BaseMap and _Mask and
      // the block sets _Mask again, they take units 0, 2 and 3, and the _Mask sampler ends up
      // pointing at 3.
      int unit = 2;
      auto apply = [&](const PropertySet& set) {
        for (const auto& [name, p] : set.values()) {
          const int l = loc(name);
          if (l < 0) continue;
          if (p.kind != MaterialProperty::Kind::Texture) SetValue(gl, program, l, p);
          else {
            const bool base = name == "_BaseMap";
            const int u = base ? 0 : unit++;
            device_->BindTexture(u, device_->TextureName(p.texture));
            program.SetInt(gl, l, u);
          }
        }
      };
      // The block is applied second so that its values replace the material's for this item.
      apply(m);
      if (d->block) apply(*d->block);
    }
    device_->SetCullBack(m.cullBack);
    if (blend) {
      // Additive adds the source, scaled by its alpha, to what is there; the other mode also fades
      // what is there by the same alpha.
      if (m.additive) device_->SetBlendFunc(GL_SRC_ALPHA, GL_ONE);
      else device_->SetBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    }
    device_->DrawMesh(*d->mesh);
  }
}

void Renderer::DrawOverlay(const std::vector<DrawItem>& items, const glm::mat4& viewProj) {
  if (!device_ || items.empty()) return;
  const Gl& gl = device_->gl();
  device_->BindTarget(nullptr, screenWidth_, screenHeight_);
  // With no depth test the order of the items alone decides what lies on top; they are drawn as
  // given, without sorting.
  gl.Disable(GL_DEPTH_TEST);
  gl.DepthMask(GL_FALSE);
  gl.Enable(GL_BLEND);
  std::vector<const DrawItem*> order;
  order.reserve(items.size());
  for (const DrawItem& d : items) order.push_back(&d);
  // There is no camera here, so the sun and the point lights count on whatever layer they are.
  // Shadows are off and fog is on.
  Submit(View{viewProj, glm::vec3(0.0f), glm::mat4(1.0f), false, true, nullptr, sun()}, order, true);
  // The GL calls around Submit bypass the device's cache, so it must not trust what it remembers.
  device_->ForgetState();
  gl.Disable(GL_BLEND);
  gl.DepthMask(GL_TRUE);
  gl.Enable(GL_DEPTH_TEST);
}

void Renderer::ApplyPostEffect(const Camera& camera, PostEffect& effect, const Texture& source) {
  const Gl& gl = device_->gl();
  device_->BindTarget(camera.targetTexture, camera.pixelWidth(), camera.pixelHeight());
  gl.Disable(GL_DEPTH_TEST);
  gl.Disable(GL_CULL_FACE);
  gl.Disable(GL_BLEND);
  device_->SetCullBack(false);
  device_->SetBlend(false);
  GpuProgram& program = device_->Program(effect.material->shader);
  device_->UseProgram(program);
  auto loc = [&](std::string_view name) { return program.Location(gl, name); };
  // Later writes win: globals first, then the defaults for what the material leaves unset, then
  // the material itself.
  for (const auto& [name, p] : globals_.values()) SetValue(gl, program, loc(name), p);
  const Material& m = *effect.material;
  if (!m.Has("_BaseColor")) program.SetVec4(gl, loc("_BaseColor"), glm::vec4(0, 0, 0, 1));
  if (!m.Has("_Center")) program.SetVec4(gl, loc("_Center"), glm::vec4(0.5f, 0.5f, 0, 0));
  // SetValue skips textures, so the scene picture bound below is the texture this pass supplies.
  for (const auto& [name, p] : m.values()) SetValue(gl, program, loc(name), p);
  program.SetFloat(gl, loc("uAspect"), camera.aspect());
  device_->BindTexture(0, device_->TextureName(&source));
  program.SetInt(gl, loc("_MainTex"), 0);
  device_->DrawFullScreen();
  gl.Enable(GL_DEPTH_TEST);
}

namespace {
// A picture from GL's rows (bottom first): row 0 of the picture is the top.
Image Picture(const std::vector<std::uint8_t>& rows, int width, int height) {
  Image image(width, height);
  const std::size_t row = static_cast<std::size_t>(width) * 4;
  // With a height of 3, picture rows 0, 1, 2 are copied from GL rows 2, 1, 0. The input must hold
  // width * height * 4 bytes.
  for (int y = 0; y < height; ++y)
    std::memcpy(&image.pixels[static_cast<std::size_t>(y) * row],
                &rows[static_cast<std::size_t>(height - 1 - y) * row], row);
  return image;
}
}  // namespace

const std::vector<std::uint8_t>& Renderer::ReadScreenPixels() {
  // Static, so the reference returned without a device stays valid after the call.
  static const std::vector<std::uint8_t> none;
  if (!device_) return none;
  device_->BindTarget(nullptr, screenWidth_, screenHeight_);
  return device_->ReadPixels(screenWidth_, screenHeight_);
}

Image Renderer::ReadScreen() {
  if (!device_) return {};
  // ReadScreenPixels leaves the rows bottom first; the flip happens only here.
  return Picture(ReadScreenPixels(), screenWidth_, screenHeight_);
}

Image Renderer::ReadTarget(const Texture& target) {
  // A texture that is not a render target gives an empty image, as there is nothing to bind and
  // read from.
  if (!device_ || !target.isRenderTarget()) return {};
  device_->BindTarget(&target, target.width(), target.height());
  return Picture(device_->ReadPixels(target.width(), target.height()), target.width(), target.height());
}

}  // namespace Engine::Render
