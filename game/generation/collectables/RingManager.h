#pragma once
// Which blocks carry rings: every block whose index is a multiple of
// `blocksNumberWhereRingSpawned` and above `ringStartSpawnOffset`; in the tutorial level every
// block that has one. A setting of 0 or less for the multiple puts no rings anywhere but in the
// tutorial level (every index is a multiple of 0 only when it is 0 itself, and block 0 is never
// above the offset, so "no rings" is the plain reading). Both numbers are copied from the
// settings when the class is initialised.
#include <cstdint>

namespace Kestro::Application::Managers {

class RingManager {
 public:
  static constexpr const char* bootKey = "Kestro.Application.Managers.RingManager";
  RingManager() = delete;

  static bool IsRingSpawnAllowed(std::int32_t blockIndex);
  // The same rule for block `blockIndex` of an ordinary level (not the tutorial's), whatever is
  // being played: what the level check holds the data to.
  static bool IsRingSpawnAllowedInOrdinaryLevel(std::int32_t blockIndex);
  static std::int32_t ringStartSpawnOffset();
  static std::int32_t blocksNumberWhereRingSpawned();

  static void Initialize();
};

}  // namespace Kestro::Application::Managers
