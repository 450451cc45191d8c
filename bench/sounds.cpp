// The game's sounds in a race: a runner event played as a sound (a pooled node taken, played,
// re-parented to the runner, and here given back at once), and a race frame with the footstep
// loop, a saw loop fading in and the gameplay volume fading up. Playing a sound builds the node's
// two small sequences and nothing else; a race frame allocates nothing.
#include <benchmark/benchmark.h>

#include "bench/AllocationCounter.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "framework/core/Runtime.h"
#include "framework/resources/audio/Sound.h"
#include "framework/resources/pools/PoolsManager.h"
#include "framework/scene/Node.h"
#include "game/Boot.h"
#include "game/core/Events.h"
#include "game/flow/StatesManager.h"
#include "game/runners/Player.h"
#include "game/runners/PlayerManager.h"

namespace {

namespace App = Kestro::Application;

// The game booted on a silent device and put into a race.
struct Race {
  Race() {
    App::BootOptions options;
    options.assets = std::string(KESTRO_SOURCE_DIR) + "/assets";
    App::Prepare(runtime, options);
    Engine::Audio::AudioSystemOptions audio;
    audio.output = Engine::Audio::AudioOutput::Silent;
    audio.assetRoot = options.assets.string();
    runtime.world().AddSubsystem<Engine::Audio::AudioSystem>(runtime.world(), audio);
    App::Boot(runtime, options);
    runtime.RunFrames(240);
    App::Managers::StatesManager::ChangeState(App::Managers::StatesManager::State::Game);
    runtime.RunFrames(2);
  }
  Kestro::Runtime runtime;
};

void BM_RunnerEventPlaysItsSound(benchmark::State& state) {
  Race race;
  App::Entities::Character* player = App::Managers::PlayerManager::GetCurrentPlayer();
  auto stopAll = [] {
    for (auto* node : Kestro::Managers::PoolsManager::GetPoolsActiveElements<Kestro::Audio::Entities::Sound>()) node->Stop();
  };
  App::Events::CharacterJumped().Call(player);  // warm: the pool and the event
  stopAll();
  long allocations = 0;  // of the call only: the bench's own clean-up gathers a list
  for (auto _ : state) {
    const long before = KestroBench::AllocationCount();
    App::Events::CharacterJumped().Call(player);
    allocations += KestroBench::AllocationCount() - before;
    state.PauseTiming();
    stopAll();
    state.ResumeTiming();
  }
  state.counters["allocs_per_call"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_RunnerEventPlaysItsSound);

void BM_RaceFrameWithSoundLoopsFading(benchmark::State& state) {
  Race race;
  auto& saw = race.runtime.world().CreateObject("saw").AddComponent<Kestro::Entities::Node>();
  race.runtime.RunFrames(1);
  App::Events::PlayerRunStateStarted().Call();
  App::Events::SawShown().Call(&saw, 1.0e6f);  // fading in for the whole run
  race.runtime.RunFrames(2);
  const long before = KestroBench::AllocationCount();
  for (auto _ : state) race.runtime.world().Frame();
  const long allocations = KestroBench::AllocationCount() - before;
  state.counters["allocs_per_frame"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_RaceFrameWithSoundLoopsFading)->Unit(benchmark::kMicrosecond);

}  // namespace
