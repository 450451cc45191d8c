/*
 * Ties the banner and the state events to the application's life through static handlers, so no
 * instance is needed. Initialize subscribes them; after that the application's start shows the
 * banner, and entering the menu or finish state raises StateChanged. The two tag getters stand
 * apart from this and depend on level results alone.
 */
#include "game/services/AdManager.h"

#include "framework/core/BootTable.h"
#include "framework/services/Banner.h"
#include "game/core/Events.h"
#include "game/generation/world/LevelsManager.h"

namespace Kestro::Application::Managers {

void AdManager::Initialize() {
  Kestro::Events::ApplicationStarted() += Subscriber(&AdManager::OnApplicationStarted);
  Events::MenuState() += Subscriber(&AdManager::OnMenuState);
  Events::FinishState() += Subscriber(&AdManager::OnFinishState);
}

void AdManager::OnApplicationStarted() { Kestro::Services::Banner::Show(); }
// The state manager raises no StateChanged for these two states; this is the only one.
void AdManager::OnMenuState() { Events::StateChanged().Call(); }
void AdManager::OnFinishState() { Events::StateChanged().Call(); }

std::string AdManager::GetInterstitialFinishTag() {
  return LevelsManager::isCurrentLevelSucceed() ? "ad_interstitial_level_completed" : "ad_interstitial_level_failed";
}

// Judges the previous level, unlike the finish tag, which judges the current one.
std::string AdManager::GetInterstitialMenuTag() {
  return LevelsManager::isPreviousLevelSucceed() ? "ad_interstitial_level_next" : "ad_interstitial_level_restart";
}

}  // namespace Kestro::Application::Managers

KESTRO_CLASS_INITIALISER(Kestro::Application::Managers::AdManager::bootKey,
                         &Kestro::Application::Managers::AdManager::Initialize)
