#pragma once
// Chest keys held (0 to 3). For now only the count, read from storage when the class is
// initialised; adding, removing and placing keys on the track come with the rewards.
#include <cstdint>

namespace Kestro::Application::Managers {

class KeysManager {
 public:
  static constexpr const char* bootKey = "Kestro.Application.Managers.KeysManager";
  static constexpr const char* keysCountKey = "tokensCount";
  KeysManager() = delete;

  static std::int32_t GetKeysCount();

  // Reads the stored count, kept to 0..2: a player who left holding three keys comes back with two.
  static void Initialize();
};

}  // namespace Kestro::Application::Managers
