#pragma once
// The whole game booted to the menu of an ordinary level (level 1, so the player has control),
// with a small track of its own built from plain objects: ground slabs on "Ground", obstacles
// and specials on "Interactable". A test builds its track, starts the race and plays it with
// injected touches, frame by frame. The level's two bots go back to their pool unless the test
// asks for them, so the player runs alone on the test's track.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "framework/resources/storage/StorageManager.h"
#include "game/flow/StatesManager.h"
#include "game/generation/GenerationManager.h"
#include "game/generation/world/LevelsManager.h"
#include "game/rewards/CounterManager.h"
#include "framework/resources/pools/PoolsManager.h"
#include "game/runners/Bot.h"
#include "game/runners/Player.h"
#include "game/runners/PlayerManager.h"
#include "tests/game/GameBoot.h"

namespace Kestro::Testing {

class RunnerGame {
 public:
  explicit RunnerGame(int level = 1, bool withBots = false)
      : game([level] { Managers::StorageManager::SetInt(Application::Managers::CounterManager::levelKey, level); }) {
    game.ToMenu();
    // The tests build their own track: the level's generated one goes.
    Application::Managers::GenerationManager::SetEnabled(false);
    if (!withBots) RemoveBots();
  }

  void RemoveBots() {
    const auto bots = Managers::PoolsManager::GetPoolActiveElements<Application::Entities::Bot>();
    for (Application::Entities::Bot* bot : bots) bot->Destroy();
  }

  Engine::World& world() { return game.world(); }
  Application::Entities::Player& player() { return *Application::Managers::PlayerManager::GetCurrentPlayer(); }
  glm::vec3 position() { return player().transform().position(); }

  // A static box on a layer; returns its object.
  Engine::Object& Box(const std::string& name, const char* layer, glm::vec3 center, glm::vec3 size,
                      bool trigger = false) {
    Engine::Object& o = world().CreateObject(name);
    o.SetLayer(world().NameToLayer(layer));
    o.transform().SetPosition(center);
    auto& box = o.AddComponent<Engine::Physics::BoxCollider>();
    box.SetSize(size);
    box.SetTrigger(trigger);
    return o;
  }
  // Ground from z0 to z1 under the player's lane, its top at y = top.
  Engine::Object& Ground(float z0, float z1, float top = 0.0f) {
    return Box("ground", "Ground", {4.0f, top - 0.5f, (z0 + z1) * 0.5f}, {6.0f, 1.0f, z1 - z0});
  }
  // A track element of class T over a box collider: the element on the object, the box on it too.
  template <class T>
  T& Element(const std::string& name, glm::vec3 center, glm::vec3 size, bool trigger = false) {
    Engine::Object& o = Box(name, "Interactable", center, size, trigger);
    return o.AddComponent<T>();
  }

  // Puts the game into its race state: GameState sets the runner running.
  void StartRace() {
    Application::Managers::StatesManager::ChangeState(Application::Managers::StatesManager::State::Game);
    game.Frames(1);
  }
  void Frames(int n) { game.Frames(n); }
  void Down() { world().input().PointerDown({540.0f, 960.0f}); }
  void Up() { world().input().PointerUp({540.0f, 960.0f}); }
  void Tap() {
    Down();
    Frames(1);
    Up();
    Frames(1);
  }
  // Frames until the player's current state is T; false when `limit` frames pass first.
  template <class T>
  bool RunUntilIn(int limit = 300) {
    for (int i = 0; i < limit; ++i) {
      if (player().IsIn<T>()) return true;
      Frames(1);
    }
    return player().IsIn<T>();
  }

  GameBoot game;
};

}  // namespace Kestro::Testing

namespace Kestro::Testing {
// The payloads of every `event` line in the trace since `from`, as JSON array text ("[true]").
inline std::vector<std::string> Payloads(GameBoot& game, const std::string& event, std::size_t from = 0) {
  std::vector<std::string> out;
  const auto lines = game.Lines();
  for (std::size_t i = from; i < lines.size(); ++i)
    if (lines[i].event == event) out.push_back(lines[i].args);
  return out;
}
}  // namespace Kestro::Testing
