/*
 * Boots the framework from a temporary asset folder and checks what is left in place once loading
 * ends. The template files are written before the runtime exists, then the asset root and the
 * settings root are set, and Director::Initialize starts the boot. The frames that follow carry it
 * through, after which the pools, camera, canvas, automatic object, materials and tween default
 * are read back.
 */
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"
#include "framework/core/Director.h"
#include "framework/core/Runtime.h"
#include "framework/resources/pools/PoolsManager.h"
#include "framework/resources/scenes/CameraManager.h"
#include "framework/resources/scenes/MaterialsManager.h"
#include "framework/resources/scenes/ResourcesContext.h"
#include "framework/resources/settings/SettingsManager.h"
#include "framework/scene/CanvasManager.h"
#include "tests/framework/core/TestMachines.h"
#include "tests/framework/resources/pools/AssetFolder.h"
#include "tests/framework/scene/TestNodes.h"

namespace Kestro::Managers {
namespace {

// The whole boot with a small asset folder: pools with their start elements, the base scene, the
// automatic objects once the application has loaded.
TEST(SceneBoot, TheBootMakesThePoolsTheSceneAndTheAutomaticObjects) {
  Testing::AssetFolder assets;
  assets.Write("Templates/Cameras/camera.main.yaml",
               "name: camera.main\ncomponents:\n  - Kestro.Entities.Node: {}\n  - Engine.Render.Camera: {}\n");
  assets.Write("Templates/UI/canvas.yaml",
               "name: canvas\nrectTransform: {}\ncomponents:\n  - Kestro.Entities.Node: {}\n  - Engine.UI.Canvas: {}\n");
  // PrefilledNode is what ties this template to the pool whose capacity is checked after the boot.
  assets.Write("Templates/Fx/spark.yaml", "name: spark\ncomponents:\n  - Kestro.Tests.PrefilledNode: {}\n");
  assets.Write("Templates/Auto/helper.yaml", "name: helper\ncomponents:\n  - Kestro.Tests.CountingNode: {}\n");
  assets.Write("Materials/Coin.yaml", "shader: Unlit\n");

  Runtime runtime;
  Testing::TestGlobalMachine global;
  Testing::TestUIMachine ui;
  ResourcesContext::SetRoot(assets.root());
  // The shipped settings name game classes, which this binary does not link.
  SettingsManager::SetResourceRoot(std::filesystem::path(KESTRO_SOURCE_DIR) / "tests/framework/fixtures/assets");
  Director::Initialize({});
  // The boot goes on over frames, so nothing is checked straight after Initialize.
  runtime.RunFrames(200);

  // Checked first so that a failed boot stops the test here and prints its message.
  ASSERT_EQ(runtime.director().bootError, "");
  ASSERT_TRUE(Director::IsApplicationLoaded());
  // The test never asks for an element, so a capacity of 2 comes from the boot alone.
  EXPECT_EQ(PoolsManager::GetPool<Testing::PrefilledNode>().GetCapacity(), 2);
  ASSERT_NE(CameraManager::camera(), nullptr);
  ASSERT_NE(CanvasManager::canvas(), nullptr);
  Engine::Object* helper = runtime.world().Find("helper");
  ASSERT_NE(helper, nullptr);
  // A count of 1 shows that the helper was woken, and not twice.
  EXPECT_EQ(helper->GetComponent<Testing::CountingNode>()->creates, 1);
  EXPECT_EQ(MaterialsManager::GetMaterials().size(), 1u);
  EXPECT_EQ(runtime.world().GetSubsystem<Engine::Tweening::TweenManager>()->defaultEase(),
            Engine::Tweening::Ease::Linear);
}

}  // namespace
}  // namespace Kestro::Managers
