/*
 * Registers the sound settings type and exposes its spatial settings as a nested field.
 */
#include "framework/resources/settings/application/Sound.h"

namespace Kestro::Settings::Application {

KESTRO_TYPE(Sound, "Kestro.Settings.Application.Sound", BaseSettings)
void Sound::Reflect(Engine::TypeBuilder<Sound>& t) { t.field("globalSpatialSettings", &Sound::globalSpatialSettings); }

}  // namespace Kestro::Settings::Application
