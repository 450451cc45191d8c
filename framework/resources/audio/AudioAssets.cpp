/*
 * Finds clips and mixer groups by name, loads them on demand and keeps them, and registers itself
 * on a ReadContext as the resolver for both types. The resolvers capture this object's address, so
 * it must outlive any use of that context to read such fields.
 */
#include "framework/resources/audio/AudioAssets.h"

#include <stdexcept>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/io/ReadContext.h"

namespace Kestro::Audio {

AudioAssets::AudioAssets(const std::filesystem::path& root) : clips_(root.string()) {}
AudioAssets::~AudioAssets() = default;

Engine::Audio::AudioClip* AudioAssets::FindClip(std::string_view resourcePath) {
  if (auto* loaded = clips_.Find(resourcePath)) return loaded;
  // Resolve is called just to learn whether a file exists. Get stays outside the try block so that
  // the error of a damaged file reaches the caller instead of passing for a missing one.
  try {
    (void)clips_.Resolve(resourcePath, {".wav", ".ogg", ".yaml", ".yml"});
  } catch (const std::runtime_error&) {
    return nullptr;  // no such file: the settings reader names the asset, the line and the key
  }
  return &clips_.Get(resourcePath);
}

Engine::Audio::AudioMixer& AudioAssets::Mixer() {
  // The member is set only once Load succeeds, so after a failure the next call tries again.
  if (!mixer_) mixer_ = Engine::Audio::AudioMixer::Load(clips_.Resolve(mixerPath, {".yaml", ".yml"}));
  return *mixer_;
}

Engine::Audio::AudioMixerGroup* AudioAssets::FindGroup(std::string_view name) {
  Engine::Audio::AudioMixer& mixer = Mixer();
  if (const auto slash = name.find('/'); slash != std::string_view::npos) {
    // With a mixer named "Main", "Main/GameFX" looks up "GameFX" while "Other/GameFX" finds
    // nothing. Only the first slash splits the name.
    if (name.substr(0, slash) != mixer.name()) return nullptr;
    name = name.substr(slash + 1);
  }
  return mixer.FindGroup(name);
}

void AudioAssets::AddResolvers(Engine::IO::ReadContext& context) {
  context.SetAssetResolver(Engine::TypeOf<Engine::Audio::AudioClip>(), [this](std::string_view name) -> void* {
    // Converted to the Reflected base before becoming void*, because a void* keeps a bare address
    // and must be cast back to the same type it came from.
    Engine::Reflected* clip = FindClip(name);
    return clip;
  });
  context.SetAssetResolver(Engine::TypeOf<Engine::Audio::AudioMixerGroup>(), [this](std::string_view name) -> void* {
    Engine::Reflected* group = FindGroup(name);
    return group;
  });
}

}  // namespace Kestro::Audio
