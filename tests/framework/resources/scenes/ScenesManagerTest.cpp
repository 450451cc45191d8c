/*
 * Checks how ScenesManager turns template files into scene objects. A test writes its templates
 * into the asset folder, calls Use to build a runtime, the state machines and the roots around it,
 * and then runs either the base scene build alone or the full Initialize. The results are read
 * back through CameraManager, CanvasManager and lookups by name in the world. The scene build
 * index passed to Use decides whether Initialize builds the base objects, while the automatic ones
 * wait for the ApplicationLoaded event.
 */
#include "framework/resources/scenes/ScenesManager.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "framework/core/Events.h"
#include "framework/core/Runtime.h"
#include "framework/resources/scenes/CameraManager.h"
#include "framework/resources/scenes/ResourcesContext.h"
#include "framework/scene/CanvasManager.h"
#include "tests/framework/core/TestMachines.h"
#include "tests/framework/resources/pools/AssetFolder.h"
#include "tests/framework/scene/TestNodes.h"

namespace Kestro::Managers {
namespace {

using ::testing::ElementsAre;

constexpr const char* cameraTemplate =
    "name: camera.main\ncomponents:\n  - Kestro.Entities.Node: {}\n  - Engine.Render.Camera: {}\n";
constexpr const char* canvasTemplate =
    "name: canvas\nrectTransform: {}\ncomponents:\n  - Kestro.Entities.Node: {}\n  - Engine.UI.Canvas: {}\n";

// Gives the text of a canvas child template whose TestPresentation carries the given
// orderInParent, the value the placement test sorts by.
std::string Presentation(const std::string& name, int order) {
  return "name: " + name + "\nrectTransform: {}\ncomponents:\n  - Kestro.Tests.TestPresentation: {orderInParent: " +
         std::to_string(order) + "}\n";
}

// Reads the names in the transform's child order, so comparing the list also checks sibling order.
std::vector<std::string> ChildNames(const Entities::Node& node) {
  std::vector<std::string> names;
  for (Engine::Transform* child : node.transform().children()) names.push_back(child->object().name());
  return names;
}

// Holds the runtime and machines by pointer because they are made in Use, after the test has
// chosen its files and build index, and not when the fixture is constructed.
class ScenesTest : public ::testing::Test {
 protected:
  // Must run before any ScenesManager call in a test, since the runtime pointer is null until
  // then. The runtime is made first, and the machines and the resource root are set up while it
  // exists.
  void Use(const Testing::AssetFolder& folder, int sceneBuildIndex = 0) {
    runtime = std::make_unique<Runtime>(RuntimeOptions{0, sceneBuildIndex});
    global = std::make_unique<Testing::TestGlobalMachine>();
    ui = std::make_unique<Testing::TestUIMachine>();
    ResourcesContext::SetRoot(folder.root());
    // Makes TestPresentation the type that counts as a presentation, matching the component named
    // in the templates from Presentation.
    ScenesManager::SetPresentationBase(&Engine::TypeOf<Testing::TestPresentation>());
  }
  // Releases in the reverse order of Use, so both machines are gone before the runtime they were
  // made under.
  void TearDown() override {
    ui.reset();
    global.reset();
    runtime.reset();
  }

