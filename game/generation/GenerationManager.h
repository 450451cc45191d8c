#pragma once
// Owns the two controllers, the blocks controller then the environment controller, and drives
// them: at every reset both start over and lay their first blocks; in every frame of the Game,
// PreFinish and Finish states they lay ahead of the race and clean behind it.
#include <memory>
#include <vector>

#include "game/generation/controllers/Controller.h"

namespace Kestro::Application::Generation {
class BlocksController;
class EnvironmentController;
}  // namespace Kestro::Application::Generation

namespace Kestro::Application::Managers {

class GenerationManager {
 public:
  static constexpr const char* bootKey = "Kestro.Application.Managers.GenerationManager";
  GenerationManager() = delete;

  static const std::vector<std::unique_ptr<Generation::Controller>>& GetControllers();
  static Generation::BlocksController& GetBlocksController();
  static Generation::EnvironmentController& GetEnvironmentController();

  // Reset, generate, clean: what a framework reset does.
  static void ResetControllers();
  // Generate, then clean, for every controller: what a race frame does.
  static void Step();
  // Off: every laid element goes back to its pool and nothing is laid until it is on again (a race
  // on a hand-built track, in tools and tests). On by default.
  static void SetEnabled(bool enabled);
  static bool IsEnabled();

  static void Initialize();

 private:
  static void OnReset();
  static void OnUpdate();
};

}  // namespace Kestro::Application::Managers
