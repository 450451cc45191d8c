#pragma once
// What the track tests share: a race of their own in front of the generation (where the leading
// and last runners and the player stand), and a whole game booted on the shipped assets, with the
// player's preferences in a file when a test restarts the game.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/World.h"
#include "framework/core/Events.h"
#include "framework/core/Runtime.h"
#include "framework/resources/storage/StorageManager.h"
#include "game/Boot.h"
#include "game/flow/StatesManager.h"
#include "game/generation/RaceView.h"

namespace Kestro::Testing {

class FakeRace final : public Application::Generation::RaceSource {
 public:
  bool HasRunners() const override { return runners; }
  float LeadingRunnerZ() const override { return leading; }
  float LastRunnerZ() const override { return last; }
  bool HasPlayer() const override { return player; }
  float PlayerZ() const override { return playerZ; }
  std::int32_t PlayerPlace() const override { return place; }

  // Every runner at z.
  void All(float z) {
    runners = player = true;
    leading = last = playerZ = z;
  }

  bool runners = false;
  bool player = false;
  float leading = 0.0f;
  float last = 0.0f;
  float playerZ = 0.0f;
  std::int32_t place = 1;
};

// The game booted to its menu. `prepare` runs on the prepared runtime before the boot (to seed
// the storage); `preferences` keeps the storage in a file so that a second boot finds it.
class TrackGame {
 public:
  template <class F>
  TrackGame(F prepare, const std::filesystem::path& preferences = {}) {
    Application::BootOptions options;
    options.assets = std::string(KESTRO_SOURCE_DIR) + "/assets";
    options.preferences = preferences;
    Application::Prepare(runtime, options);
    prepare();
    Application::Boot(runtime, options);
    Application::Generation::RaceView::SetSource(&race);
    ToMenu();
  }
  TrackGame() : TrackGame([] {}) {}
  explicit TrackGame(const std::filesystem::path& preferences) : TrackGame([] {}, preferences) {}

  Engine::World& world() { return runtime.world(); }
  void Frames(int n) { runtime.RunFrames(n); }
  void ToMenu() {
    for (int i = 0; i < 1000 && State() != Application::Managers::StatesManager::State::Menu; ++i) world().Frame();
    Frames(2);
  }
  static Application::Managers::StatesManager::State State() {
    return Application::Managers::StatesManager::currentState();
  }
  // Finish -> Menu: one framework reset prepares the next level.
  void Reset() { Kestro::Events::RequestReset(); }

  Runtime runtime;
  FakeRace race;
};

// A preferences file of its own per test, removed afterwards.
inline std::filesystem::path TempPreferences(const std::string& name) {
  const auto path = std::filesystem::temp_directory_path() / ("kestro-track-" + name + ".db");
  std::filesystem::remove(path);
  return path;
}

}  // namespace Kestro::Testing
