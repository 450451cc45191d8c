/*
 * Ties the music and sound switches to the application's life cycle. Initialize, handed to the
 * class initialiser at the end, subscribes static handlers, so no instance is needed. From then on
 * the events drive the work, and the music state itself records whether a pause is in force.
 */
#include "framework/resources/audio/AudioManager.h"

#include "framework/core/BootTable.h"
#include "framework/core/Events.h"
#include "framework/services/device/Music.h"
#include "framework/services/device/Sound.h"

namespace Kestro::Managers {

using Services::Music;
using Services::Sound;

void AudioManager::Initialize() {
  Events::ApplicationStarted() += Subscriber<>(&AudioManager::OnApplicationStarted);
  Events::ApplicationPaused() += Subscriber<bool>(&AudioManager::OnApplicationPaused);
  Events::ApplicationResumed() += Subscriber<>(&AudioManager::OnApplicationResumed);
}

void AudioManager::OnApplicationStarted() {
  if (Music::GetState() == Music::State::Enabled) Events::MusicEnabled().Call();
  if (Sound::GetState() == Sound::State::Enabled) Events::SoundEnabled().Call();
}

void AudioManager::OnApplicationPaused(bool audio) {
  // Only enabled music moves to Paused, so music that was switched off keeps its state.
  if (audio && Music::GetState() == Music::State::Enabled) Music::ChangeState(Music::State::Paused);
}

void AudioManager::OnApplicationResumed() {
  // Testing for Paused rather than for "not enabled" keeps switched-off music silent after a
  // resume.
  if (Music::GetState() == Music::State::Paused) Music::ChangeState(Music::State::Enabled);
}

}  // namespace Kestro::Managers

KESTRO_CLASS_INITIALISER(Kestro::Managers::AudioManager::bootKey, &Kestro::Managers::AudioManager::Initialize)
