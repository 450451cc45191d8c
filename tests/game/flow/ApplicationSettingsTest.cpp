/*
 * Checks the shipped settings asset against the Application record that the game loads it into.
 * The first test compares the keys of the raw YAML with the fields listed by the record's type
 * information, and the second loads the asset as a typed object and checks chosen values and the
 * relations between them. Both read from the assets folder under the source directory, so an edit
 * to the asset can fail them with no change in code.
 */
#include "game/flow/ApplicationSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/io/DataAsset.h"
#include "engine/io/Resources.h"

namespace Kestro::Application::Settings {
namespace {

Engine::IO::Resources GameAssets() { return Engine::IO::Resources(std::string(KESTRO_SOURCE_DIR) + "/assets"); }

std::vector<std::string> RecordFields() {
  std::vector<std::string> names;
  // The names keep the order in which the type information lists the fields, and the key order of
  // the asset is compared with it.
  for (const Engine::FieldInfo* field : Engine::TypeOf<Application>().AllFields()) names.push_back(field->name);
  return names;
}

TEST(ApplicationSettingsAsset, NamesEveryFieldOfTheRecordOnceInOrder) {
  const auto doc = GameAssets().LoadYaml("Settings/settings.application");
  ASSERT_TRUE(doc.root.IsMap());
  std::vector<std::string> keys;
  // The class key names the record's type and is not one of its fields.
  for (const auto& entry : doc.root.entries)
    if (entry.key != "class") keys.push_back(entry.key);
  const auto fields = RecordFields();
  // A field added to or removed from the record needs this number changed along with the asset.
  ASSERT_EQ(fields.size(), 58u);
  for (const auto& field : fields)
    EXPECT_EQ(std::count(keys.begin(), keys.end(), field), 1) << "settings.application lacks or repeats " << field;
  for (const auto& key : keys)
    EXPECT_NE(std::find(fields.begin(), fields.end(), key), fields.end()) << "settings.application has unknown key " << key;
  // The two loops above name the missing, repeated or unknown key when something is wrong; this
  // comparison adds the order.
  EXPECT_EQ(keys, fields);
}

TEST(ApplicationSettingsAsset, LoadsAsTheGameRecordWithItsAuthoredValues) {
  auto settings = Engine::IO::LoadDataAsset<Application>(GameAssets(), "Settings/settings.application");
  ASSERT_TRUE(settings);
  // Comparing addresses asks for exactly this type, so a record of a derived type would not pass.
  EXPECT_EQ(&settings->GetType(), &Engine::TypeOf<Application>());
  EXPECT_FLOAT_EQ(settings->characterSpeedZMax, 0.22f);
  EXPECT_LT(settings->characterGravity, 0.0f);
  EXPECT_EQ(settings->characterRespawnBackwardOffset, glm::vec3(0.0f, 1.0f, 5.0f));
  EXPECT_EQ(settings->botColors.size(), 4u);
  EXPECT_GE(settings->botNames.size(), 2u);
  EXPECT_EQ(settings->playerColor, Engine::Color(0.16f, 0.52f, 1.0f, 1.0f));
  EXPECT_EQ(settings->skinPercentsForPlace, (std::vector<std::int32_t>{25, 15, 10}));
  EXPECT_TRUE(settings->generationDataOverloads.empty());
  EXPECT_LE(settings->levelsWithKeysFrequencyMin, settings->levelsWithKeysFrequencyMax);
  EXPECT_FALSE(settings->isAllObstaclesDeadly);
  // The runner leaves the pole by itself only after the perfect window (0.25 s to 0.30 s).
  EXPECT_GT(settings->characterStickChargeTimeMax * 0.55f, 0.30f);
  for (const auto& color : settings->botColors) EXPECT_NE(color, settings->playerColor);
}

}  // namespace
}  // namespace Kestro::Application::Settings
