/*
 * Checks that settings survive being written as YAML and JSON and read back, that malformed input
 * raises DataError, and how volume falls with distance. Sample builds the value sent through both
 * formats, and ExpectSame compares what comes back with it. Only the file test creates a Runtime
 * and sets a resource root; the others work on strings and plain objects.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/io/DataError.h"
#include "framework/core/Runtime.h"
#include "framework/resources/settings/Json.h"
#include "framework/resources/settings/Settings.h"
#include "framework/resources/settings/SettingsManager.h"
#include "framework/resources/settings/SpatialSettings.h"
#include "framework/resources/settings/Yaml.h"

namespace Kestro::Settings {
namespace {

Settings Sample() {
  Settings s;
  s.meta.index = "com.example.game";
  s.audio.sound.isEnableByDefault = true;
  s.vibration.isEnableByDefault = true;
  s.services.leaderboards = {"one", "two"};
  s.purchases.products = {"coins"};
  return s;
}

// Compares field by field, so a field added to Settings is checked only once it is listed here and
// given a distinctive value in Sample.
void ExpectSame(const Settings& a, const Settings& b) {
  EXPECT_EQ(a.meta.index, b.meta.index);
  EXPECT_EQ(a.audio.sound.isEnableByDefault, b.audio.sound.isEnableByDefault);
  EXPECT_EQ(a.audio.music.isEnableByDefault, b.audio.music.isEnableByDefault);
  EXPECT_EQ(a.vibration.isEnableByDefault, b.vibration.isEnableByDefault);
  EXPECT_EQ(a.services.leaderboards, b.services.leaderboards);
  EXPECT_EQ(a.services.achievements, b.services.achievements);
  EXPECT_EQ(a.purchases.products, b.purchases.products);
}

TEST(SettingsText, YamlAndJsonRoundTrip) {
  const Settings sample = Sample();
  ExpectSame(Yaml::Deserialize<Settings>(Yaml::Serialize(sample)), sample);
  ExpectSame(Json::Deserialize<Settings>(Json::Serialize(sample)), sample);
}

// An unknown key is skipped both at the top level and inside meta, but a mapping where a list
// belongs, or text that ends early, throws.
TEST(SettingsText, ReadingIgnoresUnknownKeysButNotBadValues) {
  const Settings s = Json::Deserialize<Settings>(R"({"meta": {"index": "x", "other": 1}, "extra": [1, 2]})");
  EXPECT_EQ(s.meta.index, "x");
  EXPECT_THROW(Yaml::Deserialize<Settings>("services:\n  leaderboards: {a: 1}\n"), Engine::IO::DataError);
  EXPECT_THROW(Json::Deserialize<Settings>("{\"meta\": "), Engine::IO::DataError);
}

TEST(SettingsText, FilesAreReadFromTheRuntimesAssets) {
  Runtime runtime;
  Managers::SettingsManager::SetResourceRoot(std::filesystem::path(KESTRO_SOURCE_DIR) / "assets");
  EXPECT_EQ(Yaml::DeserializeFile<Settings>("Settings/settings").meta.index, "com.kestro.vault");
  EXPECT_THROW(Json::DeserializeFile<Settings>(""), Engine::IO::DataError);
  EXPECT_THROW(Yaml::DeserializeFile<Settings>("Settings/absent"), Engine::IO::DataError);
}

TEST(SpatialSettingsTest, RolloffIsLinearBetweenKeysAndFlatOutside) {
  SpatialSettings s;
  const struct {
    float distance, volume;
  } cases[] = {{-1.0f, 1.0f}, {0.0f, 1.0f}, {0.5f, 0.5f}, {1.0f, 0.0f}, {2.0f, 0.0f}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(s.VolumeAt(c.distance), c.volume) << c.distance;
  // With unevenly spaced keys, 0.1 lies halfway from 0 to 0.2 and gives 0.7, while 0.6 lies
  // halfway from 0.2 to 1 and gives 0.2.
  s.volumeRolloff = {{0.0f, 1.0f}, {0.2f, 0.4f}, {1.0f, 0.0f}};
  EXPECT_FLOAT_EQ(s.VolumeAt(0.1f), 0.7f);
  EXPECT_FLOAT_EQ(s.VolumeAt(0.6f), 0.2f);
  // With no keys left to interpolate between, the volume stays full.
  s.volumeRolloff.clear();
  EXPECT_FLOAT_EQ(s.VolumeAt(0.5f), 1.0f);
}

}  // namespace
}  // namespace Kestro::Settings
