#pragma once
// The game's analytics: the framework's level events are all it reports. It listens to the rate
// popup's answers without acting on them.
#include <cstdint>

namespace Kestro::Application::Managers {

class AnalyticsManager {
 public:
  static constexpr const char* bootKey = "Kestro.Application.Managers.AnalyticsManager";
  AnalyticsManager() = delete;

  static void Initialize();

 private:
  static void OnRateAccepted(std::int32_t stars);
  static void OnRateCancelled();
};

}  // namespace Kestro::Application::Managers
