// The physics table (Settings/physics.yaml).
#include <stdexcept>

#include "engine/physics/PhysicsSettings.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Malformed tables may be refused with a runtime error; anything else thrown reaches libFuzzer
  // as a crash.
  try {
    (void)Engine::Physics::ParsePhysicsSettings(Kestro::Fuzz::Text(data, size), "fuzz.yaml");
  } catch (const std::runtime_error&) {
  }
  return 0;
}
