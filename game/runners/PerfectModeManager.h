#pragma once
// Counts perfect vaults in a row; three turn perfect mode on, a vault that is not perfect turns
// it off. Cleared on every reset.
#include <cstdint>

namespace Kestro::Application::Managers {

class PerfectModeManager {
 public:
  static constexpr const char* bootKey = "Kestro.Application.Managers.PerfectModeManager";
  static constexpr int movesToEnterPerfectMode = 3;
  PerfectModeManager() = delete;

  static int GetPerfectMovesCount();
  static bool isPerfectModeOn();

  static void Initialize();
  static void OnPlayerVaulted(bool isPerfect);

 private:
  static void OnReset();
};

}  // namespace Kestro::Application::Managers
