/*
 * Forwards each accessor to the framework's settings manager, which picks the record by the type
 * given to GetSettings.
 */
#include "game/core/SettingsManager.h"

#include "framework/resources/settings/SettingsManager.h"
#include "framework/resources/settings/application/Music.h"
#include "framework/resources/settings/application/Sound.h"
#include "game/core/ApplicationSettings.h"
#include "game/core/StoreSettings.h"

namespace Kestro::Application::Managers {

using Framework = Kestro::Managers::SettingsManager;

// The Framework alias is needed because plain SettingsManager means this class here.
Kestro::Application::Settings::Application& SettingsManager::application() {
  return Framework::GetSettings<Kestro::Application::Settings::Application>();
}
Kestro::Application::Settings::Store& SettingsManager::store() {
  return Framework::GetSettings<Kestro::Application::Settings::Store>();
}
// Fully qualified because a plain Settings would find Kestro::Application::Settings first, while
// the music and sound records belong to Kestro::Settings::Application.
Kestro::Settings::Application::Music& SettingsManager::music() {
  return Framework::GetSettings<Kestro::Settings::Application::Music>();
}
Kestro::Settings::Application::Sound& SettingsManager::sound() {
  return Framework::GetSettings<Kestro::Settings::Application::Sound>();
}

}  // namespace Kestro::Application::Managers
