#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/World.h"
#include "framework/core/Director.h"
#include "framework/core/Runtime.h"
#include "framework/resources/scenes/ResourcesContext.h"
#include "framework/resources/settings/SettingsManager.h"
#include "framework/resources/storage/PreferencesKeyValueStore.h"
#include "framework/resources/storage/StorageManager.h"
#include "tests/framework/core/TestMachines.h"

namespace Kestro::Managers {
namespace {

// The boot runs both managers' class initialisers under their entries.
TEST(ResourceBoot, TheBootLoadsSettingsAndStartsStorage) {
  Runtime runtime;
  Testing::TestGlobalMachine global;  // the boot binds state methods to the application's machines
  Testing::TestUIMachine ui;
  // The framework's own settings assets: the shipped folder holds the game's classes.
  SettingsManager::SetResourceRoot(std::filesystem::path(KESTRO_SOURCE_DIR) / "tests/framework/fixtures/assets");
  // Likewise the templates: the shipped ones name the game's classes.
  ResourcesContext::SetRoot(std::filesystem::path(KESTRO_SOURCE_DIR) / "tests/framework/fixtures/assets");
  runtime.world().time().targetFrameRate = 30;
  Director::Initialize({});
  for (int i = 0; i < 200 && !Director::IsApplicationLoaded(); ++i) runtime.world().Frame();
  ASSERT_TRUE(Director::IsApplicationLoaded()) << runtime.director().bootError;

  EXPECT_TRUE(runtime.IsClassInitialised(SettingsManager::bootKey));
  EXPECT_TRUE(runtime.IsClassInitialised(StorageManager::bootKey));
  EXPECT_EQ(runtime.world().time().targetFrameRate, 60);
  EXPECT_EQ(SettingsManager::settings().meta.index, "com.kestro.vault");
  auto* store = dynamic_cast<PreferencesKeyValueStore*>(&runtime.keyValueStore());
  ASSERT_NE(store, nullptr);
  EXPECT_EQ(&store->preferences(), &StorageManager::Preferences());
}

}  // namespace
}  // namespace Kestro::Managers
