// Audio costs: synthesising the game's sounds at load, and the per-frame audio update with many
// playing sources, silent and through the loopback device.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Synth.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace {

using namespace Engine;
using namespace Engine::Audio;

// Builds an absolute path from the source directory fixed at compile time, so the benchmarks run
// from any working directory.
std::string Recipe(const char* name) { return std::string(KESTRO_SOURCE_DIR) + "/assets/Audio/" + name + ".yaml"; }

void BM_SynthesizeTheme(benchmark::State& state) {
  // Loaded once before the loop, so reading the recipe stays out of the timing and only the
  // synthesis is measured.
  const SynthRecipe recipe = LoadSynthRecipe(Recipe("theme"));
  for (auto _ : state) benchmark::DoNotOptimize(Synthesize(recipe).samples().data());
  state.SetLabel("12 s stereo");
}
BENCHMARK(BM_SynthesizeTheme)->Unit(benchmark::kMillisecond);

void BM_SynthesizeCoin(benchmark::State& state) {
  const SynthRecipe recipe = LoadSynthRecipe(Recipe("coin"));
  for (auto _ : state) benchmark::DoNotOptimize(Synthesize(recipe).samples().data());
}
BENCHMARK(BM_SynthesizeCoin)->Unit(benchmark::kMicrosecond);

// One world frame with N positional sources playing through a mixer group.
void AudioFrame(benchmark::State& state, AudioOutput output) {
  World world(1);
  auto& audio = world.AddSubsystem<AudioSystem>(world, AudioSystemOptions{output, 44100, std::string(KESTRO_SOURCE_DIR) + "/assets"});
  AudioMixer& mixer = audio.LoadMixer("Audio/mixer");
  AudioClip& clip = audio.LoadClip("Audio/laser_loop");
  // The source count comes from Arg at registration: 8 or 64.
  for (int i = 0; i < state.range(0); ++i) {
    Object& o = world.CreateObject("source");
    // Spreads the sources over eight columns, each one unit further along z: source 10 sits at (2,
    // 0, 10).
    o.transform().SetPosition({static_cast<float>(i % 8), 0.0f, static_cast<float>(i)});
    auto& source = o.AddComponent<AudioSource>();
    source.clip = &clip;
    // Looping keeps the sources playing however many iterations run; a clip that ended would make
    // later frames cheaper.
    source.loop = true;
    source.spatialBlend = 1.0f;
    source.output = mixer.FindGroup("GameFX");
    source.Play();
  }
  // One untimed frame first, so work done only on the first frame stays out of the measurement.
  world.Frame();
  float db = 0.0f;
  for (auto _ : state) {
    // Falls by 0.5 a frame to -40.5, then restarts at 0, so the mixer gets a changed volume before
    // every timed frame.
    db = db < -40.0f ? 0.0f : db - 0.5f;  // a fade, as the game does outside the race
    mixer.SetFloat("volumeGameFX", db);
    world.Frame();
  }
}
void BM_AudioFrameSilent(benchmark::State& state) { AudioFrame(state, AudioOutput::Silent); }
void BM_AudioFrameLoopback(benchmark::State& state) { AudioFrame(state, AudioOutput::Loopback); }
BENCHMARK(BM_AudioFrameSilent)->Arg(8)->Arg(64)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_AudioFrameLoopback)->Arg(8)->Arg(64)->Unit(benchmark::kMicrosecond);

}  // namespace
