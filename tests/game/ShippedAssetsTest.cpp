// Every asset the game ships loads, and every template instantiates: a broken file fails here,
// naming itself, instead of at the player's start-up.
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "engine/animation/AnimationAssets.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/Synth.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/io/Resources.h"
#include "engine/io/Template.h"
#include "engine/render/RenderAssets.h"
#include "framework/core/Runtime.h"
#include "framework/resources/scenes/ResourcesContext.h"
#include "framework/resources/settings/SettingsManager.h"

namespace {

namespace fs = std::filesystem;

fs::path ShippedAssets() { return fs::path(KESTRO_SOURCE_DIR) / "assets"; }

TEST(ShippedAssets, SettingsLoad) {
  Kestro::Runtime runtime;
  // The root must be set before Initialize, which loads the settings from it.
  Kestro::Managers::SettingsManager::SetResourceRoot(ShippedAssets());
  ASSERT_NO_THROW(Kestro::Managers::SettingsManager::Initialize());
  const auto& byName = Kestro::Managers::SettingsManager::GetSettings();
  for (const char* name : {"settings.application", "settings.music", "settings.sound"})
    EXPECT_TRUE(byName.count(name)) << name;
}

// Each template is loaded, built and destroyed inside its own try block, so a broken one is
// reported with its path and the walk goes on to the rest.
TEST(ShippedAssets, EveryTemplateInstantiates) {
  Kestro::Runtime runtime;
  Kestro::Managers::ResourcesContext::SetRoot(ShippedAssets());
  const auto& resources = Kestro::Managers::ResourcesContext::Resources();
  int count = 0;
  for (const auto& entry : resources.List("Templates", true)) {
    const std::string ext = entry.file.extension().string();
    if (ext != ".yaml" && ext != ".yml") continue;
    // The listing goes into subfolders, so these files turn up with the same extension as the
    // templates.
    if (entry.path.find("/data/") != std::string::npos) continue;  // panel data files, not templates
    SCOPED_TRACE(entry.path);
    try {
      const auto tmpl = Engine::IO::Template::Load(resources, entry.path,
                                                   Kestro::Managers::ResourcesContext::ReadContext());
      Engine::Object& made = tmpl.Instantiate(runtime.world());
      EXPECT_FALSE(made.name().empty());
      runtime.world().DestroyImmediate(made);
      // Reached only when nothing was thrown, so the final check needs at least one template that
      // really built.
      ++count;
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what();
    }
  }
  EXPECT_GT(count, 0);
}

// The names come from the assets' own listings, so a new file is covered without a change here.
// Each failure prints its name, and the loops go on.
TEST(ShippedAssets, EveryMaterialMeshAndSpriteLoads) {
  Engine::Render::RenderAssets assets(ShippedAssets());
  for (const auto& name : assets.List("Materials")) EXPECT_NO_THROW(assets.GetMaterial(name)) << name;
  for (const auto& name : assets.List("Models")) EXPECT_NO_THROW(assets.GetMesh(name)) << name;
  for (const auto& name : assets.List("Sprites")) EXPECT_NO_THROW(assets.GetSprite(name)) << name;
}

// Walks the animation folder itself and turns each file path into the name the loader expects,
// then loads it as a controller or as a clip.
TEST(ShippedAssets, EveryAnimationClipAndControllerLoads) {
  Engine::Animation::AnimationAssets assets(ShippedAssets());
  int count = 0;
  for (const auto& file : fs::recursive_directory_iterator(ShippedAssets() / Engine::Animation::AnimationAssets::folder)) {
    if (file.path().extension() != ".yaml") continue;
    auto name = fs::relative(file.path(), ShippedAssets() / Engine::Animation::AnimationAssets::folder);
    // Only the last extension goes: "Runner/runner.controller.yaml" becomes
    // "Runner/runner.controller", whose own extension is then ".controller" and selects the loader
    // below.
    name.replace_extension();
    SCOPED_TRACE(name.generic_string());
    try {
      // Controllers end in ".controller"; everything else is a clip.
      if (name.extension() == ".controller") EXPECT_FALSE(assets.GetController(name.generic_string()).layers.empty());
      else EXPECT_GT(assets.GetClip(name.generic_string())->length, 0.0f);
      ++count;
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what();
    }
  }
  EXPECT_GT(count, 0);
}

TEST(ShippedAssets, EverySoundRecipeRendersAndTheMixerLoads) {
  int recipes = 0;
  for (const auto& file : fs::directory_iterator(ShippedAssets() / "Audio")) {
    // mixer.yaml lies in the same folder but is not a sound recipe, so it is left out here and
    // loaded by itself at the end.
    if (file.path().extension() != ".yaml" || file.path().stem() == "mixer") continue;
    SCOPED_TRACE(file.path().string());
    try {
      const auto clip = Engine::Audio::SynthesizeFile(file.path().string());
      // A recipe has to give sound of some length; one that renders to nothing fails even though
      // it was read without an error.
      EXPECT_GT(clip.length(), 0.0f);
      ++recipes;
    } catch (const std::exception& e) {
      ADD_FAILURE() << e.what();
    }
  }
  // Guards against a walk that finds no recipe, which would otherwise pass without testing
  // anything.
  EXPECT_GT(recipes, 0);
  EXPECT_NO_THROW(Engine::Audio::AudioMixer::Load((ShippedAssets() / "Audio" / "mixer.yaml").string()));
}

}  // namespace
