/*
 * Loads the colour schemes at boot, picks one when the location changes and pushes its colours
 * into the renderer, camera, sun and materials. Events drive it: a location change goes through
 * SetScheme to UpdateColors, the store event overwrites some of the lights, and the menu event
 * paints the current scheme again. The state belongs to the current Runtime, and the scheme
 * pointers handed out stay owned by it. Initialize has to run first, since it fills the list and
 * makes the subscriptions.
 */
#include "game/generation/world/ColorSchemeManager.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/World.h"
#include "engine/io/DataAsset.h"
#include "engine/io/DataError.h"
#include "engine/io/Resources.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "framework/core/BootTable.h"
#include "framework/core/Events.h"
#include "framework/core/Runtime.h"
#include "framework/resources/scenes/CameraManager.h"
#include "framework/resources/scenes/MaterialsManager.h"
#include "framework/resources/scenes/ResourcesContext.h"
#include "framework/resources/storage/StorageManager.h"
#include "game/core/ApplicationSettings.h"
#include "game/core/Events.h"
#include "game/core/SettingsManager.h"
#include "game/flow/scene/SceneLight.h"
#include "game/flow/scene/SceneManager.h"

namespace Kestro::Application::Managers {

namespace {
using Kestro::Managers::StorageManager;

// Owns the loaded schemes and remembers the selection. The raw pointers here all lead into `owned`
// unless a caller hands SetScheme a scheme of its own.
struct ColorSchemeState {
  std::vector<std::unique_ptr<Generation::Scheme>> owned;
  // The same schemes in load order, without ownership, for GetSchemes and the search by location.
  std::vector<Generation::Scheme*> schemes;
  Generation::Scheme* defaultScheme = nullptr;
  Generation::Scheme* currentScheme = nullptr;
  Generation::Scheme* previousScheme = nullptr;
  // -1 means that no stored number is waiting, so the next location change draws one.
  std::int32_t lastSavedScheme = -1;
  Engine::Color fogColor;
};
ColorSchemeState& Slot() { return Runtime::Current().ManagerState<ColorSchemeState>(ColorSchemeManager::bootKey); }

// 8 bits a channel, as the fog colour is kept.
float Byte(float v) { return std::round(std::clamp(v, 0.0f, 1.0f) * 255.0f) / 255.0f; }
// Rounds to 8 bits before and after blending, so the result is a value 8-bit colours can hold. A
// channel going from 0 to 0.5 at t = 0.1 first becomes 0 and 128/255, blends to 12.8/255 and ends
// as 13/255.
Engine::Color Lerp32(const Engine::Color& a, const Engine::Color& b, float t) {
  const Engine::Color c = Engine::Color::Lerp(Engine::Color(Byte(a.r), Byte(a.g), Byte(a.b), Byte(a.a)),
                                              Engine::Color(Byte(b.r), Byte(b.g), Byte(b.b), Byte(b.a)), t);
  return Engine::Color(Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
}

// Just the lookup failure std::out_of_range is swallowed; other exceptions still reach the caller.
void SetMaterialColor(const char* name, const Engine::Color& color) {
  try {
    Kestro::Managers::MaterialsManager::GetMaterialByName(name).SetColor("_BaseColor", color);
  } catch (const std::out_of_range&) {
    // A material the game does not ship is not coloured.
  }
}

// Null when the scene has no light, so callers test the result before they write to it.
Engine::Render::Light* SunLight() {
  Entities::SceneLight* light = SceneManager::light();
  return light ? light->GetLight() : nullptr;
}
}  // namespace

// Throws when no scheme was loaded, before the subscriptions are made, so the handlers are not
// attached to an empty list.
void ColorSchemeManager::Initialize() {
  ColorSchemeState& s = Slot();
  s.owned.clear();
  s.schemes.clear();
  const Engine::IO::Resources& resources = Kestro::Managers::ResourcesContext::Resources();
  for (auto& loaded : Engine::IO::LoadDataAssets(resources, "ColorSchemes", Kestro::Managers::ResourcesContext::ReadContext(),
                                                  &Engine::TypeOf<Generation::Scheme>())) {
    // Ownership moves from the loader's result into `owned`. The cast relies on the loaded assets
    // being of the Scheme type passed to the loader.
    s.owned.emplace_back(static_cast<Generation::Scheme*>(loaded.asset.release()));
    s.schemes.push_back(s.owned.back().get());
  }
  // This check also keeps the front() below valid.
  if (s.schemes.empty())
    throw Engine::IO::DataError(resources.DisplayName(resources.root() / "ColorSchemes"), 0, "",
                                "the game needs at least one colour scheme");
  // The default is the first scheme in load order, whatever its location or number.
  s.defaultScheme = s.schemes.front();
  s.lastSavedScheme = StorageManager::GetInt(lastSavedSchemeKey, -1);
  Kestro::Events::ApplicationFinished() += Subscriber(&ColorSchemeManager::OnApplicationFinished);
  Events::StoreState() += Subscriber(&ColorSchemeManager::OnStoreState);
  Events::MenuState() += Subscriber(&ColorSchemeManager::OnMenuState);
  Events::LocationChanged() += Subscriber(&ColorSchemeManager::OnLocationChanged);
}

// Gathers the schemes of this location, sorts them by number, chooses one and applies it. A
// location without schemes is an error, and it is raised before the current scheme or the stored
// number is touched.
void ColorSchemeManager::OnLocationChanged(std::int32_t index) {
  ColorSchemeState& s = Slot();
  std::vector<Generation::Scheme*> candidates;
  for (Generation::Scheme* scheme : s.schemes)
    if (scheme->locationIndex == index) candidates.push_back(scheme);
  // The sort is stable, so schemes with equal numbers stay in load order.
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const Generation::Scheme* a, const Generation::Scheme* b) { return a->schemeIndex < b->schemeIndex; });
  if (candidates.empty()) throw std::logic_error(fmt::format("location {} has no colour scheme", index));
  Generation::Scheme* chosen = nullptr;
  if (s.lastSavedScheme == -1) {
    // The result is used as an index, so the upper bound must be excluded: with three candidates
    // the draw has to give 0, 1 or 2.
    const int position = Runtime::Current().world().random().Range(0, static_cast<int>(candidates.size()));
    s.lastSavedScheme = position;
    // Written and saved at once, before the colours are applied, so the choice does not depend on
    // a later save.
    StorageManager::SetInt(lastSavedSchemeKey, position);
    StorageManager::Save();
    chosen = candidates[static_cast<std::size_t>(position)];
  } else {
    for (Generation::Scheme* c : candidates)
      if (c->schemeIndex == s.lastSavedScheme) chosen = c;
    // A stored number this location does not have (the schemes changed since): its first scheme.
    if (!chosen) chosen = candidates.front();
  }
  SetScheme(chosen);
  s.lastSavedScheme = -1;  // in memory only: the next location change draws again
}

