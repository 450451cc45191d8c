/*
 * Exercises the Services hub, which connects the player before passing on scores, achievements and
 * leaderboard requests. The fixture fills the hub's slots with callbacks that write to a log, so
 * each test can compare the exact order of platform calls and connection events. Two switches,
 * signInSucceeds and online, steer the answers and can be flipped in the middle of a test. The
 * central rule is that a refused sign-in stops automatic requests from asking again, while a
 * manual one still may. The final test does without these slots and checks the desktop behaviour.
 */
#include "framework/services/Services.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/core/Events.h"
#include "framework/core/Runtime.h"
#include "framework/resources/settings/SettingsManager.h"
#include "framework/services/NotImplemented.h"
#include "tests/framework/services/ServicesFixture.h"

namespace {

using Kestro::Events;
using Kestro::Services::Services;
using Result = Services::Result;

// A platform account whose sign-in answers as told, and a record of what reached it.
class ServicesHubTest : public ::testing::Test {
 protected:
  // Settings and slots are in place before the class initialiser runs at the end. The settings
  // list holds a single leaderboard, so index 0 stands for leaderboard.best.score and no other
  // index is valid.
  ServicesHubTest() {
    assets.Write("assets/Settings/settings.yaml", "services:\n  leaderboards:\n    - leaderboard.best.score\n");
    Kestro::Managers::SettingsManager::SetResourceRoot(assets.path() / "assets");
    auto& s = Services::slots();
    // Answers within the call itself, so a request has finished by the time it returns and tests
    // need not run any frames.
    s.authenticate = [this](const Services::Answer& answer) {
      log.push_back("authenticate");
      answer(signInSucceeds);
    };
    s.reportScore = [this](const std::string& id, std::int64_t value, const Services::Answer& answer) {
      log.push_back("score " + id + " " + std::to_string(value));
      answer(true);
    };
    s.reportProgress = [this](const std::string& id, float value, const Services::Answer& answer) {
      log.push_back("progress " + id + " " + std::to_string(int(value)));
      answer(true);
    };
    s.showLeaderboards = [this] { log.push_back("leaderboards"); };
    s.isInternetReachable = [this] { return online; };
    // Subscribed before the facade, so each event is logged before what it sets off.
    for (const char* name : {"ServicesConnected", "ServicesDisconnected", "ServicesConnectionStateChanged"})
      Events::Find(name)->Subscribe([this, name] { log.push_back(name); });
    runtime.EnsureClassInitialised(Services::bootKey);
  }

  std::vector<Result> results;
  // Hands out a callback that appends to results, so one list shows the outcome of several
  // requests in order.
  Services::ServicesDelegate Record() {
    return [this](Result r) { results.push_back(r); };
  }

