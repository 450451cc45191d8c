#include "game/Boot.h"

#include <memory>

#include "engine/core/World.h"
#include "engine/io/Resources.h"
#include "engine/ui/UISystem.h"
#include "framework/core/Runtime.h"
#include "framework/resources/scenes/ResourcesContext.h"
#include "framework/resources/settings/SettingsManager.h"
#include "game/flow/GlobalStateMachine.h"
#include "game/flow/UIStateMachine.h"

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

constexpr const char* settingsManagerKey = "Kestro.Managers.SettingsManager";
constexpr const char* scenesManagerKey = "Kestro.Managers.ScenesManager";
constexpr const char* fontPath = "Fonts/DejaVuSans-Bold.ttf";

// The game's one bold rounded face for every label that names no font of its own.
void UseGameFont(Engine::World& world) {
  auto* ui = world.GetSubsystem<Engine::UI::UISystem>();
  if (!ui || ui->defaultFont()) return;
  const auto path = Kestro::Managers::ResourcesContext::Resources().root() / fontPath;
  ui->SetDefaultFont(ui->LoadFont(path.string()));
}
}  // namespace

void Boot(Runtime& runtime, const BootOptions& options) {
  if (!options.assets.empty()) {
    Kestro::Managers::ResourcesContext::SetRoot(options.assets);
    Kestro::Managers::SettingsManager::SetResourceRoot(options.assets);
  }
  UseGameFont(runtime.world());
  GameMachines& machines = runtime.Slot<GameMachines>();
  if (!machines.global) machines.global = std::make_unique<Controllers::GlobalStateMachine>();
  if (!machines.ui) machines.ui = std::make_unique<Controllers::UIStateMachine>();
  // What the engine does once the first scene has loaded: settings first, then the scene, whose
  // preload screen starts the Director as it is made.
  runtime.EnsureClassInitialised(settingsManagerKey);
  runtime.EnsureClassInitialised(scenesManagerKey);
}

}  // namespace Kestro::Application
