/*
 * Checks how resource paths turn into files and how a layer file turns into world layer names. The
 * resource tests mostly read a small fixture tree through Fixtures(), while the default-root test
 * and the game-layer test use the real assets folder. Paths are given without an extension and
 * relative to the root, and failures arrive as DataError carrying the file, key or line. The layer
 * tests parse a table with Read or Load, and the first of them copies it into a World with
 * ApplyTo.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/io/DataError.h"
#include "engine/io/LayerTable.h"
#include "engine/io/Resources.h"

namespace {

using Engine::IO::DataError;
using Engine::IO::Resources;

// The root comes from the source directory macro, so the result does not depend on the directory
// the tests are started from.
Resources Fixtures() { return Resources(std::string(KESTRO_SOURCE_DIR) + "/tests/engine/io/fixtures/assets"); }

std::vector<std::string> Paths(const std::vector<Engine::IO::ResourceEntry>& entries) {
  std::vector<std::string> out;
  for (const auto& e : entries) out.push_back(e.path);
  return out;
}

TEST(ResourcesTest, FindsTheOneFileWithTheStem) {
  const Resources r = Fixtures();
  // Just the last extension is dropped from a file name: camera.main.yaml answers to
  // "camera.main", and the shorter "camera" below finds nothing.
  EXPECT_EQ(r.Find("Templates/Cameras/camera.main").filename(), "camera.main.yaml");
  EXPECT_EQ(r.Find("Data/a").filename(), "a.json");
  EXPECT_FALSE(r.Exists("Templates/Cameras/camera"));
  EXPECT_FALSE(r.Exists("Settings/nothing"));
  EXPECT_EQ(r.LoadYaml("Templates/Cameras/camera.main").root.Find("name")->text, "camera");
}

TEST(ResourcesTest, TwoFilesForOneStemIsAnErrorNamingBoth) {
  try {
    Fixtures().Find("Twice/dup");
    // FAIL() returns from the test instead of throwing, so the catch block cannot swallow it.
    FAIL();
  } catch (const DataError& e) {
    const std::string m = e.what();
    EXPECT_NE(m.find("assets/Twice/dup.json"), std::string::npos) << m;
    EXPECT_NE(m.find("assets/Twice/dup.yaml"), std::string::npos) << m;
  }
}

TEST(ResourcesTest, MissingResourceNamesThePath) {
  try {
    Fixtures().LoadText("Settings/nothing");
    FAIL();
  } catch (const DataError& e) {
    EXPECT_EQ(e.key(), "Settings/nothing");
  }
}

TEST(ResourcesTest, RefusesPathsThatLeaveTheRoot) {
  const Resources r = Fixtures();
  // The form of the path is what counts, not where it ends up: "Data/../Data/a" would resolve to a
  // file inside the root and is still refused.
  for (const char* path : {"../fixtures/assets/Data/a", "/etc/passwd", "Data/../Data/a", "Data//a", "C:/x"})
    EXPECT_THROW(r.Find(path), DataError) << path;
  EXPECT_THROW(r.List("../.."), DataError);
}

TEST(ResourcesTest, ListingsAreSortedByPath) {
  const Resources r = Fixtures();
  // Order is by character code, so the capital C comes before a and b.
  EXPECT_EQ(Paths(r.List("Data")), (std::vector<std::string>{"Data/C", "Data/a", "Data/b"}));
  // The recursive listing sorts whole paths rather than folder by folder: "Deep/c" falls between
  // "C" and "a" because D does.
  EXPECT_EQ(Paths(r.List("Data", true)), (std::vector<std::string>{"Data/C", "Data/Deep/c", "Data/a", "Data/b"}));
  // A missing folder lists as empty, whereas loading a missing file throws.
  EXPECT_TRUE(r.List("Missing").empty());
}

TEST(ResourcesTest, MessagesNameTheFileUnderTheRootFolder) {
  const Resources r = Fixtures();
  EXPECT_EQ(r.DisplayName(r.Find("Settings/speed")), "assets/Settings/speed.yaml");
  EXPECT_EQ(r.LoadData("Data/a").file, "assets/Data/a.json");
}

TEST(ResourcesTest, DefaultRootIsTheRepositoryAssetsFolder) {
  // Tests run inside the build tree; the nearest assets folder above it is the repository's.
  const Resources r;
  EXPECT_TRUE(r.Exists("Settings/layers")) << r.root();
}

TEST(ResourcesTest, CanLiveInTheWorld) {
  Engine::World world;
  world.AddSubsystem<Resources>(Fixtures().root());
  ASSERT_NE(world.GetSubsystem<Resources>(), nullptr);
  EXPECT_TRUE(world.GetSubsystem<Resources>()->Exists("Settings/speed"));
}

TEST(LayerTableTest, GameLayersApplyToTheWorld) {
  const Resources r(std::string(KESTRO_SOURCE_DIR) + "/assets");
  const auto table = Engine::IO::LayerTable::Load(r);
  Engine::World world;
  table.ApplyTo(world);
  const std::vector<std::pair<int, std::string>> expected = {
      {0, "Default"}, {1, "TransparentFX"}, {2, "Ignore Raycast"}, {4, "Water"}, {5, "UI"},
      {8, "Ground"}, {9, "Interactable"}, {10, "Character"}, {11, "Stick"}, {12, "Store"}};
  for (const auto& [index, name] : expected) {
    EXPECT_EQ(world.LayerToName(index), name);
    EXPECT_EQ(world.NameToLayer(name), index);
  }
  // Index 3 has no entry in the table, and an unnamed layer reads back as an empty string.
  EXPECT_EQ(world.LayerToName(3), "");
  EXPECT_EQ(world.LayerToName(31), "");
}

TEST(LayerTableTest, BadTablesNameTheLine) {
  const auto read = [](const char* text) { return Engine::IO::LayerTable::Read(Engine::IO::ParseYaml(text, "layers.yaml")); };
  // Lines count from 1. Index 32 is just past the last layer, 31, and a repeated name is reported
  // at its second use.
  for (const auto& [text, line] : std::vector<std::pair<const char*, int>>{
           {"0: Default\n32: Far\n", 2}, {"0: Default\nx: Far\n", 2}, {"0: Default\n1: Default\n", 2}, {"0: [a]\n", 1}}) {
    try {
      read(text);
      ADD_FAILURE() << text;
    } catch (const DataError& e) {
      EXPECT_EQ(e.line(), line) << e.what();
    }
  }
}

}  // namespace
