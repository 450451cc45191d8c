/*
 * Checks physics settings from YAML text to their effect on a running world. Parsing alone is
 * tested first, for values and line numbers, then for the message each bad text must give. The
 * fixture test passes parsed settings to ApplySettings, where layer names meet the world's own
 * layers, and the last test loads the game's real settings file. Error texts are compared by
 * substring, so their file, line and key parts are fixed by these tests.
 */
#include "PhysicsFixture.h"

#include <algorithm>

#include <gmock/gmock.h>

#include "engine/physics/PhysicsSettings.h"
#include "tests/support/ParamName.h"

namespace PhysicsTests {
namespace {

using Engine::Physics::ParsePhysicsSettings;

TEST(PhysicsSettingsParse, ReadsGravityAndIgnoredPairs) {
  const auto s = ParsePhysicsSettings("gravity: [0, -20, 0]\nignoreCollisions:\n  - [Coin, Coin]\n  - [Stick, Character]\n",
                                      "physics.yaml");
  EXPECT_EQ(s.gravity, glm::vec3(0, -20, 0));
  ASSERT_EQ(s.ignoreCollisions.size(), 2u);
  EXPECT_EQ(s.ignoreCollisions[1].a, "Stick");
  EXPECT_EQ(s.ignoreCollisions[1].b, "Character");
  EXPECT_EQ(s.ignoreCollisions[1].line, 4);
}

struct BadCase {
  const char* text;
  const char* expected;  // part of the message
};

// Named by the message they must give.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.expected; }

class PhysicsSettingsErrors : public ::testing::TestWithParam<BadCase> {};

TEST_P(PhysicsSettingsErrors, NameTheFileLineAndKey) {
  // Caught by hand because the message matters, not just the throw. An exception of another type
  // is not caught here, and gtest then reports the test as failed.
  try {
    ParsePhysicsSettings(GetParam().text, "Settings/physics.yaml");
    FAIL() << "accepted bad settings";
  } catch (const std::runtime_error& e) {
    EXPECT_THAT(e.what(), ::testing::HasSubstr(GetParam().expected));
  }
}

// The last case, a list that is never closed, is held to the file prefix only, so its line and
// wording may vary.
INSTANTIATE_TEST_SUITE_P(
    Cases, PhysicsSettingsErrors,
    ::testing::Values(BadCase{"gravity: [0, -9.81, 0]\ngravty: 1\n", "Settings/physics.yaml:2: gravty: unknown key"},
                      BadCase{"gravity: [0, down, 0]\n", "Settings/physics.yaml:1: gravity: expected a number"},
                      BadCase{"gravity: [0, 1]\n", "Settings/physics.yaml:1: gravity: expected [x, y, z]"},
                      BadCase{"ignoreCollisions:\n  - [Coin]\n", "Settings/physics.yaml:2: ignoreCollisions"},
                      BadCase{"gravity: [0, 0\n", "Settings/physics.yaml:"}),
    Kestro::Testing::PrintedName());

// Damaged copies: yaml-cpp's own refusals, numbers no float holds and hostile nesting.
INSTANTIATE_TEST_SUITE_P(
    Hostile, PhysicsSettingsErrors,
    ::testing::Values(BadCase{"? {a: 1}\n: 2\n", "Settings/physics.yaml:1: (root): a key must be a plain name"},
                      BadCase{"ignoreCollisions:\n  - [{a: 1}, Coin]\n", "Settings/physics.yaml:2: ignoreCollisions: expected a pair"},
                      BadCase{"gravity: [0, .inf, 0]\n", "Settings/physics.yaml:1: gravity: expected a finite number"},
                      BadCase{"gravity: [0, 1e300, 0]\n", "Settings/physics.yaml:1: gravity: expected a number"},
                      BadCase{"gravity: &g [*g]\n", "Settings/physics.yaml:1: an alias may not refer"},
                      BadCase{"gravity: [[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[\n",
                              "Settings/physics.yaml:1: lists and maps are nested deeper than 256 levels"}));

TEST_F(PhysicsTest, AppliedSettingsSetTheMatrixAndRejectUnknownLayers) {
  world.SetLayerName(8, "Character");
  world.SetLayerName(9, "Coin");
  physics.ApplySettings(ParsePhysicsSettings("gravity: [0, -5, 0]\nignoreCollisions:\n  - [Coin, Character]\n", "p.yaml"));
  EXPECT_EQ(physics.gravity(), glm::vec3(0, -5, 0));
  EXPECT_FALSE(physics.GetLayerCollision(8, 9));
  EXPECT_FALSE(physics.GetLayerCollision(9, 8));
  // Ignoring Coin against Character must leave Character against Character colliding.
  EXPECT_TRUE(physics.GetLayerCollision(8, 8));

  try {
    // The text itself is well formed; only the name Ghost, which this world never gave to a layer,
    // is wrong.
    physics.ApplySettings(ParsePhysicsSettings("ignoreCollisions:\n  - [Coin, Ghost]\n", "p.yaml"));
    FAIL() << "accepted an unknown layer";
  } catch (const std::runtime_error& e) {
    EXPECT_THAT(e.what(), ::testing::HasSubstr("p.yaml:2: key \"ignoreCollisions\": no layer named \"Ghost\""));
  }
  // Still off from the first load. Clearing the matrix before checking the names would turn this
  // pair back on.
  EXPECT_FALSE(physics.GetLayerCollision(8, 9)) << "a failed load changes nothing";
}

TEST(PhysicsSettingsFile, TheGameSettingsLoadAndNameOnlyGameLayers) {
  // Reads the shipped asset, so a change of gravity there, or a pair naming a layer outside the
  // list below, has to be matched here.
  const auto s = Engine::Physics::LoadPhysicsSettingsFile(std::string(KESTRO_SOURCE_DIR) + "/assets/Settings/physics.yaml");
  EXPECT_EQ(s.gravity, glm::vec3(0, -9.81f, 0));
  const std::vector<std::string> layers{"Default", "Ground", "Interactable", "Character", "Stick", "Store", "UI"};
  for (const auto& pair : s.ignoreCollisions) {
    EXPECT_NE(std::find(layers.begin(), layers.end(), pair.a), layers.end()) << pair.a;
    EXPECT_NE(std::find(layers.begin(), layers.end(), pair.b), layers.end()) << pair.b;
  }
  EXPECT_THROW(Engine::Physics::LoadPhysicsSettingsFile("/nonexistent/physics.yaml"), std::runtime_error);
}

}  // namespace
}  // namespace PhysicsTests
