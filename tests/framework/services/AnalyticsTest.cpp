/*
 * Checks how game events turn into analytics records. Boot installs the desktop adapters and then
 * initialises the Analytics class, after which events are forwarded to GameAnalytics and Facebook,
 * whose adapters append one JSON line per record to a log file. Tests raise events and compare the
 * new lines in full, including their order. Further tests cover app activation and the remote
 * configuration file, which the GameAnalytics adapter delivers as an event once the application
 * has started.
 */
#include "framework/services/Analytics.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "framework/core/Events.h"
#include "framework/resources/storage/StorageManager.h"
#include "framework/services/AnalyticsLog.h"
#include "framework/services/DesktopAdapters.h"
#include "framework/services/Facebook.h"
#include "framework/services/GameAnalytics.h"
#include "tests/framework/services/ServicesFixture.h"

namespace {

using Kestro::Events;
using Kestro::Services::AnalyticsLog;
namespace Dependencies = Kestro::Dependencies;

class AnalyticsTest : public ServicesTesting::ServicesTest {
 protected:
  // Both paths are pointed into the temporary folder before any adapter runs, so a test neither
  // reads nor writes files elsewhere.
  AnalyticsTest() {
    AnalyticsLog::SetPath(data.path() / "analytics.jsonl");
    Dependencies::GameAnalytics::SetRemoteConfigPath(data.path() / "remote-config.json");
  }

  // The lines written since the last call.
  std::vector<std::string> Lines() {
    // The file is read from the start on each call, and the first seen_ lines are skipped. With 1
    // line seen and 3 in the file, indexes 1 and 2 are returned and seen_ becomes 3. A missing
    // file simply gives an empty list.
    std::vector<std::string> lines;
    std::ifstream in(data.path() / "analytics.jsonl");
    std::string line;
    for (std::size_t i = 0; std::getline(in, line); ++i)
      if (i >= seen_) lines.push_back(line);
    // Only the new lines are added, which makes seen_ equal to the total again; this holds as long
    // as the log is appended to and never cut short.
    seen_ += lines.size();
    return lines;
  }

  // Adapters come first and Analytics second; the last call discards what the adapters logged
  // while starting, so tests see only the lines they cause.
  void Boot() {
    Dependencies::InstallDesktopAdapters();
    runtime.EnsureClassInitialised(Kestro::Services::Analytics::bootKey);
    Lines();  // the adapters' initialisation
  }

  ServicesTesting::TempFolder data{"data"};

