#pragma once
// Serves the settings: the YAML record of "Settings/settings" and the settings assets of the
// "Settings" folder, by asset name or by class. Loaded once per runtime by the class initialiser
// (at boot, or on first use); the assets are shared objects, so a change one caller makes (remote
// configuration, say) is seen by all.
//
// Settings assets are the YAML or JSON files directly in "Settings"; each names its `class:` (a
// BaseSettings subclass), and the asset name is the file stem ("settings.music"). The tables read
// by their own readers (settings, layers, physics, api, publisher) are not assets; any other file
// without a class is an error, as are two files of one class.
#include <filesystem>
#include <map>
#include <string>

#include "engine/core/Reflection.h"
#include "framework/resources/settings/BaseSettings.h"
#include "framework/resources/settings/Settings.h"

namespace Engine::IO {
class Resources;
}

namespace Kestro::Managers {

class SettingsManager {
 public:
  static constexpr const char* bootKey = "Kestro.Managers.SettingsManager";
  static constexpr const char* settingsDirectoryPath = "Settings";
  static constexpr const char* settingsFilePath = "Settings/settings";

  // The asset whose class is exactly T, else the first (in load order) whose class derives from
  // T; else std::out_of_range "<T's full name> was not present in the dictionary".
  template <class T>
  static T& GetSettings() {
    return static_cast<T&>(GetSettingsByType(Engine::TypeOf<T>()));
  }
  static Kestro::Settings::BaseSettings& GetSettingsByType(const Engine::TypeInfo& type);
  // The asset of that name; std::out_of_range for a name no asset has.
  static Kestro::Settings::BaseSettings& GetSettings(const std::string& filename);
  // Every asset by name.
  static const std::map<std::string, Kestro::Settings::BaseSettings*>& GetSettings();
  // settings().services.leaderboards[index]; std::out_of_range outside the list.
  static const std::string& GetServicesLeaderboardID(int index);
  // The YAML record, read directly by the facades.
  static Kestro::Settings::Settings& settings();

  // The class initialiser. Fails with the reader's DataError (file, line, key) for a missing or
  // bad settings file or asset, and with std::invalid_argument for two assets of one name or
  // class; after a failure every use of the manager throws for the rest of the run.
  static void Initialize();

  // The asset folder this runtime reads (Resources::DefaultRoot() unless set before loading).
  static void SetResourceRoot(std::filesystem::path root);
  static const Engine::IO::Resources& GetResources();
};

}  // namespace Kestro::Managers
