// soundcheck --clips [ASSETS]: every clip recipe of ASSETS/Audio with its own peak and RMS (a
// peak of 1.0 means the synthesiser clipped it: lower the recipe's gain).
// soundcheck --session OUT.wav [ASSETS]: boots the whole game on the loopback device, lays a flat
// strip of ground under the player's lane, waits in the menu, taps the start button and plays a
// vault every second, and writes what the player heard to OUT.wav,
// with the loudness, the share of treble (above about 1 kHz) and the game state of every half second, so the
// muffled menu and the open race can be told apart.
// soundcheck [ASSETS [OUT]]: plays every sound of the game's sound and music settings alone
// through the loopback device, as the player hears it in the race (gameplay volume up, music
// filter open), prints its peak and RMS level against the main theme's, and with OUT writes each
// as OUT/<field>.wav. Loops are rendered for two seconds, the theme for its whole length.
// Also shows each clip's own peak (1.0 means the synthesiser clipped it) and, for loops, the
// largest jump across the seam from the last sample to the first (a click when large).
// Exits with status 1 when a sound peaks above the theme or sounds louder than its loudest moment.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Synth.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "framework/core/Runtime.h"
#include "framework/resources/storage/StorageManager.h"
#include "game/Boot.h"
#include "game/rewards/CounterManager.h"
#include "game/flow/StatesManager.h"
#include "framework/resources/settings/SettingsManager.h"
#include "game/audio/MusicSettings.h"
#include "game/audio/SoundCheck.h"
#include "game/audio/SoundManager.h"
#include "game/audio/SoundSettings.h"

