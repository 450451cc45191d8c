/*
 * Keeps one list of character pointers in the current runtime, where the index gives the race
 * place. Created and destroyed events add and remove entries, a reset rebuilds the list from the
 * pools' active characters, and updates move runners past one another by z. The queries only read
 * it, so a place is as fresh as the last update.
 */
#include "game/runners/CharactersManager.h"

#include <algorithm>
#include <utility>

#include "engine/core/Transform.h"
#include "framework/core/BootTable.h"
#include "framework/core/Runtime.h"
#include "framework/resources/pools/PoolsManager.h"
#include "game/core/Events.h"
#include "game/flow/StatesManager.h"
#include "game/generation/world/LevelsManager.h"
#include "game/runners/Character.h"
#include "game/runners/PlayerManager.h"
#include "game/runners/Player.h"

namespace Kestro::Application::Managers {

namespace {
struct CharactersState {
  std::vector<Entities::Character*> characters;
  CharactersState() { characters.reserve(8); }
};
CharactersState& Slot() { return Runtime::Current().ManagerState<CharactersState>(CharactersManager::bootKey); }
float Z(const Entities::Character* c) { return c->transform().position().z; }
}  // namespace

void CharactersManager::Initialize() {
  Slot();
  Kestro::Events::Reset() += Subscriber(&CharactersManager::OnReset);
  Kestro::Events::Update() += Subscriber(&CharactersManager::OnUpdate);
  Events::CharacterCreated() += Subscriber(&CharactersManager::OnCharacterCreated);
  Events::CharacterDestroyed() += Subscriber(&CharactersManager::OnCharacterDestroyed);
}

void CharactersManager::OnCharacterCreated(Entities::Character* character) {
  auto& list = Slot().characters;
  // A runner already listed is not added twice. A new one joins at the back whatever its z, and
  // OnUpdate moves it up.
  if (std::find(list.begin(), list.end(), character) == list.end()) list.push_back(character);
}

void CharactersManager::OnCharacterDestroyed(Entities::Character* character) {
  auto& list = Slot().characters;
  list.erase(std::remove(list.begin(), list.end(), character), list.end());
}

void CharactersManager::OnReset() {
  auto& list = Slot().characters;
  list.clear();
  for (Entities::Character* c : Kestro::Managers::PoolsManager::GetPoolsActiveElements<Entities::Character>())
    list.push_back(c);
}

void CharactersManager::OnUpdate() {
  if (StatesManager::currentState() != StatesManager::State::Game) return;
  auto& list = Slot().characters;
  bool leaderChanged = false;
  // Going from the back lets one runner climb several places in a pass: z of 10, 9, 12 becomes 12,
  // 10, 9. An overtaken runner drops one place per pass. An empty or one-runner list never enters
  // the body, so i - 1 stays in range.
  for (std::size_t i = list.size(); i-- > 1;) {
    if (Z(list[i]) - Z(list[i - 1]) > overtakeMargin) {
      std::swap(list[i], list[i - 1]);
      if (i == 1) leaderChanged = true;
    }
  }
  if (leaderChanged) {
    // The swap at i == 1 ends the pass, so list[1] is still the former leader.
    list[1]->HideCrown();
    list[0]->ShowCrown();
  }
}

int CharactersManager::GetCharacterPosition(const Entities::Character* character) {
  const auto& list = Slot().characters;
  const auto it = std::find(list.begin(), list.end(), character);
  return it == list.end() ? 0 : static_cast<int>(it - list.begin()) + 1;
}

int CharactersManager::GetPlayerPosition() { return GetCharacterPosition(PlayerManager::GetCurrentPlayer()); }

Entities::Character* CharactersManager::GetFirstCharacter() {
  const auto& list = Slot().characters;
  return list.empty() ? nullptr : list.front();
}

Entities::Character* CharactersManager::GetLastCharacter() {
  const auto& list = Slot().characters;
  return list.empty() ? nullptr : list.back();
}

// This is the live list: adding a runner can invalidate iterators into it, and OnUpdate reorders
// it.
const std::vector<Entities::Character*>& CharactersManager::GetAllCharacters() { return Slot().characters; }

float CharactersManager::GetCharacterProgress(const Entities::Character* character) {
  // Not clamped: z 50 on a level 200 long gives 0.25.
  return Z(character) / LevelsManager::GetLevelLength();
}

}  // namespace Kestro::Application::Managers

KESTRO_CLASS_INITIALISER(Kestro::Application::Managers::CharactersManager::bootKey,
                         &Kestro::Application::Managers::CharactersManager::Initialize)
