#pragma once
// Every runner of the level in race order, the leader first: places, the first and the last
// runner (the track generator lays and clears blocks by them), progress, and the leader's crown.
#include <vector>

namespace Kestro::Application::Entities {
class Character;
}

namespace Kestro::Application::Managers {

class CharactersManager {
 public:
  static constexpr const char* bootKey = "Kestro.Application.Managers.CharactersManager";
  static constexpr float overtakeMargin = 0.5f;
  CharactersManager() = delete;

  // 1-based place; 0 when the runner is not in the list.
  static int GetCharacterPosition(const Entities::Character* character);
  static int GetPlayerPosition();
  static Entities::Character* GetFirstCharacter();
  static Entities::Character* GetLastCharacter();
  static const std::vector<Entities::Character*>& GetAllCharacters();
  // z / the level length.
  static float GetCharacterProgress(const Entities::Character* character);

  static void Initialize();
  // One pass from the back to the front: a runner more than 0.5 ahead of the one before it
  // swaps with it; a change at the top moves the crown. Only in the Game state.
  static void OnUpdate();

 private:
  static void OnReset();
  static void OnCharacterCreated(Entities::Character* character);
  static void OnCharacterDestroyed(Entities::Character* character);
};

}  // namespace Kestro::Application::Managers
