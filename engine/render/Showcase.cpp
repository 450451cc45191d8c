/*
 * Fills a world with a fixed demo scene and keeps the meshes, materials and textures that its
 * components point to. Build first sets ambient light and fog, then adds camera, sun, track,
 * runners, obstacles, coins, pole, optional effects and roadside blocks. Objects and components
 * belong to the world, while their assets belong to the Showcase, so it has to live as long as
 * anything still draws them. Positions come from constants and loop indices with no random
 * numbers, so equal options give an equal layout.
 */
#include "engine/render/Showcase.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRecipes.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/SpriteRecipes.h"
#include "engine/render/Texture.h"
#include "engine/render/TrailRenderer.h"

namespace Engine::Render {

Showcase::Showcase() = default;
// Defined here because destroying the unique_ptr vectors needs the complete asset types, which the
// header only gets as forward declarations.
Showcase::~Showcase() = default;

// Each material is a separate heap object, so the returned reference stays valid when materials_
// grows. Names need not be unique: the three runners each add one called "Runner".
Material& Showcase::AddMaterial(const char* name, float r, float g, float b, float a) {
  materials_.push_back(std::make_unique<Material>("Lit", name));
  materials_.back()->SetColor("_BaseColor", Color(r, g, b, a));
  return *materials_.back();
}

// Takes ownership and returns a reference that later additions do not move, since only the
// unique_ptr shifts when the vector reallocates.
Mesh& Showcase::AddMesh(std::unique_ptr<Mesh> mesh) {
  meshes_.push_back(std::move(mesh));
  return *meshes_.back();
}

// Adds to whatever the world already holds and clears nothing first. The public pointers it sets
// are borrowed from the world and go stale once their objects are destroyed.
void Showcase::Build(World& world, const ShowcaseOptions& options) {
  // Mint and coral on a pale sky.
  const Color sky(0.72f, 0.88f, 0.97f, 1.0f);
  // A world without a renderer still gets the whole scene; only ambient and fog are skipped.
  if (auto* renderer = world.GetSubsystem<Renderer>()) {
    renderer->ambient.sky = {0.50f, 0.55f, 0.64f};
    renderer->ambient.equator = {0.52f, 0.55f, 0.62f};
    renderer->ambient.ground = {0.40f, 0.38f, 0.44f};
    renderer->SetGlobalVector("fogOffset", {0, 0, 0, 0});
    // Fog colour runs from 30 to 70 units and fog cover from 28 to 80. With the camera at z = -9
    // and no offset, cover on the centre line starts at z = 19 and is complete at z = 71, so the
    // far end of the default track, whose last piece is centred at z = 104, is hidden.
    renderer->SetGlobalVector("fogDistances", {30.0f, 40.0f, 28.0f, 52.0f});
    renderer->SetGlobalColor("startColor", Color(0.80f, 0.92f, 0.98f, 1.0f));
    // The far fog colour equals the camera's background colour, so fully fogged geometry merges
    // with the sky instead of showing as a silhouette.
    renderer->SetGlobalColor("endColor", sky);
  }

  Object& cameraObject = world.CreateObject("Main Camera");
  camera = &cameraObject.AddComponent<Camera>();
  camera->backgroundColor = sky;
  camera->fieldOfView = 55.0f;
  camera->farClipPlane = 200.0f;
  cameraObject.transform().SetPosition({0.0f, 6.5f, -9.0f});
  cameraObject.transform().SetEulerAngles({22.0f, 0.0f, 0.0f});

  Object& sunObject = world.CreateObject("Sun");
  sun = &sunObject.AddComponent<Light>();
  sun->color = Color(1.0f, 0.95f, 0.86f, 1.0f);
  sun->intensity = 0.62f;
  sun->shadowStrength = 0.55f;
  sunObject.transform().SetEulerAngles({50.0f, -35.0f, 0.0f});

  // One slab mesh serves every track piece. It is 7.6 deep and pieces are placed 8 apart, which
  // leaves a gap of 0.4 between neighbours.
  Mesh& slab = AddMesh(std::make_unique<Mesh>(MeshRecipes::BevelBox({6.0f, 1.0f, 7.6f}, 0.18f, 1.06f, 0.78f)));
  Material& trackA = AddMaterial("Platforms", 0.45f, 0.82f, 0.66f);
  Material& trackB = AddMaterial("Platforms.alt", 0.40f, 0.76f, 0.62f);
  for (int i = 0; i < options.trackPieces; ++i) {
    Object& piece = world.CreateObject(fmt::format("Track {}", i));
    auto& r = piece.AddComponent<MeshRenderer>();
    // The renderer keeps a plain pointer to the mesh, which is why meshes_ has to own it beyond
    // this function.
    r.mesh = &slab;
    r.SetSharedMaterial(i % 2 ? &trackB : &trackA);
    // Half of the slab's height of 1 below zero puts the running surface at y = 0, the level the
    // other heights are measured from.
    piece.transform().SetPosition({0.0f, -0.5f, i * 8.0f});
  }

  // Runners: one strong colour each, capsule body and sphere head.
  Mesh& body = AddMesh(std::make_unique<Mesh>(MeshRecipes::Capsule(0.38f, 1.5f, 3, 10)));
  Mesh& head = AddMesh(std::make_unique<Mesh>(MeshRecipes::Sphere(0.3f, 6, 10)));
  const struct { float x, z; Color c; } runners[] = {
      {-2.0f, 3.0f, Color(0.98f, 0.45f, 0.38f)}, {0.0f, 5.5f, Color(0.35f, 0.55f, 0.98f)},
      {2.0f, 2.0f, Color(0.98f, 0.78f, 0.22f)}};
  for (const auto& def : runners) {
    // A material per runner, because the colour is set on the material itself and sharing one
    // would paint all three alike.
    Material& m = AddMaterial("Runner", def.c.r, def.c.g, def.c.b);
    Object& runner = world.CreateObject("Runner");
    runner.transform().SetPosition({def.x, 0.0f, def.z});
    Object& b = world.CreateObject("body", &runner.transform());
    // The parent sits at foot level, so half of the 1.5 body height rests the capsule on the
    // track.
    b.transform().SetLocalPosition({0.0f, 0.75f, 0.0f});
    auto& br = b.AddComponent<MeshRenderer>();
    br.mesh = &body;
    br.SetSharedMaterial(&m);
    Object& h = world.CreateObject("head", &runner.transform());
    // A head of radius 0.3 centred at 1.78 starts at 1.48, just under the body's top at 1.5, so no
    // gap shows between them.
    h.transform().SetLocalPosition({0.0f, 1.78f, 0.0f});
    auto& hr = h.AddComponent<MeshRenderer>();
    hr.mesh = &head;
    hr.SetSharedMaterial(&m);
  }

  // Obstacles in hazard colours and metal grey.
  Mesh& box = AddMesh(std::make_unique<Mesh>(MeshRecipes::BevelBox({1.6f, 1.2f, 1.0f}, 0.08f)));
  Mesh& post = AddMesh(std::make_unique<Mesh>(MeshRecipes::Cylinder(0.35f, 2.4f, 10)));
  Mesh& bar = AddMesh(std::make_unique<Mesh>(MeshRecipes::Box({5.4f, 0.3f, 0.3f})));
  Material& red = AddMaterial("Hazard.red", 0.93f, 0.25f, 0.22f);
  Material& yellow = AddMaterial("Hazard.yellow", 1.0f, 0.80f, 0.15f);
  Material& metal = AddMaterial("Metal", 0.62f, 0.65f, 0.70f);
  // Returns the new object so that callers can still turn or scale it; position p is the mesh's
  // centre, in world space.
  auto place = [&](const char* name, Mesh& mesh, Material& material, glm::vec3 p) -> Object& {
    Object& o = world.CreateObject(name);
    auto& r = o.AddComponent<MeshRenderer>();
    r.mesh = &mesh;
    r.SetSharedMaterial(&material);
    o.transform().SetPosition(p);
    return o;
  };
  place("Crate", box, yellow, {-1.6f, 0.6f, 12.0f});
  place("Crate", box, red, {1.8f, 0.6f, 18.0f});
  // Posts 2.4 high centred at 1.2 stand on the track. The 5.4 long bar reaches x = ±2.7, just past
  // the post centres at ±2.6, and so joins them into a gate.
  place("Post", post, metal, {-2.6f, 1.2f, 24.0f});
  place("Post", post, metal, {2.6f, 1.2f, 24.0f});
  place("Bar", bar, red, {0.0f, 2.2f, 24.0f});

  // Gold coins.
  Mesh& coin = AddMesh(std::make_unique<Mesh>(MeshRecipes::Cylinder(0.42f, 0.12f, 14)));
  Material& gold = AddMaterial("Coin", 1.0f, 0.80f, 0.2f);
  // Alpha is the blend weight: 0.25 keeps three quarters of the lit colour and adds one quarter of
  // this one.
  gold.SetColor("_FinalColor", Color(1.0f, 0.9f, 0.4f, 0.25f));  // a little glow over the lit colour
  for (int i = 0; i < 5; ++i) {
    // Five coins from z = 9 to z = 15.4, all sharing one mesh and one material.
    Object& c = place("Coin", coin, gold, {0.0f, 1.0f, 9.0f + i * 1.6f});
    // The cylinder's axis is vertical, as the posts show, so the 90 degree turn stands the coin on
    // its edge.
    c.transform().SetEulerAngles({90.0f, 35.0f, 0.0f});
  }

  // The blue runner's pole, bent: a tube skinned to a chain of bones.
  {
    Mesh& pole = AddMesh(std::make_unique<Mesh>(MeshRecipes::BoneChainTube(4.0f, 0.07f, 5, 20, 6)));
    Material& wood = AddMaterial("Pole", 0.95f, 0.95f, 0.98f);
    Object& poleObject = world.CreateObject("Pole");
    poleObject.transform().SetPosition({0.45f, 1.0f, 5.5f});
    poleObject.transform().SetEulerAngles({40.0f, 0.0f, -28.0f});
    auto& skin = poleObject.AddComponent<SkinnedMeshRenderer>();
    skin.sharedMesh = &pole;
    skin.SetSharedMaterial(&wood);
    // The chain has to match the tube: a length of 4 over 5 bones is 0.8 per bone. Changing one of
    // these numbers means changing the others too.
    skin.bones = SkinnedMeshRenderer::MakeBoneChain(poleObject.transform(), 5, 0.8f);
    // Bone 0 is left alone so that the pole starts along its object's own direction. The turns add
    // up down the chain, 10 degrees per bone, so the last of the five leans 40 degrees from the
    // first.
    for (std::size_t i = 1; i < skin.bones.size(); ++i) skin.bones[i]->SetLocalEulerAngles({0.0f, 0.0f, 10.0f});
  }

  // Without effects, burst, trail and trailHead are not set here, so callers have to check them
  // before use.
  if (options.effects) {
    textures_.push_back(std::make_unique<Texture>(SpriteRecipes::SoftCircle(64), "soft-circle"));
    auto& dust = *materials_.emplace_back(std::make_unique<Material>("Particles", "Dust"));
    dust.renderQueue = Material::transparentQueue;
    dust.cullBack = false;
    // The material gets a plain pointer to the texture, which textures_ keeps alive.
    dust.SetTexture("_BaseMap", textures_.back().get());

    // A landing puff at the red runner's feet.
    Object& puff = world.CreateObject("Dust");
    puff.transform().SetPosition({-2.0f, 0.15f, 3.0f});
    burst = &puff.AddComponent<ParticleSystem>();
    burst->SetSharedMaterial(&dust);
    burst->looping = false;
    // With no steady rate and no looping, the burst entry added below is what supplies the
    // particles.
    burst->rateOverTime = 0.0f;
    burst->shape = ParticleShape::Sphere;
    burst->radius = 0.4f;
    burst->startSpeed = {1.5f, 3.0f};
    burst->startLifetime = {0.8f, 1.2f};
    burst->startSize = {0.6f, 1.1f};
    burst->startColor = Color(1.0f, 0.97f, 0.9f, 0.9f);
    burst->colorOverLifetime = Gradient::Fade(Color(1, 1, 1, 1), Color(1, 1, 1, 0));
    burst->sizeOverLifetime = {0.6f, 1.4f};
    burst->gravityModifier = 0.05f;
    burst->drag = 1.5f;
    burst->bursts.push_back({0.0f, 40, 1, 0.01f});

    // A speed trail that has been following the yellow runner along a weave.
    trailHead = &world.CreateObject("Trail");
    trail = &trailHead->AddComponent<TrailRenderer>();
    // Set before the steps below, because Step uses the lifetime and the minimum distance to
    // decide which points to drop and which to record.
    trail->time = 1.0f;
    trail->startWidth = 0.5f;
    trail->endWidth = 0.05f;
    trail->startColor = Color(1.0f, 1.0f, 1.0f, 0.85f);
    trail->endColor = Color(1.0f, 0.9f, 0.5f, 0.0f);
    trail->minVertexDistance = 0.05f;
    // Plays one second of movement in advance, on a clock running from -1 to 0, so the trail is
    // already there in the first frame. Each step moves 0.3 along z, well over the minimum
    // distance of 0.05. The object has to move before Step, which reads its current position. The
    // last step, at time 0, drops the point born at -1, as it has reached the full lifetime of 1.
    for (int i = 0; i <= 20; ++i) {
      const float t = static_cast<float>(i) / 20.0f;
      trailHead->transform().SetPosition({2.0f + 0.6f * std::sin(t * 6.0f), 1.0f, -4.0f + t * 6.0f});
      trail->Step(-1.0f + t);
    }
  }

  // Scenery beside the track for draw-call tests.
  Mesh& cube = AddMesh(std::make_unique<Mesh>(MeshRecipes::BevelBox({1.0f, 1.0f, 1.0f}, 0.1f, 1.08f, 0.88f)));
  Material& decor = AddMaterial("Background", 0.98f, 0.62f, 0.55f);
  for (int i = 0; i < options.extraBoxes; ++i) {
    // Alternate sides, stepping back, with a few sizes and heights so the rows do not look tiled.
    const float side = (i % 2) ? 1.0f : -1.0f;
    // Boxes come in pairs, one per side. The default 16 make 8 pairs at the full spacing of 5,
    // while 200 make 100 pairs squeezed to 1.8, so large counts get denser instead of running far
    // beyond the camera's 200 unit far plane. The inner max avoids dividing by zero when there is
    // a single box.
    const float spacing = std::min(5.0f, 180.0f / std::max(1.0f, static_cast<float>(options.extraBoxes / 2)));
    const float z = 6.0f + static_cast<float>(i / 2) * spacing + static_cast<float>(i % 3);
    const float scale = 1.2f + 0.5f * static_cast<float>((i * 7) % 4);
    // For i = 1 this gives the right side, x = 9.5, z = 7, scale 2.7 and y = -0.45. The different
    // remainders keep size, offset and turn from repeating in step with each other.
    Object& d = place("Decoration", cube, decor, {side * (7.5f + static_cast<float>((i * 5) % 3)), -1.8f + scale * 0.5f, z});
    d.transform().SetLocalScale({scale, scale * (1.0f + 0.4f * static_cast<float>(i % 3)), scale});
    d.transform().SetEulerAngles({0.0f, static_cast<float>((i * 37) % 90), 0.0f});
  }
}

}  // namespace Engine::Render
