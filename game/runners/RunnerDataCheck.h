#pragma once
// Checks of the runner's data that the readers cannot make: tuning values the runner cannot run
// on (a running speed or charge time of zero, say), and player templates missing a reference the
// player does not look up for itself. A failure throws Engine::IO::DataError naming the file,
// the line and the key. The game runs them when it is prepared, before anything runs.
#include <string_view>

namespace Engine::IO {
class Resources;
}

namespace Kestro::Application::Checks {

// Settings/settings.application: the fields the runner divides by, accelerates by or waits on are
// there, and every tuning value lies in its range (TuningRules).
void CheckRunnerSettings(const Engine::IO::Resources& resources);
// Every template whose root carries the player's runner: its five references are assigned.
void CheckRunnerTemplates(const Engine::IO::Resources& resources);

}  // namespace Kestro::Application::Checks
