/*
 * Registers the concrete audio nodes for reflection, tagging Music and Sound as poolable, and
 * gives positional nodes their spatial settings. SoundSpatial adds no tag in its own Reflect.
 */
#include "engine/audio/AudioSource.h"
#include "framework/resources/audio/Music.h"
#include "framework/resources/audio/SoundSpatial.h"
#include "framework/resources/audio/SpatialSettingsApply.h"
#include "framework/resources/pools/IPoolable.h"
#include "framework/resources/settings/SettingsManager.h"
#include "framework/resources/settings/application/Sound.h"

namespace Kestro::Audio::Entities {

KESTRO_TYPE(Music, "Kestro.Audio.Entities.Music", Node)
void Music::Reflect(Engine::TypeBuilder<Music>& t) { t.tag(Managers::IPoolable::tag); }

KESTRO_TYPE(Sound, "Kestro.Audio.Entities.Sound", Node)
void Sound::Reflect(Engine::TypeBuilder<Sound>& t) { t.tag(Managers::IPoolable::tag); }

KESTRO_TYPE(SoundSpatial, "Kestro.Audio.Entities.SoundSpatial", Sound)
void SoundSpatial::Reflect(Engine::TypeBuilder<SoundSpatial>&) {}

void SoundSpatial::OnCreate() {
  Sound::OnCreate();
  if (!source) return;
  // Applied on creation, not on each play, so the settings must be available by then. Play later
  // overwrites spatialBlend from the reference it is given.
  const auto& settings = Managers::SettingsManager::GetSettings<Settings::Application::Sound>();
  ApplyTo(settings.globalSpatialSettings, *source);
}

}  // namespace Kestro::Audio::Entities
