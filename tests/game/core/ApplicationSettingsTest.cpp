/*
 * Tests the shipped application settings, first as a file read from the assets folder and then as
 * the record the settings manager serves. The file tests hold its keys against the record's
 * reflected fields and check the limits and relations the game relies on. The manager tests send
 * JSON through the RemoteParametersReceived event and compare the record, turned into text field
 * by field, before and after. That record is shared, so a test that changes it must restore the
 * authored values before the next change can be judged.
 */
#include "game/core/ApplicationSettings.h"

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/io/DataAsset.h"
#include "engine/io/DataWriter.h"
#include "engine/io/Resources.h"
#include "framework/core/Events.h"
#include "framework/core/Runtime.h"
#include "framework/resources/settings/SettingsManager.h"

namespace Kestro::Application::Settings {
namespace {

Engine::IO::Resources GameAssets() { return Engine::IO::Resources(std::string(KESTRO_SOURCE_DIR) + "/assets"); }

// The names come from reflection, so a field added to the record is demanded of the file without a
// change here. Their order is compared with that of the keys.
std::vector<std::string> RecordFields() {
  std::vector<std::string> names;
  for (const Engine::FieldInfo* field : Engine::TypeOf<Application>().AllFields()) names.push_back(field->name);
  return names;
}

TEST(ApplicationSettingsAsset, NamesEveryFieldOfTheRecordOnceInOrder) {
  const auto doc = GameAssets().LoadYaml("Settings/settings.application");
  ASSERT_TRUE(doc.root.IsMap());
  std::vector<std::string> keys;
  // The "class" entry is no field of the record and would fail the unknown-key and order checks.
  for (const auto& entry : doc.root.entries)
    if (entry.key != "class") keys.push_back(entry.key);
  const auto fields = RecordFields();
  ASSERT_EQ(fields.size(), 58u);
  for (const auto& field : fields)
    EXPECT_EQ(std::count(keys.begin(), keys.end(), field), 1) << "settings.application lacks or repeats " << field;
  for (const auto& key : keys)
    EXPECT_NE(std::find(fields.begin(), fields.end(), key), fields.end()) << "settings.application has unknown key " << key;
  // This equality covers the order as well; the loops above come first because they name the key
  // at fault.
  EXPECT_EQ(keys, fields);
}

// What the game's code relies on in the shipped values, not the values themselves: tuning them
// must not break a test.
TEST(ApplicationSettingsAsset, LoadsAsTheGameRecordWithValuesTheCodeCanUse) {
  auto settings = Engine::IO::LoadDataAsset<Application>(GameAssets(), "Settings/settings.application");
  ASSERT_TRUE(settings);
  EXPECT_EQ(&settings->GetType(), &Engine::TypeOf<Application>());
  EXPECT_GT(settings->characterSpeedZMax, 0.0f) << "runners must move forward";
  EXPECT_LT(settings->characterGravity, 0.0f) << "gravity pulls down";
  EXPECT_GT(settings->characterRespawnBackwardOffset.z, 0.0f) << "a respawn searches behind the death point";
  EXPECT_GE(settings->botColors.size(), 2u) << "one colour per rival at least";
  EXPECT_GE(settings->botNames.size(), 2u) << "one name per rival at least";
  EXPECT_EQ(settings->skinPercentsForPlace.size(), 3u) << "one skin share per place";
  for (const auto percent : settings->skinPercentsForPlace) {
    EXPECT_GE(percent, 0);
    EXPECT_LE(percent, 100);
  }
  // Equal bounds are allowed: they fix the gap between key levels to one value.
  EXPECT_LE(settings->levelsWithKeysFrequencyMin, settings->levelsWithKeysFrequencyMax);
  EXPECT_FALSE(settings->isAllObstaclesDeadly) << "a testing switch; the shipped game plays by the obstacles' own rules";
  // The runner leaves the pole by itself only after the perfect window (0.25 s to 0.30 s).
  EXPECT_GT(settings->characterStickChargeTimeMax * 0.55f, 0.30f);
  for (const auto& color : settings->botColors) EXPECT_NE(color, settings->playerColor) << "rivals look unlike the player";
}

// The shipped folder, served by the settings manager of a fresh runtime.
class ShippedSettings : public ::testing::Test {
 protected:
  // Members are built before the constructor body runs, so the runtime already exists when the
  // resource root is set.
  Runtime runtime;
  ShippedSettings() { Managers::SettingsManager::SetResourceRoot(std::string(KESTRO_SOURCE_DIR) + "/assets"); }
  Application& settings() { return Managers::SettingsManager::GetSettings<Application>(); }
};

TEST_F(ShippedSettings, TheManagerServesTheGameRecordForTheFrameworkClassAndByName) {
  Application& game = settings();
  EXPECT_EQ(&Managers::SettingsManager::GetSettings<Kestro::Settings::Application::Application>(), &game);
  EXPECT_EQ(&Managers::SettingsManager::GetSettings("settings.application"), &game);
  std::vector<std::string> names;
  for (const auto& [name, asset] : Managers::SettingsManager::GetSettings()) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"settings.application", "settings.music", "settings.sound", "settings.store"}));
  const auto file = Engine::IO::LoadDataAsset<Application>(GameAssets(), "Settings/settings.application");
  EXPECT_FLOAT_EQ(game.characterSpeedZMax, file->characterSpeedZMax) << "the manager serves the shipped file's values";
}

