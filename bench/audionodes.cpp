// Playing one-shot sounds through the sound facade on pooled nodes and letting them return: time
// and allocations per sound once the pool is warm (a sound is meant to cost its two sequences).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "bench/AllocationCounter.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "framework/core/Runtime.h"
#include "framework/resources/audio/AudioNode.h"
#include "framework/resources/audio/Sound.h"
#include "framework/resources/pools/PoolsManager.h"
#include "framework/resources/scenes/ResourcesContext.h"
#include "framework/resources/settings/SettingsManager.h"
#include "framework/services/device/Sound.h"

namespace benchaudionodes {

constexpr int soundsPerBurst = 20;  // what the pool holds from the start

class SoundRun {
 public:
  SoundRun() : root_(std::filesystem::temp_directory_path() / ("kestro-bench-audionodes-" + std::to_string(::getpid()))) {
    for (const char* name : {"audio.music", "audio.sound", "audio.sound.spatial"}) {
      const std::string path = std::string("Templates/Audio/") + name + ".yaml";
      std::ifstream in(std::string(KESTRO_SOURCE_DIR) + "/assets/" + path);
      std::stringstream text;
      text << in.rdbuf();
      std::filesystem::create_directories((root_ / path).parent_path());
      std::ofstream(root_ / path) << text.str();
    }
    Kestro::Managers::ResourcesContext::SetRoot(root_);
    Kestro::Managers::SettingsManager::SetResourceRoot(std::string(KESTRO_SOURCE_DIR) + "/assets");
    Engine::Audio::AudioSystemOptions options;
    options.output = Engine::Audio::AudioOutput::Silent;
    runtime_.world().AddSubsystem<Engine::Audio::AudioSystem>(runtime_.world(), options);
    Kestro::Services::Sound::SetState(Kestro::Services::Sound::State::Enabled);
    reference_.clip = &clip_;
    Burst();
    Burst();
  }
  ~SoundRun() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }

  // Twenty one-shots of 0.1 s, then frames until every node is back in its pool.
  void Burst() {
    for (int i = 0; i < soundsPerBurst; ++i) Kestro::Services::Sound::Play(reference_);
    auto& pool = Kestro::Managers::PoolsManager::GetPool<Kestro::Audio::Entities::Sound>();
    while (pool.GetCount() > 0) runtime_.world().Frame();
  }

 private:
  Kestro::Runtime runtime_;
  std::filesystem::path root_;
  Engine::Audio::AudioClip clip_{"tick", 1, 1000, std::vector<float>(100, 0.25f)};
  Kestro::Audio::Reference reference_;
};

void BM_SoundOneShotBurst(benchmark::State& state) {
  SoundRun run;
  const long before = KestroBench::AllocationCount();
  for (auto _ : state) run.Burst();
  const long allocations = KestroBench::AllocationCount() - before;
  state.counters["allocs_per_sound"] = benchmark::Counter(
      static_cast<double>(allocations) / static_cast<double>(state.iterations() * soundsPerBurst));
  state.SetItemsProcessed(state.iterations() * soundsPerBurst);
}
BENCHMARK(BM_SoundOneShotBurst)->Unit(benchmark::kMicrosecond);

}  // namespace benchaudionodes
