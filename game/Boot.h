#pragma once
// The game's one composition root. The app, the tests' whole-game boot and the benchmarks all
// build the game through here, so a run is set up the same way wherever it starts:
//
//   Kestro::Runtime runtime(Kestro::Application::RuntimeOptionsFor(options));
//   Kestro::Application::Prepare(runtime, options);  // assets, layers, settings, interface, font
//   ... the app adds its renderer, sound and platform services here ...
//   Kestro::Application::Boot(runtime, options);     // the machines and the scene: preload, menu
//   runtime.RunFrames(200);                          // the menu is up
//
// Boot runs Prepare itself when it has not run yet, so tests and tools may call Boot alone.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

#include <glm/glm.hpp>

#include "framework/core/Runtime.h"

namespace Kestro::Application {

struct BootOptions {
  // The asset root; required.
  std::filesystem::path assets;
  // The player's preferences file; empty: preferences live in memory for this run only.
  std::filesystem::path preferences;
  std::uint32_t seed = 0;
  // Headless runs lay the interface out for the reference screen; a window gives its own size.
  bool headless = true;
  glm::ivec2 screen{1080, 1920};
  // Start in this location (and scheme, when not -1), as if the player had reached it: written to
  // the player's storage before the boot. For looking at locations (`kestro --location N:S`).
  struct LocationChoice {
    std::int32_t location = 0;
    std::int32_t scheme = -1;
  };
  std::optional<LocationChoice> location;
};

// "N" or "N:S", whole numbers from 0; nothing for anything else.
std::optional<BootOptions::LocationChoice> ParseLocationChoice(std::string_view text);

RuntimeOptions RuntimeOptionsFor(const BootOptions& options);

// What every run of the game needs in its world before the boot: the asset root, the layer names
// (templates and physics name layers), the player's storage, the settings, the canvas system
// with the pointer routing, and the bundled font for labels that name none. Bad shipped data
// throws Engine::IO::DataError or std::invalid_argument with the file, line and key.
void Prepare(Runtime& runtime, const BootOptions& options);

// Makes the global and user-interface state machines, then builds the scene from its templates;
// the preload screen in it boots the Director, whose end (the start-up resets) brings up the menu.
void Boot(Runtime& runtime, const BootOptions& options);

}  // namespace Kestro::Application