namespace {

float ClipPeak(const Engine::Audio::AudioClip& clip) {
  float peak = 0.0f;
  for (float v : clip.samples()) peak = std::max(peak, std::abs(v));
  return peak;
}

float SeamJump(const Engine::Audio::AudioClip& clip) {
  const int frames = clip.samplesPerChannel();
  float jump = 0.0f;
  for (int c = 0; c < clip.channels() && frames > 1; ++c)
    jump = std::max(jump, std::abs(clip.Sample(frames - 1, c) - clip.Sample(0, c)));
  return jump;
}

int ListClips(const std::filesystem::path& assets) {
  std::vector<std::filesystem::path> recipes;
  for (const auto& entry : std::filesystem::directory_iterator(assets / "Audio"))
    if (entry.path().extension() == ".yaml" && entry.path().stem() != "mixer") recipes.push_back(entry.path());
  std::sort(recipes.begin(), recipes.end());
  std::printf("%-24s %6s %6s %6s\n", "clip", "peak", "rms", "length");
  for (const auto& recipe : recipes) {
    const Engine::Audio::AudioClip clip = Engine::Audio::SynthesizeFile(recipe.string());
    double sum = 0.0;
    for (float v : clip.samples()) sum += static_cast<double>(v) * v;
    const double rms = clip.samples().empty() ? 0.0 : std::sqrt(sum / static_cast<double>(clip.samples().size()));
    std::printf("%-24s %6.3f %6.3f %6.2f\n", recipe.stem().string().c_str(), ClipPeak(clip), rms, clip.length());
  }
  return 0;
}

int Session(const std::filesystem::path& file, const std::filesystem::path& assets) {
  namespace App = Kestro::Application;
  App::BootOptions boot;
  boot.assets = assets;
  boot.seed = 1;
  Kestro::Runtime runtime(App::RuntimeOptionsFor(boot));
  Engine::World& world = runtime.world();
  App::Prepare(runtime, boot);
  Engine::Audio::AudioSystemOptions options;
  options.output = Engine::Audio::AudioOutput::Loopback;
  options.assetRoot = assets.string();
  auto& audio = world.AddSubsystem<Engine::Audio::AudioSystem>(world, options);
  if (audio.output() != Engine::Audio::AudioOutput::Loopback) {
    std::fprintf(stderr, "soundcheck: no loopback audio device\n");
    return 2;
  }
  world.trace().OpenInMemory();
  // An ordinary level, where the player has control (level 0 is the tutorial).
  Kestro::Managers::StorageManager::SetInt(App::Managers::CounterManager::levelKey, 1);
  App::Boot(runtime, boot);
  const int perFrame = audio.sampleRate() / 60;
  std::vector<float> mix;
  std::vector<const char*> states;
  const glm::vec2 start{540, 560}, screen{540, 960};
  for (int frame = 0; frame < 900; ++frame) {
    // Frame 200: the start button; then a vault every second (hold 0.3 s) and a tap between.
    if (frame == 190) {
      // Ground under the player's lane (x = 4), its top at y = 0, as far as the run goes.
      Engine::Object& ground = world.CreateObject("soundcheck.ground");
      ground.SetLayer(world.NameToLayer("Ground"));
      ground.transform().SetPosition({4.0f, -0.5f, 190.0f});
      ground.AddComponent<Engine::Physics::BoxCollider>().SetSize({6.0f, 1.0f, 420.0f});
    }
    if (frame == 200) world.input().PointerDown(start);
    if (frame == 201) world.input().PointerUp(start);
    if (frame > 260 && frame % 60 == 0) world.input().PointerDown(screen);
    if (frame > 260 && frame % 60 == 18) world.input().PointerUp(screen);
    if (frame > 260 && frame % 60 == 40) world.input().PointerDown(screen);
    if (frame > 260 && frame % 60 == 41) world.input().PointerUp(screen);
    world.Frame();
    states.push_back(App::Managers::ToString(App::Managers::StatesManager::currentState()));
    const auto block = audio.RenderMix(perFrame);
    mix.insert(mix.end(), block.begin(), block.end());
  }
  App::SoundCheck::WriteWav(file, mix, audio.sampleRate());
  const std::string& trace = world.trace().memory();
  for (const char* event : {"\"PlayerRunStateStarted\"", "\"CharacterStickGroundHit\"", "\"CharacterStickBendStarted\"",
                            "\"CharacterJumped\"", "\"CharacterLanded\"", "\"CharacterStickSpawned\""}) {
    int count = 0;
    for (std::size_t at = trace.find(event); at != std::string::npos; at = trace.find(event, at + 1)) ++count;
    std::printf("%s x%d  ", event, count);
  }
  std::printf("\n");
  std::printf("%-8s %6s %6s %7s  %s\n", "seconds", "peak", "rms", "treble", "state");
  const std::size_t window = static_cast<std::size_t>(audio.sampleRate()) / 2 * 2;
  float previous = 0.0f, high = 0.0f;
  const float a = std::exp(-2.0f * 3.14159265f * 1000.0f / static_cast<float>(audio.sampleRate()));
  for (std::size_t at = 0; at + window <= mix.size(); at += window) {
    double sum = 0.0, treble = 0.0;
    float peak = 0.0f;
    for (std::size_t i = at; i < at + window; i += 2) {
      const float v = mix[i];
      high = a * (high + v - previous);  // one-pole high-pass of the left channel
      previous = v;
      sum += static_cast<double>(v) * v;
      treble += static_cast<double>(high) * high;
      peak = std::max(peak, std::abs(v));
    }
    const double n = static_cast<double>(window / 2);
    const std::size_t frame = std::min(states.size() - 1, (at + window) / 2 / static_cast<std::size_t>(perFrame));
    std::printf("%-8.1f %6.3f %6.3f %6.1f%%  %s\n", static_cast<double>(at) / 2.0 / audio.sampleRate(), peak,
                std::sqrt(sum / n), sum > 0 ? 100.0 * treble / sum : 0.0, states[frame]);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  namespace App = Kestro::Application;
  namespace fs = std::filesystem;
  if (argc > 1 && std::string(argv[1]) == "--clips") {
    try {
      return ListClips(argc > 2 ? fs::path(argv[2]) : fs::path(KESTRO_SOURCE_ASSETS));
    } catch (const std::exception& e) {
      std::fprintf(stderr, "soundcheck: %s\n", e.what());
      return 1;
    }
  }
  if (argc > 2 && std::string(argv[1]) == "--session") {
    try {
      return Session(argv[2], argc > 3 ? fs::path(argv[3]) : fs::path(KESTRO_SOURCE_ASSETS));
    } catch (const std::exception& e) {
      std::fprintf(stderr, "soundcheck: %s\n", e.what());
      return 1;
    }
  }
  const fs::path assets = argc > 1 ? fs::path(argv[1]) : fs::path(KESTRO_SOURCE_ASSETS);
  const fs::path out = argc > 2 ? fs::path(argv[2]) : fs::path();
  try {
    Kestro::Runtime runtime;
    Engine::World& world = runtime.world();
    Engine::Audio::AudioSystemOptions options;
    options.output = Engine::Audio::AudioOutput::Loopback;
    options.assetRoot = assets.string();
    auto& audio = world.AddSubsystem<Engine::Audio::AudioSystem>(world, options);
    if (audio.output() != Engine::Audio::AudioOutput::Loopback) {
      std::fprintf(stderr, "soundcheck: no loopback audio device\n");
      return 2;
    }
    Kestro::Managers::SettingsManager::SetResourceRoot(assets);
    Kestro::Managers::SettingsManager::Initialize();
    auto& sound = Kestro::Managers::SettingsManager::GetSettings<App::Settings::Sound>();
    auto& music = Kestro::Managers::SettingsManager::GetSettings<App::Settings::Music>();
    if (sound.audioMixerGroup)
      sound.audioMixerGroup->audioMixer()->SetFloat(App::Managers::SoundManager::gameplayVolumeKey, sound.gameplayEnabledVolume);
    if (!out.empty()) fs::create_directories(out);

    const auto theme = App::SoundCheck::Measure(world, audio, music.mainTheme, music.mainTheme.clip ? music.mainTheme.clip->length() : 0.0f);
    std::printf("%-42s %6s %6s %8s %7s %6s %6s\n", "sound", "peak", "rms", "vs theme", "loudest", "clip", "seam");
    std::printf("%-42s %6.3f %6.3f %8s %7.3f %6.3f %6.3f\n", "mainTheme", theme.peak, theme.rms, "", theme.loudest,
                ClipPeak(*music.mainTheme.clip), SeamJump(*music.mainTheme.clip));
    if (!out.empty()) App::SoundCheck::WriteWav(out / "mainTheme.wav", theme.mix, audio.sampleRate());
    int louder = 0;
    for (const auto& [name, reference] : App::SoundCheck::ListReferences(sound)) {
      const bool loop = App::SoundCheck::IsLoop(name);
      const auto level = App::SoundCheck::Measure(world, audio, *reference, loop ? 2.0f : 0.0f);
      const bool over = level.peak > theme.peak || level.loudest > theme.loudest;
      louder += over;
      const auto* clip = reference->clip;
      std::printf("%-42s %6.3f %6.3f %+6.1fdB %7.3f %6.3f %6s%s\n", name.c_str(), level.peak, level.rms,
                  level.peak > 0 ? 20.0 * std::log10(level.peak / theme.peak) : -99.0, level.loudest, clip ? ClipPeak(*clip) : 0.0f,
                  loop && clip ? std::to_string(SeamJump(*clip)).substr(0, 5).c_str() : "", over ? "  LOUDER THAN THE THEME" : "");
      if (!out.empty() && !level.mix.empty()) App::SoundCheck::WriteWav(out / (name + ".wav"), level.mix, audio.sampleRate());
    }
    return louder ? 1 : 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "soundcheck: %s\n", e.what());
    return 1;
  }
}
