#pragma once
// Base of every settings asset: a data asset that names its class, loaded once by the
// SettingsManager and shared by every caller.
#include <string>
#include <string_view>

#include "engine/io/Fwd.h"

#include "engine/core/Reflection.h"

namespace Kestro::Settings {

class BaseSettings : public Engine::Reflected {
  KESTRO_REFLECTED(BaseSettings)

 public:
  BaseSettings() = default;
  BaseSettings(const BaseSettings&) = delete;
  BaseSettings& operator=(const BaseSettings&) = delete;

  // Overwrites the fields a JSON object names, by field name; fields it does not name keep their
  // values and members that name no field are ignored. Returns how many fields it named. Bad JSON
  // or a bad value throws the reader's DataError and changes nothing.
  int FromJsonOverwrite(std::string_view text);

  // The fields a document names, checked against the settings' own rules before any is read (a
  // value of the right type can still stall the game). Throws Engine::IO::DataError; the default
  // has no rules.
  virtual void CheckFields(const Engine::IO::DataNode& root, const std::string& file) const;

  // The asset was loaded and is in service / is leaving it (the manager calls these).
  virtual void OnEnable() {}
  virtual void OnDisable() {}
};

}  // namespace Kestro::Settings
