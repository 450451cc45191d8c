#pragma once
// The clips and mixer groups that settings assets name, from the settings' asset folder:
//   clip: Audio/coin        the one .wav, .ogg or synthesiser recipe with that stem, loaded once
//   output: GameFX          a group of the mixer file "Audio/mixer" (or "Main/GameFX"), loaded
//                           on first use
// The settings manager keeps one for the run, so the clips and groups live as long as the
// settings that point at them. Sources route to the groups whether or not the world's audio
// system loaded the mixer itself.
#include <filesystem>
#include <memory>
#include <string_view>

#include "engine/audio/ClipLibrary.h"
#include "engine/audio/Fwd.h"

namespace Engine::IO {
struct ReadContext;
}

namespace Kestro::Audio {

class AudioAssets {
 public:
  static constexpr const char* mixerPath = "Audio/mixer";

  explicit AudioAssets(const std::filesystem::path& root);
  ~AudioAssets();
  AudioAssets(const AudioAssets&) = delete;
  AudioAssets& operator=(const AudioAssets&) = delete;

  // None when no file has that name; a bad file throws its reader's error (file, line, key).
  Engine::Audio::AudioClip* FindClip(std::string_view resourcePath);
  // None when the mixer has no such group; a bad or missing mixer file throws.
  Engine::Audio::AudioMixerGroup* FindGroup(std::string_view name);
  Engine::Audio::AudioMixer& Mixer();

  // Resolvers for AudioClip and AudioMixerGroup fields on `context`, answered by this object.
  void AddResolvers(Engine::IO::ReadContext& context);

 private:
  Engine::Audio::ClipLibrary clips_;
  std::unique_ptr<Engine::Audio::AudioMixer> mixer_;
};

}  // namespace Kestro::Audio
