/*
 * Keeps the listener registered with the world's audio system while enabled, and does nothing if
 * the world has none.
 */
#include "engine/audio/AudioListener.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"

namespace Engine::Audio {

KESTRO_TYPE(AudioListener, "Engine.Audio.AudioListener", Behaviour)
void AudioListener::Reflect(TypeBuilder<AudioListener>&) {}

void AudioListener::OnEnable() {
  system_ = world().GetSubsystem<AudioSystem>();
  if (system_) system_->AddListener(*this);
}

void AudioListener::OnDisable() {
  if (system_) system_->RemoveListener(*this);
}

void AudioListener::OnDestroy() {
  if (system_) system_->RemoveListener(*this);
  // Cleared so that a later callback cannot reach the system.
  system_ = nullptr;
}

}  // namespace Engine::Audio
