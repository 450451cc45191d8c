// Preferences: what a burst of writes followed by one Save() costs on a real file (a level end
// writes a handful of keys and saves; 100 writes bound the worst screen).
#include <unistd.h>

#include <filesystem>

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "engine/core/Log.h"
#include "engine/io/Preferences.h"

namespace {

void BM_Preferences_100WritesAndSave(benchmark::State& state) {
  const auto dir = std::filesystem::temp_directory_path() / fmt::format("kestro-bench-prefs-{}", ::getpid());
  std::filesystem::create_directories(dir);
  Engine::Log log;
  {
    auto prefs = Engine::IO::Preferences::Open((dir / "preferences.db").string(), log);
    int round = 0;
    for (auto _ : state) {
      for (int i = 0; i < 100; ++i) prefs->SetInt(fmt::format("values.key.{}", i), round + i);
      benchmark::DoNotOptimize(prefs->Save());
      ++round;
    }
  }
  state.SetItemsProcessed(state.iterations() * 100);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_Preferences_100WritesAndSave)->Unit(benchmark::kMicrosecond);

void BM_Preferences_ReadInt(benchmark::State& state) {
  Engine::Log log;
  auto prefs = Engine::IO::Preferences::OpenInMemory(log);
  prefs->SetInt("values.level", 12);
  for (auto _ : state) benchmark::DoNotOptimize(prefs->GetInt("values.level"));
}
BENCHMARK(BM_Preferences_ReadInt);

}  // namespace
