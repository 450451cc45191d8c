#pragma once
// The ranges every tuning value of the application settings must lie in, whether it comes from
// the shipped file or from remote configuration. A value outside them does not crash the game but
// stalls it (track laid for ever inside one frame, a runner that never starts or never comes
// back), so the shipped file is refused at boot and a remote document is refused whole.
#include <string>

#include "engine/io/DataNode.h"

namespace Kestro::Application::Settings {
class Application;
}

namespace Kestro::Application::Checks {

// Checks the values `root` names (a map of field names). A pair of values that must be ordered
// (the key gap's min and max) is taken from `root`, or from `current` (when given) for the one it
// leaves out. Throws Engine::IO::DataError naming `file`, the line and the key.
void CheckTuning(const Engine::IO::DataNode& root, const std::string& file,
                 const Settings::Application* current = nullptr);

}  // namespace Kestro::Application::Checks
