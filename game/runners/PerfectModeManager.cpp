/*
 * Turns the stream of player vault results into a running count and an on/off mode, both held in
 * the current runtime. Each vault updates the state first and then raises events, so a handler
 * that asks this class sees the new values.
 */
#include "game/runners/PerfectModeManager.h"

#include "framework/core/BootTable.h"
#include "framework/core/Runtime.h"
#include "game/core/Events.h"

namespace Kestro::Application::Managers {

namespace {
struct PerfectModeState {
  int perfectMovesCount = 0;
  bool isPerfectModeOn = false;
};
PerfectModeState& Slot() { return Runtime::Current().ManagerState<PerfectModeState>(PerfectModeManager::bootKey); }
}  // namespace

void PerfectModeManager::Initialize() {
  Slot();
  Events::PlayerVaulted() += Subscriber(&PerfectModeManager::OnPlayerVaulted);
  Kestro::Events::Reset() += Subscriber(&PerfectModeManager::OnReset);
}

int PerfectModeManager::GetPerfectMovesCount() { return Slot().perfectMovesCount; }
bool PerfectModeManager::isPerfectModeOn() { return Slot().isPerfectModeOn; }

void PerfectModeManager::OnPlayerVaulted(bool isPerfect) {
  PerfectModeState& s = Slot();
  const int previous = s.perfectMovesCount;
  if (isPerfect) {
    s.perfectMovesCount += 1;
    // With a threshold of 3, the vault that takes the count from 2 to 3 switches the mode on.
    // Later perfect vaults keep counting without raising the enabled event again.
    if (!s.isPerfectModeOn && s.perfectMovesCount > movesToEnterPerfectMode - 1) {
      s.isPerfectModeOn = true;
      Events::PlayerPerfectModeEnabled().Call();
    }
  } else {
    s.perfectMovesCount = 0;
    if (s.isPerfectModeOn) {
      s.isPerfectModeOn = false;
      Events::PlayerPerfectModeDisabled().Call();
    }
  }
  // A failed vault at a count of 0 changes nothing and stays silent.
  if (s.perfectMovesCount != previous) Events::PlayerPerfectSeriesChanged().Call(s.perfectMovesCount);
}

// Clears the state without raising the disabled or series events.
void PerfectModeManager::OnReset() {
  PerfectModeState& s = Slot();
  s.isPerfectModeOn = false;
  s.perfectMovesCount = 0;
}

}  // namespace Kestro::Application::Managers

KESTRO_CLASS_INITIALISER(Kestro::Application::Managers::PerfectModeManager::bootKey,
                         &Kestro::Application::Managers::PerfectModeManager::Initialize)
