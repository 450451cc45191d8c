#pragma once
// The application settings asset. It has no fields of its own; the game's subclass adds the
// gameplay constants. While loaded it takes remote configuration: each delivery overwrites the
// fields it names.
#include <string>

#include "framework/core/Event.h"
#include "framework/resources/settings/BaseSettings.h"

namespace Kestro::Settings::Application {

class Application : public BaseSettings {
  KESTRO_REFLECTED(Application)

 public:
  static constexpr const char* assetName = "settings.application";
  // Editor-side asset creation (kept for the asset tools).
  static constexpr const char* assetFileName = "settings.application.asset";
  static constexpr const char* menuPath = "Kestro/Settings/Application";
  static constexpr int menuOrder = 100;

  ~Application() override;

  void OnEnable() override;
  void OnDisable() override;
  // Bad JSON, a bad value, or JSON that names no field changes nothing and is logged as a warning.
  void OnRemoteParametersReceived(const std::string& parameters);

 private:
  Event<std::string>* remoteParameters_ = nullptr;  // while subscribed
};

}  // namespace Kestro::Settings::Application