 private:
  std::size_t seen_ = 0;
};

TEST_F(AnalyticsTest, LevelStartedThenLostSendsProgressionAndAppEventsWithoutThePlace) {
  Boot();
  Events::LevelStarted().Call(0);
  // The arguments are level 0 and place 4. The place appears in neither record, so the parameters
  // stay the same as for a started level.
  Events::LevelFailed().Call(0, 4);
  Events::LevelFinished().Call(0);  // nobody listens
  EXPECT_EQ(Lines(), (std::vector<std::string>{
                         R"({"service":"GameAnalytics","kind":"progression","status":"Start","names":["level-0"],"parameters":{}})",
                         R"({"service":"Facebook","kind":"appEvent","status":"","names":["levelStarted"],"parameters":{"level":0}})",
                         R"({"service":"GameAnalytics","kind":"progression","status":"Fail","names":["level-0"],"parameters":{}})",
                         R"({"service":"Facebook","kind":"appEvent","status":"","names":["levelFailed"],"parameters":{"level":0}})",
                     }));
}

TEST_F(AnalyticsTest, WonLevelsStagesAndItemsAsEachServiceNamesThem) {
  Boot();
  Events::LevelSucceed().Call(7, 1);
  // GameAnalytics is given only the level, so a stage start looks the same as a level start there;
  // the stage number 3 survives only in the Facebook parameters.
  Events::StageStarted().Call(2, 3);
  Events::StageSucceed().Call(2, 3);
  Events::StageFailed().Call(2, 4);
  Events::StageFinished().Call(2, 4);  // nobody listens
  // GameAnalytics receives the number first, then the item, then the group, so {"skins", "ninja",
  // 5} becomes item-5, ninja, skins. Facebook gets the item and group but not the number.
  Events::ItemUnlocked().Call(Kestro::ItemData{"skins", "ninja", 5});
  Events::ItemRejected().Call(Kestro::ItemData{"poles", "bamboo", 2});
  Events::ItemSelected().Call(Kestro::ItemData{"poles", "bamboo", 2});  // no slot
  EXPECT_EQ(Lines(), (std::vector<std::string>{
      R"({"service":"GameAnalytics","kind":"progression","status":"Complete","names":["level-7"],"parameters":{}})",
      R"({"service":"Facebook","kind":"appEvent","status":"","names":["levelSucceed"],"parameters":{"level":7}})",
      R"({"service":"GameAnalytics","kind":"progression","status":"Start","names":["level-2"],"parameters":{}})",
      R"({"service":"Facebook","kind":"appEvent","status":"","names":["stageStarted"],"parameters":{"level":2,"stage":3}})",
      R"({"service":"GameAnalytics","kind":"progression","status":"Complete","names":["level-2"],"parameters":{}})",
      R"({"service":"Facebook","kind":"appEvent","status":"","names":["stageSucceed"],"parameters":{"level":2,"stage":3}})",
      R"({"service":"GameAnalytics","kind":"progression","status":"Fail","names":["level-2"],"parameters":{}})",
      R"({"service":"Facebook","kind":"appEvent","status":"","names":["stageFailed"],"parameters":{"level":2,"stage":4}})",
      R"({"service":"GameAnalytics","kind":"progression","status":"Complete","names":["item-5","ninja","skins"],"parameters":{}})",
      R"({"service":"Facebook","kind":"appEvent","status":"","names":["itemUnlocked"],"parameters":{"item":"ninja","group":"skins"}})",
      R"({"service":"GameAnalytics","kind":"progression","status":"Fail","names":["item-2","bamboo","poles"],"parameters":{}})",
      R"({"service":"Facebook","kind":"appEvent","status":"","names":["itemRejected"],"parameters":{"item":"bamboo","group":"poles"}})",
  }));
}

TEST_F(AnalyticsTest, WithoutAdaptersEveryEventIsDropped) {
  // Boot is not used here, because it would install the adapters; without them the events are
  // accepted, no error is raised and the log file is not even created.
  runtime.EnsureClassInitialised(Kestro::Services::Analytics::bootKey);
  Events::LevelStarted().Call(1);
  Events::ItemUnlocked().Call(Kestro::ItemData{"g", "i", 1});
  EXPECT_FALSE(std::filesystem::exists(data.path() / "analytics.jsonl"));
}

TEST_F(AnalyticsTest, EventsBeforeBootAreNotForwarded) {
  Dependencies::InstallDesktopAdapters();
  // This moves the read position past the adapters' own start lines, so that the empty list below
  // speaks only about LevelStarted.
  Lines();
  Events::LevelStarted().Call(1);
  EXPECT_TRUE(Lines().empty());
  runtime.EnsureClassInitialised(Kestro::Services::Analytics::bootKey);
  Events::LevelStarted().Call(1);
  // One event gives two lines, one per service. The event raised before initialisation is lost,
  // not queued, or there would be four.
  EXPECT_EQ(Lines().size(), 2u);
}

TEST_F(AnalyticsTest, AppActivationIsLoggedOnStartAndResumeAfterOneInitialisation) {
  Boot();
  // Installing the adapters does not initialise Facebook; that waits for the first activation,
  // when the application starts.
  EXPECT_FALSE(Dependencies::Facebook::isInitialized());
  Events::ApplicationStarted().Call();
  Events::ApplicationPaused().Call(true);
  Events::ApplicationResumed().Call();
  EXPECT_TRUE(Dependencies::Facebook::isInitialized());
  // The start gives the initialize line and the first activateApp, the pause gives nothing, and
  // the resume gives the second activateApp without initialising again.
  EXPECT_EQ(Lines(), (std::vector<std::string>{
                         R"({"service":"Facebook","kind":"initialize","status":"","names":[],"parameters":{}})",
                         R"({"service":"Facebook","kind":"activateApp","status":"","names":[],"parameters":{}})",
                         R"({"service":"Facebook","kind":"activateApp","status":"","names":[],"parameters":{}})",
                     }));
}

TEST_F(AnalyticsTest, RemoteConfigurationFileIsDeliveredWholeOnceStarted) {
  // The irregular spacing and line break are deliberate test data: the listener must get the text
  // exactly as it is in the file, not a parsed and rewritten form.
  const std::string text = "{\"RunSpeeMlt\": 1.5,\n \"levels\": [3, 1, 2]}\n";
  // The file has to exist before Boot and the start event, because the configuration is handed out
  // only once.
  data.Write("remote-config.json", text);
  std::vector<std::string> delivered;
  Events::RemoteParametersReceived().Subscribe([&](const Kestro::IEvent::Arguments& args) {
    // Event arguments travel as std::any, so the cast must name std::string exactly; any other
    // type throws std::bad_any_cast.
    delivered.push_back(std::any_cast<std::string>(args.at(0)));
  });
  Boot();
  EXPECT_TRUE(Dependencies::GameAnalytics::initialized());
  EXPECT_TRUE(delivered.empty());  // not before the application has started
  Events::ApplicationStarted().Call();
  // The second start must not deliver the configuration again, so the list below still has a
  // single entry.
  Events::ApplicationStarted().Call();
  EXPECT_EQ(delivered, std::vector<std::string>{text});
}

TEST_F(AnalyticsTest, NoRemoteConfigurationFileDeliversNothing) {
  int deliveries = 0;
  Events::RemoteParametersReceived().Subscribe([&] { ++deliveries; });
  Boot();
  Events::ApplicationStarted().Call();
  // A missing file is not reported as an empty configuration; listeners are not called at all and
  // keep whatever values they have.
  EXPECT_EQ(deliveries, 0);
}

TEST_F(AnalyticsTest, FilesLiveInTheDataFolderOfThePreferences) {
  const auto folder = data.path() / "player";
  std::filesystem::create_directories(folder);
  Kestro::Managers::StorageManager::Open((folder / "preferences.db").string());
  // An empty path removes the override set by the fixture, and the location is then taken from the
  // folder of the open preferences file.
  AnalyticsLog::SetPath({});
  Dependencies::GameAnalytics::SetRemoteConfigPath({});
  EXPECT_EQ(AnalyticsLog::GetPath(), folder / "analytics.jsonl");
  EXPECT_EQ(Dependencies::GameAnalytics::GetRemoteConfigPath(), folder / "remote-config.json");

  data.Write("player/remote-config.json", "{}");
  std::vector<std::string> delivered;
  Events::RemoteParametersReceived().Subscribe([&](const Kestro::IEvent::Arguments& args) {
    delivered.push_back(std::any_cast<std::string>(args.at(0)));
  });
  Dependencies::InstallDesktopAdapters();
  // Analytics itself is not initialised in this test, so the delivery comes from the adapter
  // alone.
  Events::ApplicationStarted().Call();
  EXPECT_EQ(delivered, std::vector<std::string>{"{}"});
  EXPECT_TRUE(std::filesystem::exists(folder / "analytics.jsonl"));
}

}  // namespace
