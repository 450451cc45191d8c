/*
 * Registers the music settings type with reflection, adding no fields of its own.
 */
#include "framework/resources/settings/application/Music.h"

namespace Kestro::Settings::Application {

KESTRO_TYPE(Music, "Kestro.Settings.Application.Music", BaseSettings)
void Music::Reflect(Engine::TypeBuilder<Music>&) {}

}  // namespace Kestro::Settings::Application
