/*
 * Holds two outcome flags and the finish distance for the current Runtime, with plain reads and
 * writes and no logic between them.
 */
#include "game/generation/world/LevelsManager.h"

#include <limits>

#include "framework/core/Runtime.h"

namespace Kestro::Application::Managers {

namespace {
struct LevelsManagerState {
  bool isCurrentLevelSucceed = false;
  bool isPreviousLevelSucceed = false;
  // Infinity keeps a test such as z < length true for every finite z until a length is set.
  float levelLength = std::numeric_limits<float>::infinity();
};
LevelsManagerState& Slot() { return Runtime::Current().Slot<LevelsManagerState>(); }
}  // namespace

bool LevelsManager::isCurrentLevelSucceed() { return Slot().isCurrentLevelSucceed; }
bool LevelsManager::isPreviousLevelSucceed() { return Slot().isPreviousLevelSucceed; }
// Does not move the old value into the previous-level flag; callers set the two separately.
void LevelsManager::SetCurrentLevelSucceed(bool value) { Slot().isCurrentLevelSucceed = value; }
void LevelsManager::SetPreviousLevelSucceed(bool value) { Slot().isPreviousLevelSucceed = value; }
float LevelsManager::GetLevelLength() { return Slot().levelLength; }
void LevelsManager::SetLevelLength(float length) { Slot().levelLength = length; }

}  // namespace Kestro::Application::Managers
