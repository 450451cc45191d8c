/*
 * Answers whether a block may carry rings from two numbers that Initialize copies out of the
 * application settings. The queries read only that copy, so a later change of the settings has no
 * effect until Initialize runs again.
 */
#include "game/generation/collectables/RingManager.h"

#include "framework/core/BootTable.h"
#include "framework/core/Runtime.h"
#include "game/core/ApplicationSettings.h"
#include "game/core/SettingsManager.h"
#include "game/generation/world/LevelsManager.h"

namespace Kestro::Application::Managers {

namespace {
struct RingManagerState {
  std::int32_t ringStartSpawnOffset = 0;
  std::int32_t blocksNumberWhereRingSpawned = 0;
};
// The numbers are kept in the current Runtime under bootKey, not in a global, so they belong to
// that runtime.
RingManagerState& Slot() { return Runtime::Current().ManagerState<RingManagerState>(RingManager::bootKey); }
}  // namespace

void RingManager::Initialize() {
  RingManagerState& s = Slot();
  s.ringStartSpawnOffset = SettingsManager::application().ringStartSpawnOffset;
  s.blocksNumberWhereRingSpawned = SettingsManager::application().blocksNumberWhereRingSpawned;
}

bool RingManager::IsRingSpawnAllowed(std::int32_t blockIndex) {
  if (LevelsManager::GetCurrentLevel() == 0) return true;  // the tutorial level shows every ring
  return IsRingSpawnAllowedInOrdinaryLevel(blockIndex);
}

// The test for 0 or less must come first, since a remainder by 0 is undefined. The offset itself
// is excluded: with offset 8 and multiple 4, block 8 is refused and block 12 is the first allowed.
bool RingManager::IsRingSpawnAllowedInOrdinaryLevel(std::int32_t blockIndex) {
  const RingManagerState& s = Slot();
  if (s.blocksNumberWhereRingSpawned <= 0) return false;
  return blockIndex > s.ringStartSpawnOffset && blockIndex % s.blocksNumberWhereRingSpawned == 0;
}

std::int32_t RingManager::ringStartSpawnOffset() { return Slot().ringStartSpawnOffset; }
std::int32_t RingManager::blocksNumberWhereRingSpawned() { return Slot().blocksNumberWhereRingSpawned; }

}  // namespace Kestro::Application::Managers

KESTRO_CLASS_INITIALISER(Kestro::Application::Managers::RingManager::bootKey,
                         &Kestro::Application::Managers::RingManager::Initialize)
