/*
 * Registers the music settings as a reflected type and ties each field to the name its asset data
 * uses, so renaming one here means changing the data too.
 */
#include "game/audio/MusicSettings.h"

namespace Kestro::Application::Settings {

KESTRO_TYPE(Music, "Kestro.Application.Settings.Music", Kestro::Settings::Application::Music)
void Music::Reflect(Engine::TypeBuilder<Music>& t) {
  t.field("mainTheme", &Music::mainTheme)
      .field("lowpassFilterEnabledValue", &Music::lowpassFilterEnabledValue)
      .field("lowpassFilterDisabledValue", &Music::lowpassFilterDisabledValue)
      .field("lowpassFilterDuration", &Music::lowpassFilterDuration);
}

}  // namespace Kestro::Application::Settings
