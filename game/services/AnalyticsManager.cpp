#include "game/services/AnalyticsManager.h"

#include "framework/core/BootTable.h"
#include "game/core/Events.h"

namespace Kestro::Application::Managers {

void AnalyticsManager::Initialize() {
  Events::RateAccepted() += Subscriber(&AnalyticsManager::OnRateAccepted);
  Events::RateCancelled() += Subscriber(&AnalyticsManager::OnRateCancelled);
}

// No analytics service takes the rating; the subscriptions keep the place for one.
void AnalyticsManager::OnRateAccepted(std::int32_t /*stars*/) {}
void AnalyticsManager::OnRateCancelled() {}

}  // namespace Kestro::Application::Managers

KESTRO_CLASS_INITIALISER(Kestro::Application::Managers::AnalyticsManager::bootKey,
                         &Kestro::Application::Managers::AnalyticsManager::Initialize)
