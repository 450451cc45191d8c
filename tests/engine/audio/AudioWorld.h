/*
 * Bundles a world with its audio system, so a test can add sources and run frames in one call
 * each.
 */
#pragma once
// A world with an audio system, for the audio tests.
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace Engine::Audio::Testing {

struct AudioWorld {
  explicit AudioWorld(AudioOutput output)
      : world(std::make_unique<World>(1)),
        audio(world->AddSubsystem<AudioSystem>(*world, AudioSystemOptions{output, 44100, std::string(KESTRO_SOURCE_DIR) + "/assets"})) {}

  // The source gets only the pointer, so the caller must keep the clip alive; null makes a source
  // without a clip.
  AudioSource& Source(AudioClip* clip, const std::string& name = "source") {
    AudioSource& source = world->CreateObject(name).AddComponent<AudioSource>();
    source.clip = clip;
    return source;
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) world->Frame();
  }

  // Must stay declared before audio, which is initialised from it.
  std::unique_ptr<World> world;
  AudioSystem& audio;
};

}  // namespace Engine::Audio::Testing
