#pragma once
// The app-events adapter. Its SDK is not reachable here: initialisation, app activations and app
// events are written to the analytics log instead.
#include <string>

#include "framework/services/AnalyticsLog.h"

namespace Kestro::Dependencies {

class Facebook {
 public:
  static constexpr const char* service = "Facebook";

  // When the application's code is loaded, before the Director boots: appends the handlers to
  // the analytics slots and subscribes to the application's start, pause and resume.
  static void Install();

  // On start and resume: log an activation, initialising the SDK first when needed.
  static void ResumeApplication();
  static void SendEvent(const std::string& name, const Services::AnalyticsLog::Parameters& parameters);

  static bool isInitialized();
  static bool isFacebookRunningInitialize();
};

}  // namespace Kestro::Dependencies