// Setting the scheme that is already current does nothing: it neither repaints nor changes the
// previous scheme. To repaint after the lights were altered, call UpdateColors. A null scheme is
// accepted and becomes current, but the scene keeps the colours it had.
void ColorSchemeManager::SetScheme(Generation::Scheme* scheme) {
  ColorSchemeState& s = Slot();
  if (scheme == s.currentScheme) return;
  s.previousScheme = s.currentScheme;
  s.currentScheme = scheme;
  UpdateColors();
}

// Writes the current scheme to the scene and can be repeated freely, as it reads the scheme and
// accumulates nothing. The renderer, camera and sun are each optional; a missing one is skipped
// and the rest are still coloured.
void ColorSchemeManager::UpdateColors() {
  ColorSchemeState& s = Slot();
  const Generation::Scheme* scheme = s.currentScheme;
  if (!scheme) return;
  // Kept for GetFogColor; the renderer below receives the two unblended fog colours instead.
  s.fogColor = Lerp32(scheme->fogStartColor, scheme->fogEndColor, 0.1f);
  Engine::World& world = Runtime::Current().world();
  if (auto* renderer = world.GetSubsystem<Engine::Render::Renderer>()) {
    renderer->ambient.sky = glm::vec3(scheme->skyColor.ToVec4());
    renderer->ambient.equator = glm::vec3(scheme->equatorColor.ToVec4());
    renderer->ambient.ground = glm::vec3(scheme->groundColor.ToVec4());
    renderer->SetGlobalColor(fogStartColorPropertyName, scheme->fogStartColor);
    renderer->SetGlobalColor(fogEndColorPropertyName, scheme->fogEndColor);
  }
  // The far fog and the sky are one colour, so the track fades into the sky.
  if (Engine::Render::Camera* camera = Kestro::Managers::CameraManager::GetEngineCamera())
    camera->backgroundColor = scheme->fogEndColor;
  if (Engine::Render::Light* sun = SunLight()) {
    sun->color = scheme->directionalLightColor;
    sun->intensity = scheme->directionalIntensity;
  }
  SetMaterialColor(decorationMaterialName, scheme->decorationsColor);
  SetMaterialColor(treesMaterialName, scheme->decorationsColor);
  SetMaterialColor(platformMaterialName, scheme->platformsColor);
  SetMaterialColor(crackMaterialName, scheme->platformsColor);
  // A copy, so that the lower alpha reaches the bridge material alone and the scheme's platform
  // colour stays as loaded.
  Engine::Color bridge = scheme->platformsColor;
  bridge.a = 0.45f;
  SetMaterialColor(bridgeFrontMaterialName, bridge);
}

