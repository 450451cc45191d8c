#pragma once
// The game's start: makes the global and user-interface state machines, then builds the scene
// from its templates. The preload screen in it boots the Director, whose end (the start-up resets)
// brings up the menu.
//
//   Kestro::Runtime runtime;
//   Kestro::Application::Boot(runtime, {assets});
//   runtime.RunFrames(200);  // the menu is up
#include <filesystem>

namespace Kestro {
class Runtime;
}

namespace Kestro::Application {

struct BootOptions {
  // The asset folder; empty: the one the framework's readers already use.
  std::filesystem::path assets;
};

void Boot(Runtime& runtime, const BootOptions& options = {});

}  // namespace Kestro::Application
