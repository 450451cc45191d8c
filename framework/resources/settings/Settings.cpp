/*
 * Registers the Settings class and its nested groups with reflection, so that readers and writers
 * can reach their members by key. Settings gathers the groups, and Audio in turn holds Sound and
 * Music, which gives nested keys such as audio, sound, isEnableByDefault.
 */
#include "framework/resources/settings/Settings.h"

namespace Kestro::Settings {

using S = Settings;

KESTRO_TYPE(S::Meta, "Kestro.Settings.Settings.Meta", void)
void S::Meta::Reflect(Engine::TypeBuilder<Meta>& t) { t.field("index", &Meta::index); }

// The string is the key looked up in settings text, so it must match letter for letter. Under the
// lenient reading a key that matches no field is dropped, and the member keeps its value.
KESTRO_TYPE(S::Sound, "Kestro.Settings.Settings.Sound", void)
void S::Sound::Reflect(Engine::TypeBuilder<Sound>& t) { t.field("isEnableByDefault", &Sound::isEnableByDefault); }

KESTRO_TYPE(S::Music, "Kestro.Settings.Settings.Music", void)
void S::Music::Reflect(Engine::TypeBuilder<Music>& t) { t.field("isEnableByDefault", &Music::isEnableByDefault); }

KESTRO_TYPE(S::Vibration, "Kestro.Settings.Settings.Vibration", void)
void S::Vibration::Reflect(Engine::TypeBuilder<Vibration>& t) {
  t.field("isEnableByDefault", &Vibration::isEnableByDefault);
}

KESTRO_TYPE(S::Audio, "Kestro.Settings.Settings.Audio", void)
void S::Audio::Reflect(Engine::TypeBuilder<Audio>& t) { t.field("sound", &Audio::sound).field("music", &Audio::music); }

KESTRO_TYPE(S::Services, "Kestro.Settings.Settings.Services", void)
void S::Services::Reflect(Engine::TypeBuilder<Services>& t) {
  t.field("leaderboards", &Services::leaderboards).field("achievements", &Services::achievements);
}

KESTRO_TYPE(S::Purchases, "Kestro.Settings.Settings.Purchases", void)
void S::Purchases::Reflect(Engine::TypeBuilder<Purchases>& t) { t.field("products", &Purchases::products); }

// A group left out here would be unknown to FindField, so its whole block in the text would be
// skipped.
KESTRO_TYPE(Settings, "Kestro.Settings.Settings", void)
void Settings::Reflect(Engine::TypeBuilder<Settings>& t) {
  t.field("meta", &Settings::meta)
      .field("audio", &Settings::audio)
      .field("vibration", &Settings::vibration)
      .field("services", &Settings::services)
      .field("purchases", &Settings::purchases);
}

}  // namespace Kestro::Settings
