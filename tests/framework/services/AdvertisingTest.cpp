/*
 * Tests the advertising facades and the switch that governs them. Ad holds the on/off state,
 * stores it under "states.ad" and raises events; the other facades forward calls to replaceable
 * slots that stand for a provider. The tests put lambdas into those slots, flip the switch and
 * compare the recorded calls, which shows which operations the switch blocks and which pass
 * regardless.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/io/Preferences.h"
#include "framework/core/Events.h"
#include "framework/core/Runtime.h"
#include "framework/resources/storage/StorageManager.h"
#include "framework/services/Ad.h"
#include "framework/services/Banner.h"
#include "framework/services/Incentivized.h"
#include "framework/services/Interstitial.h"
#include "framework/services/Mediation.h"
#include "framework/services/Promotion.h"
#include "framework/services/Square.h"

namespace {

using namespace Kestro::Services;
using Kestro::Events;
using Kestro::Managers::StorageManager;

class AdvertisingTest : public ::testing::Test {
 protected:
  // Ad and Banner must be initialised before a test raises events, since they react to them: Ad
  // reads its saved state on ApplicationLoaded, and Banner follows the switch.
  AdvertisingTest() {
    runtime.EnsureClassInitialised("Kestro.Services.Ad");
    runtime.EnsureClassInitialised("Kestro.Services.Banner");
    Events::AdEnabled().Subscribe([this] { events.push_back("AdEnabled"); });
    Events::AdDisabled().Subscribe([this] { events.push_back("AdDisabled"); });
  }
  Kestro::Runtime runtime;
  std::vector<std::string> events;
};

TEST_F(AdvertisingTest, SwitchIsReadWhenTheApplicationHasLoaded) {
  // The stored number is 1 for Disabled and 0 for Enabled, the reverse of a usual flag. Writing it
  // directly does not change the state in memory.
  StorageManager::SetInt("states.ad", 1);
  EXPECT_EQ(Ad::GetState(), Ad::State::Enabled);  // not read yet
  Events::ApplicationLoaded().Call();
  EXPECT_EQ(Ad::GetState(), Ad::State::Disabled);
}

TEST_F(AdvertisingTest, EnableAndDisableSaveAndAnnounce) {
  Ad::Disable();
  EXPECT_EQ(StorageManager::GetInt("states.ad", -1), 1);
  // The change is already written out when Disable returns, so it does not depend on a later save.
  EXPECT_FALSE(StorageManager::Preferences().hasUnsavedChanges());
  Ad::Enable();
  EXPECT_EQ(StorageManager::GetInt("states.ad", -1), 0);
  EXPECT_EQ(events, (std::vector<std::string>{"AdDisabled", "AdEnabled"}));
}

TEST_F(AdvertisingTest, ChangingToTheCurrentStateDoesNothing) {
  // Enabled is the starting state, so the call returns early: no event, and no key is created.
  // Code that reads the key must therefore supply a default.
  EXPECT_EQ(Ad::ChangeState(Ad::State::Enabled), Ad::State::Enabled);
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(StorageManager::Preferences().HasKey("states.ad"));

  EXPECT_EQ(Ad::ChangeState(Ad::State::Disabled), Ad::State::Disabled);
  EXPECT_EQ(Ad::ToggleState(), Ad::State::Enabled);
  EXPECT_EQ(events, (std::vector<std::string>{"AdDisabled", "AdEnabled"}));
}

TEST_F(AdvertisingTest, SetStateNeitherSavesNorAnnounces) {
  // SetState changes only memory, so the choice is not stored and listeners such as the banner are
  // not told; ChangeState, Enable and Disable do the full job.
  Ad::SetState(Ad::State::Disabled);
  EXPECT_EQ(Ad::GetState(), Ad::State::Disabled);
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(StorageManager::Preferences().HasKey("states.ad"));
}

TEST_F(AdvertisingTest, BannerFollowsTheSwitch) {
  std::vector<std::string> calls;
  Banner::slots().show = [&] { calls.push_back("show"); };
  Banner::slots().hide = [&] { calls.push_back("hide"); };
  Banner::Show();
  Ad::Disable();
  Banner::Show();  // off: nothing
  Banner::Hide();  // hiding works whatever the switch says
  Ad::Enable();
  // Traced: the first Show passes, Disable hides the banner through its event, the second Show is
  // blocked, the explicit Hide passes, and Enable shows the banner again. That gives show, hide,
  // hide, show.
  EXPECT_EQ(calls, (std::vector<std::string>{"show", "hide", "hide", "show"}));
}

TEST_F(AdvertisingTest, InterstitialWithoutProviderHandsControlBackAtOnce) {
  int actions = 0;
  // The return value says whether an ad was shown. With false the action has already run, so a
  // caller that also continues by itself would do so twice.
  EXPECT_FALSE(Interstitial::Show("x", [&] { ++actions; }));
  EXPECT_EQ(actions, 1);
  EXPECT_FALSE(Interstitial::Show());  // no action to call
  EXPECT_FALSE(Interstitial::IsAvailable("x"));
}

TEST_F(AdvertisingTest, InterstitialWithAdvertisingOffNeverRunsTheAction) {
  bool providerAsked = false;
  // The lambda returns the value of the assignment, so it both marks the provider as asked and
  // reports success.
  Interstitial::slots().show = [&](const AdTag&, const Interstitial::Action&) { return providerAsked = true; };
  Ad::Disable();
  int actions = 0;
  // Here false means something else than with an empty slot: the action is not run either. A
  // caller that waits for the action to go on would stall while advertising is off.
  EXPECT_FALSE(Interstitial::Show("x", [&] { ++actions; }));
  EXPECT_EQ(actions, 0);
  EXPECT_FALSE(providerAsked);
}

TEST_F(AdvertisingTest, InterstitialProviderCallsTheActionWhenItCloses) {
  Interstitial::Action pending;
  AdTag seen;
  // The provider keeps a copy of the action and returns true, which makes it responsible for
  // calling the action later, as pending() does below.
  Interstitial::slots().show = [&](const AdTag& tag, const Interstitial::Action& action) {
    seen = tag;
    pending = action;
    return true;
  };
  int actions = 0;
  EXPECT_TRUE(Interstitial::Show("ad_interstitial_level_next", [&] { ++actions; }));
  EXPECT_EQ(seen, "ad_interstitial_level_next");
  EXPECT_EQ(actions, 0);
  pending();
  EXPECT_EQ(actions, 1);

  // A provider with nothing to show hands back through the facade.
  Interstitial::slots().show = [](const AdTag&, const Interstitial::Action&) { return false; };
  // The provider returned false without calling the action, so the facade calls it once and the
  // count goes from 1 to 2.
  EXPECT_FALSE(Interstitial::Show("x", [&] { ++actions; }));
  EXPECT_EQ(actions, 2);
}

TEST_F(AdvertisingTest, RewardedPlacementsAlwaysSucceedAtOnce) {
  bool providerAsked = false;
  // The slot is filled only to show that it is never used: the facade answers true itself, even
  // while advertising is disabled.
  Incentivized::slots().show = [&](const AdTag&, const Incentivized::Result&) { providerAsked = true; };
  Ad::Disable();
  for (const char* tag : {"ad_rewarded_more_keys", "ad_rewarded_lucky_box", "ad_rewarded_x3_coins"}) {
    // The results are collected in a list instead of a flag, so a second callback for the same
    // request would fail the comparison as well.
    std::vector<bool> results;
    Incentivized::Show(tag, [&](bool watched) { results.push_back(watched); });
    EXPECT_EQ(results, std::vector<bool>{true}) << tag;
    EXPECT_TRUE(Incentivized::IsAvailable(tag));
  }
  EXPECT_FALSE(providerAsked);
}

TEST_F(AdvertisingTest, FetchesAndShowsRespectTheSwitchAndEmptySlots) {
  // Empty slots: nothing happens, availability is false.
  Square::Show(1, 2);
  Square::Hide();
  Square::Fetch();
  Promotion::Fetch();
  Promotion::Show();
  Promotion::Hide();
  Mediation::Show();
  Interstitial::Fetch();
  Incentivized::Fetch();
  EXPECT_FALSE(Square::IsAvailable());

  std::vector<std::string> calls;
  Square::slots().show = [&](float x, float y) { calls.push_back("square " + std::to_string(int(x)) + "," + std::to_string(int(y))); };
  Square::slots().fetch = [&] { calls.push_back("square fetch"); };
  Square::slots().hide = [&] { calls.push_back("square hide"); };
  Promotion::slots().show = [&] { calls.push_back("promotion"); };
  Promotion::slots().fetch = [&] { calls.push_back("promotion fetch"); };
  Promotion::slots().hide = [&] { calls.push_back("promotion hide"); };
  Interstitial::slots().fetch = [&](const AdTag& tag) { calls.push_back("interstitial fetch " + tag.value_or("none")); };
  Incentivized::slots().fetch = [&](const AdTag& tag) { calls.push_back("rewarded fetch " + tag.value_or("none")); };
  Mediation::slots().show = [&] { calls.push_back("mediation"); };

  // While advertising is on, all three calls go through. The fetch without a tag arrives as an
  // empty optional, which the lambda prints as "none".
  Square::Show(3, 4);
  Promotion::Show();
  Interstitial::Fetch();
  Ad::Disable();
  Square::Show(3, 4);
  Square::Fetch();
  Promotion::Show();
  Promotion::Fetch();
  Interstitial::Fetch("x");
  Square::Hide();
  Promotion::Hide();
  Incentivized::Fetch("k");
  Mediation::Show();
  // After Disable the shows and fetches of Square, Promotion and Interstitial are missing, while
  // both hides, the rewarded fetch and Mediation still reach their slots.
  EXPECT_EQ(calls, (std::vector<std::string>{"square 3,4", "promotion", "interstitial fetch none", "square hide",
                                             "promotion hide", "rewarded fetch k", "mediation"}));
}

}  // namespace
