#pragma once
// The device's rotation rate with an on/off switch ("states.gyroscope" in the framework storage,
// on by default). Without a gyroscope the rate reads zero.
#include <functional>

#include <glm/vec3.hpp>

namespace Kestro::Services {

class Gyroscope {
 public:
  static constexpr const char* bootKey = "Kestro.Services.Gyroscope";
  static constexpr const char* storageKey = "states.gyroscope";
  enum class State { Enabled = 0, Disabled = 1 };

  struct Slots {
    std::function<bool()> isAvailable;
    std::function<glm::vec3()> getRotationRate;  // radians per second around x, y, z
  };
  static Slots& slots();

  // Class initialiser: loads the switch on ApplicationLoaded.
  static void Initialize();
  static void Load();

  static bool IsAvailable();  // false while the slot is empty
  static State GetState();
  static bool IsEnabled() { return GetState() == State::Enabled; }
  static void SetState(State state);
  static State ChangeState(State state);
  static State ToggleState();
  // (0, 0, 0) while disabled or without a gyroscope.
  static glm::vec3 GetRotation();
};

}  // namespace Kestro::Services