  Testing::AssetFolder assets;
  std::unique_ptr<Runtime> runtime;
  std::unique_ptr<Testing::TestGlobalMachine> global;
  std::unique_ptr<Testing::TestUIMachine> ui;
};

TEST_F(ScenesTest, PresentationsArePlacedUnderTheCanvasByOrderInParent) {
  assets.Write("Templates/Cameras/camera.main.yaml", cameraTemplate);
  assets.Write("Templates/UI/canvas.yaml", canvasTemplate);
  // File names run a, b, c, d while the orders are 2, 0, 1, 1, so plain listing order would put
  // menu first and fail the test.
  assets.Write("Templates/UI/Screens/a.yaml", Presentation("menu", 2));
  assets.Write("Templates/UI/Screens/b.yaml", Presentation("game", 0));
  assets.Write("Templates/UI/Screens/c.yaml", Presentation("finish", 1));
  assets.Write("Templates/UI/Screens/d.yaml", Presentation("store", 1));  // equal: listing order
  Use(assets);

  ScenesManager::InstantiateBaseSceneTemplates();
  ASSERT_NE(CanvasManager::canvas(), nullptr);
  // Sorted by order: game 0, then finish and store, both 1, then menu 2. Finish stays ahead of
  // store because c.yaml is listed before d.yaml, so the sort has to be stable.
  EXPECT_THAT(ChildNames(*CanvasManager::canvas()), ElementsAre("game", "finish", "store", "menu"));
  ASSERT_NE(CameraManager::camera(), nullptr);
  EXPECT_EQ(CameraManager::camera()->GetName(), "camera.main");
  EXPECT_NE(CameraManager::GetEngineCamera(), nullptr);
  EXPECT_NE(CanvasManager::GetEngineCanvas(), nullptr);
}

TEST_F(ScenesTest, WithoutACameraTemplateTheSceneBuildFails) {
  assets.Write("Templates/UI/canvas.yaml", canvasTemplate);
  Use(assets);
  // Accepts any exception type, whereas the missing canvas below must give a std::runtime_error.
  EXPECT_ANY_THROW(ScenesManager::InstantiateBaseSceneTemplates());
}

TEST_F(ScenesTest, WithoutACanvasTemplateTheSceneBuildFails) {
  assets.Write("Templates/Cameras/camera.main.yaml", cameraTemplate);
  Use(assets);
  EXPECT_THROW(ScenesManager::InstantiateBaseSceneTemplates(), std::runtime_error);
}

TEST_F(ScenesTest, StartingFromAnotherSceneBuildsOnlyTheAutomaticObjects) {
  assets.Write("Templates/Cameras/camera.main.yaml", cameraTemplate);
  assets.Write("Templates/UI/canvas.yaml", canvasTemplate);
  assets.Write("Templates/Misc/lamp.yaml", "name: lamp\ncomponents:\n  - Kestro.Tests.CountingNode: {}\n");
  assets.Write("Templates/Auto/helper.yaml", "name: helper\ncomponents:\n  - Kestro.Tests.CountingNode: {}\n");
  // Build index 1 stands for starting in a scene other than the first, which is index 0.
  Use(assets, 1);

  ScenesManager::Initialize();
  EXPECT_EQ(CameraManager::camera(), nullptr);
  EXPECT_EQ(runtime->world().Find("lamp"), nullptr);
  // The helper template is present, but Initialize alone must not build it.
  EXPECT_EQ(runtime->world().Find("helper"), nullptr);
  Events::ApplicationLoaded().Call();
  ASSERT_NE(runtime->world().Find("helper"), nullptr);
  // No frame has run since the event, so the helper was already woken within the call.
  EXPECT_EQ(runtime->world().Find("helper")->GetComponent<Testing::CountingNode>()->creates, 1);
}

TEST_F(ScenesTest, TheFirstSceneBuildsTheBaseObjectsAtOnce) {
  assets.Write("Templates/Cameras/camera.main.yaml", cameraTemplate);
  assets.Write("Templates/UI/canvas.yaml", canvasTemplate);
  assets.Write("Templates/Misc/lamp.yaml", "name: lamp\ncomponents:\n  - Kestro.Tests.CountingNode: {}\n");
  Use(assets);
  ScenesManager::Initialize();
  EXPECT_NE(CameraManager::camera(), nullptr);
  // The lamp lies outside the camera, UI and Auto folders, so this covers ordinary templates being
  // built along with the base ones.
  EXPECT_NE(runtime->world().Find("lamp"), nullptr);
}

TEST_F(ScenesTest, TheShippedTemplatesBuildTheBaseScene) {
  // The shipped base templates as they stand; the rest of the shipped folder names the game's
  // classes, which this binary does not have (the game's tests build the whole shipped scene).
  // The shipped camera is the game's rig (CameraMain): a plain camera stands in for it here.
  Testing::AssetFolder shipped;
  shipped.Write("Templates/Cameras/camera.main.yaml", cameraTemplate);
  // The layer settings are copied too because the last check looks up the layer named UI. A file
  // that cannot be opened reads as an empty string and is written as an empty file, so a wrong
  // path shows up later as a failed build or check.
  for (const char* file : {"Templates/UI/canvas.yaml", "Settings/layers.yaml"}) {
    std::ifstream in(std::string(KESTRO_SOURCE_DIR) + "/assets/" + file);
    shipped.Write(file, std::string(std::istreambuf_iterator<char>(in), {}));
  }
  Use(shipped);
  ScenesManager::InstantiateBaseSceneTemplates();
  ASSERT_NE(CameraManager::GetEngineCamera(), nullptr);
  ASSERT_NE(CanvasManager::GetEngineCanvas(), nullptr);
  EXPECT_EQ(CanvasManager::canvas()->object().layer(), runtime->world().NameToLayer("UI"));
}

}  // namespace
}  // namespace Kestro::Managers
