#pragma once
// Typed access to the settings records the framework's settings manager loaded.
#include "game/core/Fwd.h"

namespace Kestro::Settings::Application {
class Music;
class Sound;
}  // namespace Kestro::Settings::Application

namespace Kestro::Application::Settings {
class Store;
}  // namespace Kestro::Application::Settings

namespace Kestro::Application::Managers {

class SettingsManager {
 public:
  SettingsManager() = delete;

  static Kestro::Application::Settings::Application& application();
  static Kestro::Application::Settings::Store& store();
  static Kestro::Settings::Application::Music& music();
  static Kestro::Settings::Application::Sound& sound();
};

}  // namespace Kestro::Application::Managers
