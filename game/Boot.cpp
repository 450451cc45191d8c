#include "game/Boot.h"

#include <memory>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/World.h"
#include "engine/io/LayerTable.h"
#include "engine/io/Resources.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UISystem.h"
#include "framework/resources/scenes/ResourcesContext.h"
#include "framework/resources/settings/SettingsManager.h"
#include "framework/resources/storage/StorageManager.h"
#include "game/flow/GlobalStateMachine.h"
#include "game/flow/UIStateMachine.h"
#include "game/runners/RunnerDataCheck.h"

namespace Kestro::Application {

namespace {
// The run's two machines; the UI machine is bound to the global one, so it goes first.
struct GameMachines {
  std::unique_ptr<Controllers::GlobalStateMachine> global;
  std::unique_ptr<Controllers::UIStateMachine> ui;
  ~GameMachines() {
    ui.reset();
    global.reset();
  }
};

struct Prepared {
  bool done = false;
};

constexpr const char* settingsManagerKey = "Kestro.Managers.SettingsManager";
constexpr const char* scenesManagerKey = "Kestro.Managers.ScenesManager";
constexpr const char* fontPath = "Fonts/DejaVuSans-Bold.ttf";
constexpr const char* physicsSettingsPath = "Settings/physics.yaml";
}  // namespace

RuntimeOptions RuntimeOptionsFor(const BootOptions& options) {
  RuntimeOptions runtimeOptions;
  runtimeOptions.seed = options.seed;
  return runtimeOptions;
}

std::optional<BootOptions::LocationChoice> ParseLocationChoice(std::string_view text) {
  auto number = [](std::string_view t, std::int32_t& out) {
    if (t.empty() || t.size() > 6) return false;
    out = 0;
    for (char c : t) {
      if (c < '0' || c > '9') return false;
      out = out * 10 + (c - '0');
    }
    return true;
  };
  BootOptions::LocationChoice choice;
  const auto colon = text.find(':');
  if (!number(text.substr(0, colon), choice.location)) return std::nullopt;
  if (colon != std::string_view::npos && !number(text.substr(colon + 1), choice.scheme)) return std::nullopt;
  return choice;
}

void Prepare(Runtime& runtime, const BootOptions& options) {
  Prepared& prepared = runtime.Slot<Prepared>();
  if (prepared.done) return;
  if (options.assets.empty()) throw std::invalid_argument("the game needs an asset folder");
  Engine::World& world = runtime.world();

  auto* resources = world.GetSubsystem<Engine::IO::Resources>();
  if (!resources) resources = &world.AddSubsystem<Engine::IO::Resources>(options.assets);
  Kestro::Managers::ResourcesContext::SetRoot(options.assets);
  Engine::IO::LayerTable::Load(*resources).ApplyTo(world);
  // Runners probe the ground and poles swing in this world; the layer names must be known first.
  if (!world.GetSubsystem<Engine::Physics::PhysicsWorld>()) {
    auto& physics = world.AddSubsystem<Engine::Physics::PhysicsWorld>(world);
    physics.ApplySettings(
        Engine::Physics::LoadPhysicsSettingsFile((options.assets / physicsSettingsPath).string()));
  }

  if (!options.preferences.empty()) Kestro::Managers::StorageManager::Open(options.preferences.string());
  if (options.location) {
    // Shown as stored progress: the location index, no random location drawn, and the scheme.
    Kestro::Managers::StorageManager::SetInt("currentLocationIndex", options.location->location);
    Kestro::Managers::StorageManager::SetInt("lastSavedLocationIndex", -1);
    if (options.location->scheme >= 0) Kestro::Managers::StorageManager::SetInt("lastSavedScheme", options.location->scheme);
    Kestro::Managers::StorageManager::Save();
  }
  Kestro::Managers::SettingsManager::SetResourceRoot(options.assets);
  Kestro::Managers::SettingsManager::Initialize();
  // What the readers cannot refuse: tuning the runner cannot run on, runner templates missing a reference.
  Checks::CheckRunnerSettings(*resources);
  Checks::CheckRunnerTemplates(*resources);

  auto* ui = world.GetSubsystem<Engine::UI::UISystem>();
  if (!ui) ui = &world.AddSubsystem<Engine::UI::UISystem>(world);
  ui->SetScreenSize(options.screen);
  if (!world.GetSubsystem<Engine::UI::EventSystem>()) world.AddSubsystem<Engine::UI::EventSystem>();
  // The game's one bold rounded face for every label that names no font of its own.
  if (!ui->defaultFont()) {
    try {
      ui->SetDefaultFont(ui->LoadFont((options.assets / fontPath).string()));
    } catch (const std::exception& e) {
      throw std::runtime_error(fmt::format("cannot load the bundled font: {}", e.what()));
    }
  }
  prepared.done = true;
}

void Boot(Runtime& runtime, const BootOptions& options) {
  Prepare(runtime, options);
  GameMachines& machines = runtime.Slot<GameMachines>();
  if (!machines.global) machines.global = std::make_unique<Controllers::GlobalStateMachine>();
  if (!machines.ui) machines.ui = std::make_unique<Controllers::UIStateMachine>();
  // What the engine does once the first scene has loaded: settings first, then the scene, whose
  // preload screen starts the Director as it is made.
  runtime.EnsureClassInitialised(settingsManagerKey);
  runtime.EnsureClassInitialised(scenesManagerKey);
}

}  // namespace Kestro::Application