  ServicesTesting::TempFolder assets{"assets"};
  Kestro::Runtime runtime;
  std::vector<std::string> log;
  bool signInSucceeds = false;
  bool online = true;
};

TEST_F(ServicesHubTest, AfterARefusalOnlyManualRequestsAskAgain) {
  // The first automatic report may ask the platform. The refusal raises the two events and marks
  // the services as disconnected.
  Services::UpdateLeaderboard(0, 120, Record());
  EXPECT_EQ(log, (std::vector<std::string>{"authenticate", "ServicesDisconnected", "ServicesConnectionStateChanged"}));
  EXPECT_TRUE(Services::isServicesDisconnected());

  log.clear();
  Services::UpdateLeaderboard(0, 130, Record());
  Services::UpdateAchievement("first.win", Record());
  EXPECT_TRUE(log.empty());  // automatic reports no longer ask the platform
  // One failure for each of the three reports so far: the score of 120 that was refused at
  // sign-in, then the score of 130 and the achievement, which never reached the platform. Callers
  // get an answer even when nothing is asked.
  EXPECT_EQ(results, (std::vector<Result>{Result::Failed, Result::Failed, Result::Failed}));

  signInSucceeds = true;
  Services::ShowLeaderboards();  // manual: asks again, and now it works
  EXPECT_EQ(log, (std::vector<std::string>{"authenticate", "ServicesConnected", "ServicesConnectionStateChanged",
                                           "leaderboards"}));
  EXPECT_TRUE(Services::isServicesConnected());
  EXPECT_FALSE(Services::isServicesDisconnected());

  log.clear();
  // The manual sign-in has lifted the block, so an automatic report goes straight through without
  // another "authenticate".
  Services::UpdateLeaderboard(0, 140, Record());
  EXPECT_EQ(log, (std::vector<std::string>{"score leaderboard.best.score 140"}));
  EXPECT_EQ(results.back(), Result::Succeed);
}

TEST_F(ServicesHubTest, WithoutNetworkNothingIsAskedAndAutomaticRequestsMayTryLater) {
  online = false;
  Services::UpdateLeaderboard(0, 5, Record());
  Services::Connect(true, nullptr);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(results, std::vector<Result>{Result::Failed});
  // Being offline does not count as a refusal. That is why the automatic achievement below may
  // still sign in once the network is back.
  EXPECT_FALSE(Services::isServicesDisconnected());

  online = true;
  signInSucceeds = true;
  Services::UpdateAchievement("first.win", 50.0f, Record());
  EXPECT_EQ(log, (std::vector<std::string>{"authenticate", "ServicesConnected", "ServicesConnectionStateChanged",
                                           "progress first.win 50"}));
  EXPECT_EQ(results.back(), Result::Succeed);
}

TEST_F(ServicesHubTest, UnavailableServicesAnswerFalseAtOnce) {
  // Availability is checked before sign-in, so the answer is false, the log stays empty and no
  // connection event is raised.
  Services::slots().isAvailable = [] { return false; };
  std::vector<bool> answers;
  Services::Connect([&](bool connected) { answers.push_back(connected); });
  Services::UpdateAchievement("x", 100.0f, nullptr);  // a missing callback is skipped
  EXPECT_EQ(answers, std::vector<bool>{false});
  EXPECT_TRUE(log.empty());
}

TEST_F(ServicesHubTest, ConnectedPlayerIsNotSignedInAgain) {
  signInSucceeds = true;
  int activations = 0;
  Services::slots().activate = [&] { ++activations; };
  std::vector<bool> answers;
  Services::Connect([&](bool connected) { answers.push_back(connected); });
  // The player is already connected, so this call answers true from the known state: authenticate
  // and activate have each run once after both calls.
  Services::Connect(false, [&](bool connected) { answers.push_back(connected); });
  EXPECT_EQ(answers, (std::vector<bool>{true, true}));
  EXPECT_EQ(activations, 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "authenticate"), 1);
}

TEST_F(ServicesHubTest, LeaderboardOutsideTheSettingsListIsAnError) {
  signInSucceeds = true;
  // A bad index is reported as an exception and not as Result::Failed, so a mistake in the caller
  // is not taken for a refused request.
  EXPECT_THROW(Services::UpdateLeaderboard(7, 1, Record()), std::out_of_range);
}

// Uses a plain runtime with the slots as start-up leaves them. The achievement is an automatic
// request and ShowAchievements a manual one, so the second may ask again after the first refusal
// and the disconnect event is raised twice.
TEST(ServicesDesktop, EverySignInFailsAtOnceAndDisconnectIsNotSupported) {
  Kestro::Runtime runtime;
  runtime.EnsureClassInitialised(Services::bootKey);
  int disconnected = 0;
  Events::ServicesDisconnected().Subscribe([&] { ++disconnected; });
  std::vector<Result> results;
  Services::UpdateAchievement("first.win", [&](Result r) { results.push_back(r); });
  Services::ShowAchievements();
  EXPECT_EQ(results, std::vector<Result>{Result::Failed});
  EXPECT_EQ(disconnected, 2);  // the automatic attempt and the manual one
  EXPECT_FALSE(Services::IsConnected());
  EXPECT_EQ(Services::GetPlayerName(), "");
  EXPECT_THROW(Services::Disconnect(), Kestro::Services::NotImplementedError);
}

}  // namespace
