// The game's use of advertising on the booted game: the banner at start (only while advertising
// is on) and the interstitial placement names by the level's outcome.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "framework/resources/storage/StorageManager.h"
#include "framework/services/Ad.h"
#include "framework/services/Banner.h"
#include "game/services/AdManager.h"
#include "game/generation/world/LevelsManager.h"
#include "tests/game/GameBoot.h"

namespace Kestro::Application {
namespace {

using Managers::AdManager;
using Managers::LevelsManager;
using Testing::GameBoot;

TEST(AdPolicy, TheBannerIsAskedForOnceWhenTheApplicationStarts) {
  int shown = 0;
  // The counting hook goes in through the callback handed to the boot, because a hook set after
  // the constructor could miss a request made during start-up.
  GameBoot game([&] { Services::Banner::slots().show = [&] { ++shown; }; });
  game.ToMenu();
  EXPECT_TRUE(Services::Ad::IsEnabled());
  EXPECT_EQ(shown, 1);
}

TEST(AdPolicy, WithAdvertisingSwitchedOffTheBannerRequestDoesNothing) {
  int shown = 0;
  GameBoot game([&] {
    // The hook is installed here too, so a count of zero means the request never reached the slot,
    // not that nothing was counting.
    Services::Banner::slots().show = [&] { ++shown; };
    Kestro::Managers::StorageManager::SetInt(Services::Ad::storageKey, static_cast<int>(Services::Ad::State::Disabled));
  });
  game.ToMenu();
  // Fatal, since a zero count would prove nothing if the stored state had not switched advertising
  // off.
  ASSERT_FALSE(Services::Ad::IsEnabled());
  EXPECT_EQ(shown, 0);
}

TEST(AdPolicy, InterstitialPlacementsFollowTheLevelOutcome) {
  GameBoot game;
  game.ToMenu();
  EXPECT_EQ(AdManager::GetInterstitialFinishTag(), "ad_interstitial_level_failed");
  EXPECT_EQ(AdManager::GetInterstitialMenuTag(), "ad_interstitial_level_restart");
  // Both outcomes are set before either tag is read, so the two names are checked only as a pair,
  // first on a fresh game and then after success.
  LevelsManager::SetCurrentLevelSucceed(true);
  LevelsManager::SetPreviousLevelSucceed(true);
  EXPECT_EQ(AdManager::GetInterstitialFinishTag(), "ad_interstitial_level_completed");
  EXPECT_EQ(AdManager::GetInterstitialMenuTag(), "ad_interstitial_level_next");
}

}  // namespace
}  // namespace Kestro::Application
