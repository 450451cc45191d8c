/*
 * Runs data assets through their parsers and loaders and discards the results, so the outcome is
 * either a normal return or an exception. CheckShippedAssets runs the checks in a fixed order and
 * the first failure ends the pass, leaving the later assets unread. The physics check looks layer
 * names up in the current runtime's world, while the render and template checks work through the
 * shared objects of ResourcesContext, so these must be ready before the call.
 */
#include "framework/resources/AssetCheck.h"

#include <stdexcept>

#include <fmt/format.h>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/Synth.h"
#include "engine/core/World.h"
#include "engine/io/DataError.h"
#include "engine/io/Resources.h"
#include "engine/io/Template.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/render/RenderAssets.h"
#include "framework/core/Runtime.h"
#include "framework/resources/scenes/ResourcesContext.h"
#include "framework/services/Api.h"
#include "framework/services/Publisher.h"

namespace Kestro::Managers {

namespace {

constexpr const char* physicsPath = "Settings/physics";

// The comparison is case-sensitive: "coin.yaml" and "coin.yml" match, "coin.YAML" does not and
// would be passed over.
bool IsYaml(const Engine::IO::ResourceEntry& entry) {
  const std::string ext = entry.file.extension().string();
  return ext == ".yaml" || ext == ".yml";
}

// A missing physics file is accepted. When there is one, parsing covers its form, and the loop
// then checks what needs the world: that both layer names of each ignored pair exist.
void CheckPhysics(const Engine::IO::Resources& resources) {
  const auto file = resources.TryFind(physicsPath);
  if (!file) return;
  const std::string name = resources.DisplayName(*file);
  const auto settings = Engine::Physics::ParsePhysicsSettings(resources.LoadText(physicsPath), name);
  const Engine::World& world = Runtime::Current().world();
  for (const auto& pair : settings.ignoreCollisions)
    for (const std::string* layer : {&pair.a, &pair.b})
      if (world.NameToLayer(*layer) < 0)
        throw Engine::IO::DataError(name, pair.line, "ignoreCollisions", fmt::format("no layer named \"{}\"", *layer));
}

void CheckAudio(const Engine::IO::Resources& resources) {
  for (const auto& entry : resources.List("Audio", true)) {
    // Recorded clips such as "coin.wav" are passed over here; their contents are not decoded by
    // this check.
    if (!IsYaml(entry)) continue;
    const std::string text = resources.LoadText(entry.path);
    const std::string name = resources.DisplayName(entry.file);
    // The mixer is the one file of groups; every other file is a recipe (parsed, not played).
    if (entry.file.stem() == "mixer") (void)Engine::Audio::AudioMixer::Parse(text, name);
    else (void)Engine::Audio::ParseSynthRecipe(text, name);
  }
}

// Fetching an asset by name makes the library read it, so listing each folder and getting every
// name is the whole check.
void CheckRenderAssets() {
  Engine::Render::RenderAssets& assets = ResourcesContext::RenderAssets();
  for (const auto& name : assets.List("Materials")) (void)assets.GetMaterial(name);
  for (const auto& name : assets.List("Models")) (void)assets.GetMesh(name);
  for (const auto& name : assets.List("Sprites")) (void)assets.GetSprite(name);
}

void CheckTemplates(const Engine::IO::Resources& resources) {
  const Engine::IO::ReadContext& context = ResourcesContext::ReadContext();
  for (const auto& entry : resources.List("Templates", true))
    if (IsYaml(entry)) (void)Engine::IO::Template::Load(resources, entry.path, context);
}

}  // namespace

void CheckShippedAssets(const Engine::IO::Resources& resources) {
  CheckPhysics(resources);
  (void)Api::Api::GetBasement();  // reads Settings/api
  // The publisher's values file is optional, so its absence is not an error; a file that exists
  // must be readable.
  if (resources.Exists(Services::Publisher::valuesPath)) (void)Services::Publisher::GetValues();
  CheckAudio(resources);
  CheckRenderAssets();
  CheckTemplates(resources);
}

}  // namespace Kestro::Managers
