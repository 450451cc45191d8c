#pragma once
// The progression-analytics adapter. Its SDK is not reachable here: every progression event is
// written to the analytics log instead, and remote configuration is the text of a local file
// ("remote-config.json" in the data folder, or the file set here), delivered once the application
// has started as RemoteParametersReceived, as the SDK's update notice would deliver it.
#include <filesystem>
#include <string>

namespace Kestro::Dependencies {

class GameAnalytics {
 public:
  static constexpr const char* service = "GameAnalytics";
  static constexpr const char* remoteConfigFileName = "remote-config.json";
  // Far above any real configuration (the tuning record is a few kilobytes of JSON).
  static constexpr std::uintmax_t remoteConfigMaxBytes = 1u << 20;

  // When the application's code is loaded, before the Director boots: appends the handlers to
  // the analytics slots, registers for remote configuration and initialises the SDK.
  static void Install();
  static bool initialized();

  static void SetRemoteConfigPath(std::filesystem::path path);
  static std::filesystem::path GetRemoteConfigPath();

  // The SDK's remote configuration is already JSON.
  static std::string ConvertToJson(const std::string& text) { return text; }
  // The SDK's notice of updated remote configuration.
  static void OnRemoteConfigsUpdated(const std::string& content);
};

}  // namespace Kestro::Dependencies
