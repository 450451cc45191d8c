/*
 * Takes a player's runner from the pool after each reset, puts it at the start and keeps a pointer
 * to it in the current runtime. It listens to PostReset because CharactersManager rebuilds its
 * list during Reset, and the old runner is returned before that.
 */
#include "game/runners/PlayerManager.h"

#include "engine/core/Transform.h"
#include "framework/core/BootTable.h"
#include "framework/core/Runtime.h"
#include "framework/resources/pools/PoolsManager.h"
#include "game/core/ApplicationSettings.h"
#include "game/core/Events.h"
#include "game/core/SettingsManager.h"
#include "game/runners/Player.h"

namespace Kestro::Application::Managers {

namespace {
struct PlayerManagerState {
  Entities::Player* currentPlayer = nullptr;
};
PlayerManagerState& Slot() { return Runtime::Current().ManagerState<PlayerManagerState>(PlayerManager::bootKey); }
}  // namespace

void PlayerManager::Initialize() {
  Slot();
  Kestro::Events::PostReset() += Subscriber(&PlayerManager::OnReset);
}

Entities::Player* PlayerManager::GetCurrentPlayer() { return Slot().currentPlayer; }

void PlayerManager::OnReset() {
  // The previous level's runner went back to its pool with every other Element before the reset.
  auto& player = Kestro::Managers::PoolsManager::CreateElement<Entities::Player>();
  // Stored before the setup below, so code reached from those calls already gets the new runner.
  // Pointers kept from an earlier level must be fetched again.
  Slot().currentPlayer = &player;
  Engine::Transform& t = player.transform();
  glm::vec3 p = t.position();
  p.y = 0.0f;
  p.x = 4.0f;
  p.z = 0.0f;
  t.SetPosition(p);
  // A pooled runner may have been used before, so its place, state and colour are all set again.
  // The state is asked for by its Character class, though Player registers its own Idle.
  player.SetState<Entities::Character::Idle>();
  player.SetColor(SettingsManager::application().playerColor);
}

}  // namespace Kestro::Application::Managers

KESTRO_CLASS_INITIALISER(Kestro::Application::Managers::PlayerManager::bootKey,
                         &Kestro::Application::Managers::PlayerManager::Initialize)