// Calls UpdateColors directly because the scheme has not changed in the store, and SetScheme would
// return early and leave the store lights on.
void ColorSchemeManager::OnMenuState() { UpdateColors(); }

// Replaces just the sky, the equator and the sun's colour. The ground light, sun intensity, fog
// and materials keep the scheme's values, and the current scheme is not changed.
void ColorSchemeManager::SetStoreLights() {
  const Settings::Application& settings = SettingsManager::application();
  if (auto* renderer = Runtime::Current().world().GetSubsystem<Engine::Render::Renderer>()) {
    renderer->ambient.sky = glm::vec3(settings.storeLightSky.ToVec4());
    renderer->ambient.equator = glm::vec3(settings.storeLightEquator.ToVec4());
  }
  if (Engine::Render::Light* sun = SunLight()) sun->color = settings.storeLightDirectional;
}

void ColorSchemeManager::OnStoreState() { SetStoreLights(); }

// Goes through SetScheme, so nothing is repainted when the default scheme is already current.
void ColorSchemeManager::OnApplicationFinished() { SetScheme(Slot().defaultScheme); }

Generation::Scheme* ColorSchemeManager::GetCurrentScheme() { return Slot().currentScheme; }
Generation::Scheme* ColorSchemeManager::GetPreviousScheme() { return Slot().previousScheme; }
Generation::Scheme* ColorSchemeManager::GetDefaultScheme() { return Slot().defaultScheme; }
// A reference to the live list, not a copy; running Initialize again empties and refills it.
const std::vector<Generation::Scheme*>& ColorSchemeManager::GetSchemes() { return Slot().schemes; }
// Gives -1 again once a location change has been handled, so it does not tell which scheme is
// shown; GetCurrentScheme does.
std::int32_t ColorSchemeManager::GetLastSavedScheme() { return Slot().lastSavedScheme; }
Engine::Color ColorSchemeManager::GetFogColor() { return Slot().fogColor; }

}  // namespace Kestro::Application::Managers

KESTRO_CLASS_INITIALISER(Kestro::Application::Managers::ColorSchemeManager::bootKey,
                         &Kestro::Application::Managers::ColorSchemeManager::Initialize)
