#pragma once
// Places the two rivals at every reset of an ordinary level: from the bot pool, at x = −4 and
// x = 0 on the start line (the player stands at x = 4), idle, each with a colour and a name dealt
// from the shuffled lists of the settings. The tutorial level and bonus levels have no bots.
namespace Kestro::Application::Managers {

class BotsManager {
 public:
  static constexpr const char* bootKey = "Kestro.Application.Managers.BotsManager";
  static constexpr int botCount = 2;
  BotsManager() = delete;

  static void Initialize();
  static void OnPostReset();
};

}  // namespace Kestro::Application::Managers
