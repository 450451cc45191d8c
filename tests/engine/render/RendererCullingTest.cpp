/*
 * Checks which renderers, cameras and lights the renderer picks, without a graphics device or a
 * window. Objects are placed in a world, where their components become known to the Renderer
 * subsystem, and the tests then ask it directly for the visible draw items, the camera order or
 * the sun of a camera. The first fixture covers culling, materials and camera order; the second
 * covers the choice of light by layer.
 */
#include <algorithm>

#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRecipes.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"

namespace {

using namespace Engine;
using namespace Engine::Render;

class RendererCulling : public ::testing::Test {
 protected:
  World world;
  Renderer& renderer = world.AddSubsystem<Renderer>(world);
  Mesh cube = MeshRecipes::Box();
  Material opaque{"Lit", "opaque"};
  Camera* camera = nullptr;

  // Looking along +z from z = -10, the camera has objects at the origin in front of it.
  void SetUp() override {
    camera = &world.CreateObject("camera").AddComponent<Camera>();
    camera->transform().SetPosition({0, 0, -10});
  }
  // All renderers share one cube and one material, held by pointer, so a draw item can be told
  // apart just by where its object stands.
  MeshRenderer& Add(const char* name, int layer, glm::vec3 at) {
    Object& o = world.CreateObject(name);
    o.SetLayer(layer);
    o.transform().SetPosition(at);
    auto& r = o.AddComponent<MeshRenderer>();
    r.mesh = &cube;
    r.SetSharedMaterial(&opaque);
    return r;
  }
  // Runs the real culling and turns its result back into names by matching material and model
  // matrix. Objects in a test must therefore stand at different places: two at the same spot
  // sharing a material would each match both items and yield four names.
  std::vector<std::string> Visible() {
    std::vector<DrawItem> items;
    renderer.CollectVisible(*camera, items);
    std::vector<std::string> names;
    for (const auto& d : items)
      for (RendererBase* r : renderer.renderers())
        if (d.material == r->sharedMaterial() && d.model == r->transform().localToWorldMatrix()) names.push_back(r->name());
    return names;
  }
};

TEST_F(RendererCulling, DrawsOnlyLayersInTheCullingMask) {
  Add("default", 0, {0, 0, 0});
  Add("ui", 5, {1, 0, 0});
  Add("effects", 8, {-1, 0, 0});
  // Each bit stands for one layer, so this mask admits layers 0 and 8 and leaves out 5. The
  // different x positions keep the matrices distinct for Visible.
  camera->cullingMask = (1 << 0) | (1 << 8);
  EXPECT_EQ(Visible(), (std::vector<std::string>{"default", "effects"}));
  camera->cullingMask = 1 << 5;
  EXPECT_EQ(Visible(), (std::vector<std::string>{"ui"}));
  camera->cullingMask = 0;
  EXPECT_TRUE(Visible().empty());
}

TEST_F(RendererCulling, SkipsWhatIsBehindOrBeyondTheFarPlane) {
  Add("ahead", 0, {0, 0, 5});
  Add("behind", 0, {0, 0, -20});
  // That is 2010 units from the camera, past its default far plane, while the one ahead is 15
  // away.
  Add("far", 0, {0, 0, 2000});
  EXPECT_EQ(Visible(), (std::vector<std::string>{"ahead"}));
}

TEST_F(RendererCulling, ForgetsDisabledInactiveAndDestroyedRenderers) {
  auto& a = Add("a", 0, {0, 0, 0});
  auto& b = Add("b", 0, {0, 0, 1});
  Add("c", 0, {0, 0, 2});
  a.SetEnabled(false);
  // Switching off the component and switching off its whole object are separate routes, and both
  // must take the renderer out of the result.
  b.object().SetActive(false);
  EXPECT_EQ(Visible(), (std::vector<std::string>{"c"}));
  a.SetEnabled(true);
  EXPECT_EQ(Visible(), (std::vector<std::string>{"a", "c"}));
  // Done last, as the reference a must not be used after its object is destroyed.
  world.DestroyImmediate(a.object());
  EXPECT_EQ(Visible(), (std::vector<std::string>{"c"}));
}

// The fixture's camera keeps its default depth, which must sort between -1 and 5. Creation order
// was camera, overlay, back, so a list left unsorted would fail.
TEST_F(RendererCulling, CamerasDrawInDepthOrder) {
  auto& overlay = world.CreateObject("overlay").AddComponent<Camera>();
  overlay.depth = 5;
  auto& back = world.CreateObject("back").AddComponent<Camera>();
  back.depth = -1;
  const auto order = renderer.CamerasInOrder();
  ASSERT_EQ(order.size(), 3u);
  EXPECT_EQ(order[0], &back);
  EXPECT_EQ(order[1], camera);
  EXPECT_EQ(order[2], &overlay);
}

TEST_F(RendererCulling, OwnMaterialInstanceLeavesTheSharedOneAlone) {
  auto& a = Add("a", 0, {0, 0, 0});
  auto& b = Add("b", 0, {0, 0, 1});
  opaque.SetColor("_BaseColor", Color(1, 0, 0));
  // The first call to material() gives this renderer an instance of its own; from then on
  // sharedMaterial() is the way to reach the common one without making a copy.
  Material* own = a.material();
  ASSERT_NE(own, &opaque);
  EXPECT_EQ(a.material(), own);  // made once
  own->SetColor("_BaseColor", Color(0, 0, 1));
  EXPECT_EQ(opaque.GetColor("_BaseColor"), Color(1, 0, 0));
  EXPECT_EQ(b.sharedMaterial(), &opaque);

  MaterialPropertyBlock block;
  block.SetColor("_FinalColor", Color(1, 1, 1, 0.5f));
  b.SetPropertyBlock(block);
  std::vector<DrawItem> items;
  renderer.CollectVisible(*camera, items);
  ASSERT_EQ(items.size(), 2u);
  // Item order is not assumed: a now draws with its own instance, so the item still using the
  // shared material belongs to b.
  const DrawItem& forB = items[0].material == &opaque ? items[0] : items[1];
  ASSERT_NE(forB.block, nullptr);
  EXPECT_FLOAT_EQ(forB.block->GetVector("_FinalColor").w, 0.5f);
}

// The world is left headless and no device is set, so a frame draws no camera, yet components
// still register with the renderer.
TEST_F(RendererCulling, HeadlessWorldDrawsNothingButKeepsItsLists) {
  Add("a", 0, {0, 0, 0});
  world.Frame();
  EXPECT_EQ(renderer.lastFrame().camerasDrawn, 0u);
  EXPECT_EQ(renderer.renderers().size(), 1u);
  EXPECT_EQ(renderer.cameras().size(), 1u);
}

}  // namespace

