#pragma once
// Makes the player's runner at every reset: from its pool, at (4, 0, 0), idle, in the player's colour.
namespace Kestro::Application::Entities {
class Player;
}

namespace Kestro::Application::Managers {

class PlayerManager {
 public:
  static constexpr const char* bootKey = "Kestro.Application.Managers.PlayerManager";
  PlayerManager() = delete;

  // The player's runner of the current level, or none before the first reset.
  static Entities::Player* GetCurrentPlayer();

  static void Initialize();
  static void OnReset();
};

}  // namespace Kestro::Application::Managers