// Each field as JSON text, by name.
std::vector<std::pair<std::string, std::string>> FieldTexts(const Application& settings) {
  std::vector<std::pair<std::string, std::string>> texts;
  const Engine::IO::DataNode map =
      Engine::IO::WriteFields(Engine::TypeOf<Application>(), static_cast<const Engine::Reflected*>(&settings));
  for (const auto& entry : map.entries) texts.emplace_back(entry.key, Engine::IO::ToJson(entry.value, -1));
  return texts;
}

TEST_F(ShippedSettings, RemoteParametersOverwriteOnlyTheFieldTheyName) {
  struct Case {
    std::string json;
    std::string field;
    bool (*holds)(const Application&);
  };
  // The cases cover a number, a vector, a list of records and a flag. Each value must differ from
  // the authored one, since the loop below expects the named field to change.
  const std::vector<Case> cases = {
      {R"({"characterSpeedZMax": 0.3})", "characterSpeedZMax",
       [](const Application& s) { return s.characterSpeedZMax == 0.3f; }},
      {R"({"cameraGamePosition": [0, 6, -10]})", "cameraGamePosition",
       [](const Application& s) { return s.cameraGamePosition == glm::vec3(0, 6, -10); }},
      {R"({"generationDataOverloads": [{"currentIndex": 3, "overloadedIndex": 7}]})", "generationDataOverloads",
       [](const Application& s) {
         return s.generationDataOverloads == std::vector<GenerationDataOverload>{{3, 7}};
       }},
      {R"({"isAllObstaclesDeadly": true})", "isAllObstaclesDeadly",
       [](const Application& s) { return s.isAllObstaclesDeadly; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    Application& shared = settings();
    // Put back what an earlier case changed: every case starts from the authored values.
    auto authored = Engine::IO::LoadDataAsset<Application>(Managers::SettingsManager::GetResources(),
                                                           "Settings/settings.application");
    // Taken from the fresh load, not from the shared record, which may still hold the previous
    // case's value: the second case would otherwise start with characterSpeedZMax at 0.3.
    const auto before = FieldTexts(*authored);
    // Writes the complete authored record into the existing object, so the reference stays valid
    // and no field is left from an earlier case.
    shared.FromJsonOverwrite(Engine::IO::WriteJson(*authored));
    ASSERT_EQ(FieldTexts(shared), before);

    // The event is handled inside the call: the record is checked next without running a frame.
    Kestro::Events::RemoteParametersReceived().Call(c.json);

    EXPECT_TRUE(c.holds(shared));
    const auto after = FieldTexts(shared);
    ASSERT_EQ(after.size(), before.size());
    for (std::size_t i = 0; i < after.size(); ++i) {
      if (after[i].first == c.field) EXPECT_NE(after[i].second, before[i].second) << c.field;
      else EXPECT_EQ(after[i].second, before[i].second) << after[i].first << " changed";
    }
  }
}

// Values of the right type that stalled the game (track laid for ever inside one frame, a runner
// that never starts or never comes back), alone or beside good ones: the document is refused whole
// with one warning naming the key, and the game keeps every value it had.
TEST_F(ShippedSettings, RemoteParametersOutOfRangeAreRefusedWhole) {
  // The second text is the key the warning must name. A bad component is named with its index from
  // zero, so 1e30 in [0, 0.5, 1e30] is reported as [2]. In the fifth case characterSpeedZMax comes
  // twice, and the later -5 is enough to refuse the document although 0.3 came first. In the
  // sixth, placeToWinMin stands before the bad value and must not be applied either.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {R"({"generationBlocksDistance": 1e6})", "generationBlocksDistance"},
      {R"({"characterForwardAcceleration": -1e6})", "characterForwardAcceleration"},
      {R"({"characterRespawnBackwardOffset": [0, 0.5, 1e30]})", "characterRespawnBackwardOffset[2]"},
      {R"({"characterSpeedModificationNormalizingFactor": 1e6})", "characterSpeedModificationNormalizingFactor"},
      {R"({"characterSpeedZMax": 0.3, "characterSpeedZMax2": 1, "characterSpeedZMax": -5})", "characterSpeedZMax"},
      {R"({"placeToWinMin": 3, "levelsWithKeysFrequencyMin": 9})", "levelsWithKeysFrequencyMin"},
  };
  Application& shared = settings();
  // Taken once: a refused document changes nothing, so the next case starts from the same values
  // without a restore.
  const auto before = FieldTexts(shared);
  Engine::Log& log = runtime.world().log();
  for (const auto& [json, key] : cases) {
    SCOPED_TRACE(json);
    log.ClearRecent();
    Kestro::Events::RemoteParametersReceived().Call(json);
    EXPECT_EQ(FieldTexts(shared), before) << "nothing changed";
    // Stops here on an empty log, because front() below needs an entry.
    ASSERT_EQ(log.Recent().size(), 1u);
    EXPECT_NE(log.Recent().front().find("Remote parameters ignored"), std::string::npos) << log.Recent().front();
    // The closing quote is part of the search, so characterSpeedZMax2 does not pass for
    // characterSpeedZMax.
    EXPECT_NE(log.Recent().front().find("key \"" + key + "\""), std::string::npos) << log.Recent().front();
  }
}

}  // namespace
}  // namespace Kestro::Application::Settings