namespace {

using namespace Engine;
using namespace Engine::Render;

// A stage on a layer of its own (the store's) is lit by its own lights, the world by its sun, and
// neither camera picks up the other's lights.
class LightsByLayer : public ::testing::Test {
 protected:
  World world;
  Renderer& renderer = world.AddSubsystem<Renderer>(world);
  // Layer numbers, not masks: they have to be shifted, as in 1 << stageLayer, before they go into
  // a culling mask.
  static constexpr int worldLayer = 0, stageLayer = 12;

  Camera& AddCamera(int mask) {
    auto& c = world.CreateObject("camera").AddComponent<Camera>();
    c.cullingMask = mask;
    return c;
  }
  Light& AddLight(const char* name, int layer, LightType type) {
    Object& o = world.CreateObject(name);
    o.SetLayer(layer);
    auto& l = o.AddComponent<Light>();
    l.type = type;
    return l;
  }
};

TEST_F(LightsByLayer, EachCameraTakesTheFirstSunOfTheLayersItSees) {
  Light& sun = AddLight("sun", worldLayer, LightType::Directional);
  Light& key = AddLight("store key", stageLayer, LightType::Directional);
  // This mask has every bit set except the stage's, the next one has just layers 12 and 5, and -1
  // has all bits set.
  Camera& race = AddCamera(~(1 << stageLayer));
  Camera& store = AddCamera((1 << stageLayer) | (1 << 5));
  Camera& everything = AddCamera(-1);
  EXPECT_EQ(renderer.SunFor(race), &sun);
  EXPECT_EQ(renderer.SunFor(store), &key);
  EXPECT_EQ(renderer.SunFor(everything), &sun) << "the first live one, as before";
  EXPECT_EQ(renderer.SunFor(AddCamera(1 << 5)), nullptr) << "no light on the interface's layer";
  // With its key light inactive the store camera must get null, not fall back to the sun, which is
  // on a layer it does not see.
  key.object().SetActive(false);
  EXPECT_EQ(renderer.SunFor(store), nullptr) << "a stage that is put away lights nothing";
}

}  // namespace
