#pragma once
// A fresh runtime with a silent audio system, the shipped audio node templates in a throw-away
// asset folder and clips of chosen lengths. Time advances in headless frames of 1/60 s.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "framework/core/Runtime.h"
#include "framework/resources/audio/Music.h"
#include "framework/resources/audio/SoundSpatial.h"
#include "framework/resources/pools/PoolsManager.h"
#include "framework/resources/scenes/ResourcesContext.h"
#include "framework/resources/settings/SettingsManager.h"
#include "tests/framework/resources/pools/AssetFolder.h"

namespace Kestro::Testing {

inline std::string ReadShipped(const std::string& relative) {
  std::ifstream in(std::string(KESTRO_SOURCE_DIR) + "/assets/" + relative);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class AudioTest : public ::testing::Test {
 protected:
  static constexpr float frame = 1.0f / 60.0f;

  AudioTest() {
    for (const char* name : {"audio.music", "audio.sound", "audio.sound.spatial"}) {
      const std::string path = std::string("Templates/Audio/") + name + ".yaml";
      assets.Write(path, ReadShipped(path));
    }
    Managers::ResourcesContext::SetRoot(assets.root());
    Managers::SettingsManager::SetResourceRoot(std::string(KESTRO_SOURCE_DIR) + "/tests/framework/fixtures/assets");
    Engine::Audio::AudioSystemOptions options;
    options.output = Engine::Audio::AudioOutput::Silent;
    audio = &runtime.world().AddSubsystem<Engine::Audio::AudioSystem>(runtime.world(), options);
  }

  // A mono clip of `seconds` at 1 kHz.
  Engine::Audio::AudioClip& Clip(float seconds) {
    const auto samples = static_cast<std::size_t>(std::lround(seconds * 1000.0f));
    clips.push_back(std::make_unique<Engine::Audio::AudioClip>("tone", 1, 1000, std::vector<float>(samples, 0.25f)));
    return *clips.back();
  }

  // Runs frames until `seconds` of game time have passed since the world began.
  void RunUntil(float seconds) {
    while (Now() + frame * 0.5f < seconds) runtime.world().Frame();
  }
  float Now() { return runtime.world().time().time; }

  Testing::AssetFolder assets;
  Runtime runtime;
  Engine::Audio::AudioSystem* audio = nullptr;
  std::vector<std::unique_ptr<Engine::Audio::AudioClip>> clips;
};

}  // namespace Kestro::Testing
