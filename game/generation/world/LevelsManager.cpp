#include "game/generation/world/LevelsManager.h"

#include "framework/core/Runtime.h"

namespace Kestro::Application::Managers {

namespace {
struct LevelsManagerState {
  bool isCurrentLevelSucceed = false;
  bool isPreviousLevelSucceed = false;
};
LevelsManagerState& Slot() { return Runtime::Current().Slot<LevelsManagerState>(); }
}  // namespace

bool LevelsManager::isCurrentLevelSucceed() { return Slot().isCurrentLevelSucceed; }
bool LevelsManager::isPreviousLevelSucceed() { return Slot().isPreviousLevelSucceed; }
void LevelsManager::SetCurrentLevelSucceed(bool value) { Slot().isCurrentLevelSucceed = value; }
void LevelsManager::SetPreviousLevelSucceed(bool value) { Slot().isPreviousLevelSucceed = value; }

}  // namespace Kestro::Application::Managers
