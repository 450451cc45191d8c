// Locations and colour schemes: which location a prepared level is shown in, random locations past
// the last one, the "loc_" mesh table, and the scheme kept across launches and drawn again at the
// next location change, with the shared materials recoloured.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>

#include "engine/core/World.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Mesh.h"
#include "framework/resources/scenes/MaterialsManager.h"
#include "framework/resources/storage/StorageManager.h"
#include "game/core/ApplicationSettings.h"
#include "game/core/Events.h"
#include "game/core/SettingsManager.h"
#include "engine/render/Light.h"
#include "game/flow/StatesManager.h"
#include "game/flow/scene/SceneLight.h"
#include "game/flow/scene/SceneManager.h"
#include "game/generation/world/ColorSchemeManager.h"
#include "game/generation/world/LocationMeshes.h"
#include "game/generation/world/LocationsManager.h"
#include "tests/game/generation/TrackFixture.h"

namespace Kestro::Application::Generation {
namespace {

using Kestro::Managers::StorageManager;
using Managers::ColorSchemeManager;
using Managers::LocationsManager;
using Testing::TrackGame;

// A row gives the level being prepared, the location index already in storage and the index
// expected after start-up. With five levels to a location, levels 1 to 5 belong to index 0, 6 to
// 10 to index 1, and level 11 begins index 2.
struct LocationCase {
  const char* name;
  std::int32_t level;
  std::int32_t storedLocation;
  std::int32_t expected;
};

class LocationRule : public testing::TestWithParam<LocationCase> {};

TEST_P(LocationRule, ALocationChangesWhenTheLevelPreparedStartsTheNextOne) {
  const LocationCase& c = GetParam();
  // The lambda seeds the settings and the storage that start-up works from, which is why these
  // values go in through the constructor and not after it.
  TrackGame game([&] {
    // Pinned to 5 so that the levels in the table stay on the boundaries they are named for,
    // whatever the settings asset holds.
    Managers::SettingsManager::application().levelsPerLocation = 5;
    StorageManager::SetInt("values.level", c.level);
    StorageManager::SetInt("currentLocationIndex", c.storedLocation);
  });
  // Start-up runs two resets: the second must not move on again.
  EXPECT_EQ(LocationsManager::GetCurrentLocationIndex(), c.expected);
  // The fallback -9 is no location index, so a key that was never written fails here instead of
  // passing for an expected 0.
  EXPECT_EQ(StorageManager::GetInt("currentLocationIndex", -9), c.expected) << "stored";
  EXPECT_EQ(LocationsManager::GetCurrentLocation()->locationIndex, c.expected) << "shown";
  // One more reset on the same level. In the row Level6Moves the index has already gone from 0 to
  // 1, and it has to stay at 1 because level 6 has had its move.
  game.Reset();
  EXPECT_EQ(LocationsManager::GetCurrentLocationIndex(), c.expected) << "preparing the same level again";
}

// The rows sit on both sides of each boundary: level 5 stays and level 6 moves. Level 6 with index
// 1 already stored is a retry after a failure, so the stored index, and not the level alone,
// decides whether a move is due.
INSTANTIATE_TEST_SUITE_P(Cases, LocationRule,
                         testing::Values(LocationCase{"Tutorial", 0, 0, 0}, LocationCase{"Level1", 1, 0, 0},
                                         LocationCase{"Level5Stays", 5, 0, 0}, LocationCase{"Level6Moves", 6, 0, 1},
                                         LocationCase{"Level7Stays", 7, 1, 1},
                                         LocationCase{"FailedLevel6PreparedAgain", 6, 1, 1},
                                         LocationCase{"Level11Moves", 11, 1, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

class RandomLocations : public testing::TestWithParam<int> {};

// Level 21 is the first after four full groups of five, so the index goes from 3 to 4. Both are
// past the last real location, index 2, so the index keeps counting while the location shown is a
// random one of the three. Running it for each possible previous location checks that each of them
// is excluded from the draw.
TEST_P(RandomLocations, PastTheLastTheStoredOneShowsAndEachChangeDrawsAnother) {
  const int shownBefore = GetParam();
  // Location 3 of 3 with the stored random location, preparing level 21: the move to location 4
  // draws a fresh one that is not the one shown.
  TrackGame game([&] {
    Managers::SettingsManager::application().levelsPerLocation = 5;
    StorageManager::SetInt("values.level", 21);
    StorageManager::SetInt("currentLocationIndex", 3);
    StorageManager::SetInt("lastSavedLocationIndex", shownBefore);
  });
  // The range checks below take the real locations to be 0, 1 and 2, so another count stops the
  // test here.
  ASSERT_EQ(LocationsManager::GetTotalLocationsCount(), 3);
  EXPECT_EQ(LocationsManager::GetCurrentLocationIndex(), 4);
  const std::int32_t drawn = LocationsManager::GetLastRandomLocationIndex();
  EXPECT_NE(drawn, shownBefore);
  EXPECT_GE(drawn, 0);
  EXPECT_LT(drawn, 3);
  EXPECT_EQ(LocationsManager::GetCurrentLocation()->locationIndex, drawn);
  EXPECT_EQ(StorageManager::GetInt("lastSavedLocationIndex", -9), drawn) << "saved at once";
}

INSTANTIATE_TEST_SUITE_P(ShownBefore, RandomLocations, testing::Values(0, 1, 2));

// Level 18 lies inside the group 16 to 20, which already belongs to index 3, so no move is due and
// nothing is drawn. Index 3 has no location of its own, so the stored 1 decides what is shown.
TEST(RandomLocations, TheStoredRandomLocationIsShownAfterARestart) {
  TrackGame game([] {
    Managers::SettingsManager::application().levelsPerLocation = 5;
    StorageManager::SetInt("values.level", 18);
    StorageManager::SetInt("currentLocationIndex", 3);
    StorageManager::SetInt("lastSavedLocationIndex", 1);
  });
  EXPECT_EQ(LocationsManager::GetCurrentLocationIndex(), 3);
  EXPECT_EQ(LocationsManager::GetCurrentLocation()->locationIndex, 1);
}

struct MeshNameCase {
  const char* model;
  std::int32_t location;
  const char* entered;  // nullptr: not in that location's table
};

class LocationMeshTable : public testing::TestWithParam<MeshNameCase> {};

// The table is keyed by the location zero name, so track data can name one mesh and get the
// variant of the location on show. A model of another location has no entry. The number is
// compared whole: "slab_loc_10" is not taken for location 1, and text after the number, as in
// "slab_loc_1_top", is kept.
TEST_P(LocationMeshTable, ModelsStandUnderTheirLocationZeroNames) {
  const MeshNameCase& c = GetParam();
  const auto name = LocationMeshName(c.model, c.location);
  // The streamed *name is evaluated only when the expectation fails, which is exactly when name
  // holds a value.
  if (!c.entered) {
    EXPECT_FALSE(name.has_value()) << *name;
  } else {
    // An assertion and not an expectation, because the next line dereferences name.
    ASSERT_TRUE(name.has_value());
    EXPECT_EQ(*name, c.entered);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, LocationMeshTable,
                         testing::Values(MeshNameCase{"Rock_loc_2", 2, "Rock_loc_0"}, MeshNameCase{"Rock_loc_2", 1, nullptr},
                                         MeshNameCase{"Rock_loc_2", 0, nullptr}, MeshNameCase{"Rock_loc_0", 0, "Rock_loc_0"},
                                         MeshNameCase{"tree", 1, "tree"}, MeshNameCase{"slab_loc_10", 1, nullptr},
                                         MeshNameCase{"slab_loc_10", 10, "slab_loc_0"},
                                         MeshNameCase{"slab_loc_1_top", 1, "slab_loc_0_top"}));

TEST(LocationMeshTable, TheShownLocationLendsItsOwnTrackMeshes) {
  TrackGame game;
  for (std::int32_t i = 0; i < LocationsManager::GetTotalLocationsCount(); ++i) {
    SCOPED_TRACE(i);
    LocationsManager::ShowLocation(i);
    // The name asked for stays the same in each pass while the mesh returned changes: with
    // location 2 shown, "slab10_loc_0" yields the mesh called "Track/slab10_loc_2".
    Engine::Render::Mesh* slab = LocationsManager::GetMeshByName("slab10_loc_0");
    ASSERT_NE(slab, nullptr);
    EXPECT_EQ(slab->name, "Track/slab10_loc_" + std::to_string(i));
    // This holds for location 1 as well, since its own slab is entered under the location zero
    // name only.
    EXPECT_EQ(LocationsManager::GetMeshByName("slab10_loc_1"), nullptr) << "never under another location's name";
    EXPECT_NE(LocationsManager::GetMeshByName("tree_round"), nullptr) << "a model without loc_ is everywhere";
    EXPECT_EQ(LocationsManager::GetMeshByName(""), nullptr);
  }
}

TEST(LocationFog, TheShownLocationsFogGoesToTheRenderer) {
  // The fog values are read back from a renderer, so the setup adds one to the world for the
  // locations to write to.
  TrackGame game([] { Runtime::Current().world().AddSubsystem<Engine::Render::Renderer>(Runtime::Current().world()); });
  auto& renderer = *game.world().GetSubsystem<Engine::Render::Renderer>();
  for (const Location* location : LocationsManager::GetLocations()) {
    SCOPED_TRACE(location->locationIndex);
    LocationsManager::ShowLocation(location->locationIndex);
    const Engine::Render::Shading::FogValues fog = renderer.fogValues();
    EXPECT_EQ(fog.offset, glm::vec4(location->fogOffset.x, location->fogOffset.y, 0.0f, 0.0f));
    // Each pair is sent as a start and a span, not as a start and an end: a fogColorLerp of (20,
    // 80) arrives as 20 and 60.
    EXPECT_EQ(fog.distances, glm::vec4(location->fogColorLerp.x, location->fogColorLerp.y - location->fogColorLerp.x,
                                       location->fogIntensity.x, location->fogIntensity.y - location->fogIntensity.x));
    // Fetched again in each pass, because showing another location also replaces the current
    // scheme.
    const Scheme* s = ColorSchemeManager::GetCurrentScheme();
    EXPECT_EQ(fog.endColor, s->fogEndColor.ToVec4()) << "the scheme of the new location colours it";
    EXPECT_NEAR(renderer.ambient.sky.x, s->skyColor.r, 1e-5f);
  }
}

// ---- colour schemes --------------------------------------------------------------------------

Engine::Color BaseColor(const char* material) {
  return Kestro::Managers::MaterialsManager::GetMaterialByName(material).GetColor("_BaseColor");
}

// Compares all four channels, alpha included, so a material that should differ only in
// transparency needs an expected colour with that alpha set.
void ExpectColor(const Engine::Color& a, const Engine::Color& b) {
  EXPECT_NEAR(a.r, b.r, 1e-4f);
  EXPECT_NEAR(a.g, b.g, 1e-4f);
  EXPECT_NEAR(a.b, b.b, 1e-4f);
  EXPECT_NEAR(a.a, b.a, 1e-4f);
}

TEST(ColorSchemes, TheSchemeColoursTheSharedMaterials) {
  TrackGame game;
  const Scheme* s = ColorSchemeManager::GetCurrentScheme();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->locationIndex, LocationsManager::GetCurrentLocation()->locationIndex);
  ExpectColor(BaseColor("Platforms"), s->platformsColor);
  ExpectColor(BaseColor("Crack"), s->platformsColor);
  ExpectColor(BaseColor("Background"), s->decorationsColor);
  ExpectColor(BaseColor("Background.trees"), s->decorationsColor);
  // A copy, so setting the alpha leaves the scheme itself untouched. The bridge shares the
  // platforms' red, green and blue.
  Engine::Color bridge = s->platformsColor;
  bridge.a = 0.45f;
  ExpectColor(BaseColor("BridgeFront"), bridge);
  // The fog colour: a tenth of the way from start to end, in whole steps of 1/255.
  const Engine::Color fog = ColorSchemeManager::GetFogColor();
  // A channel in whole steps gives an integer when multiplied by 255, so its distance to the
  // nearest integer must be close to zero.
  for (float channel : {fog.r, fog.g, fog.b}) EXPECT_NEAR(channel * 255.0f, std::round(channel * 255.0f), 1e-3f);
  // Quantising may shift the value by up to one step, hence the tolerance. From 0.2 to 0.8 a tenth
  // of the way is 0.26, or 66.3 steps; stored as 66 steps it is about 0.2588.
  EXPECT_NEAR(fog.r, s->fogStartColor.r + (s->fogEndColor.r - s->fogStartColor.r) * 0.1f, 1.0f / 255.0f);
}

TEST(ColorSchemes, TheSchemeIsKeptAcrossLaunchesAndDrawnAgainAtTheNextChange) {
  // Each game below opens this same file, which is what makes them successive launches of one
  // installation.
  const auto preferences = Testing::TempPreferences("schemes");
  std::int32_t first = -1;
  {
    // The inner scope ends this game before the next one is started on the same preferences.
    TrackGame game(preferences);
    first = ColorSchemeManager::GetCurrentScheme()->schemeIndex;
    EXPECT_EQ(StorageManager::GetInt("lastSavedScheme", -9), first) << "drawn and saved at the first start";
  }
  for (int launch = 0; launch < 3; ++launch) {
    TrackGame game(preferences);
    EXPECT_EQ(ColorSchemeManager::GetCurrentScheme()->schemeIndex, first) << "launch " << launch;
    // Reading -1 means the saved index has been used up, so a later change of location in the same
    // run cannot pick it up again.
    EXPECT_EQ(ColorSchemeManager::GetLastSavedScheme(), -1) << "only the first location of a run reads it";
  }
  // A change of location draws (and stores) a fresh scheme of the new location.
  std::set<std::int32_t> drawn;
  {
    TrackGame game(preferences);
    for (int change = 0; change < 12; ++change) {
      // Alternates between locations 1 and 2, so each call after the first is a real change of
      // location and draws a scheme.
      LocationsManager::ShowLocation(1 + change % 2);
      const Scheme* s = ColorSchemeManager::GetCurrentScheme();
      EXPECT_EQ(s->locationIndex, 1 + change % 2);
      EXPECT_EQ(StorageManager::GetInt("lastSavedScheme", -9), s->schemeIndex);
      drawn.insert(s->schemeIndex);
    }
  }
  EXPECT_EQ(drawn.size(), 2u) << "both schemes come up over a dozen changes";
  std::filesystem::remove(preferences);
}

TEST(ColorSchemes, TheStoreHasItsOwnLightsAndTheMenuGivesTheSchemeBack) {
  TrackGame game;
  const Scheme* s = ColorSchemeManager::GetCurrentScheme();
  // The pointer is kept through both state changes: the same light is recoloured, so its colour
  // can be compared before and after.
  Engine::Render::Light* sun = Managers::SceneManager::light()->GetLight();
  ASSERT_NE(sun, nullptr);
  ExpectColor(sun->color, s->directionalLightColor);
  EXPECT_FLOAT_EQ(sun->intensity, s->directionalIntensity);
  Managers::StatesManager::ChangeState(Managers::StatesManager::State::Store);
  ExpectColor(sun->color, Managers::SettingsManager::application().storeLightDirectional);
  // Compares addresses: the store overrides the light without selecting another scheme, which is
  // how the menu can restore the colours from s.
  EXPECT_EQ(ColorSchemeManager::GetCurrentScheme(), s) << "the scheme itself stays";
  Managers::StatesManager::ChangeState(Managers::StatesManager::State::Menu);
  ExpectColor(sun->color, s->directionalLightColor);
  ExpectColor(BaseColor("Platforms"), s->platformsColor);
}

TEST(ColorSchemes, FinishingTheApplicationPutsTheDefaultColoursBack) {
  TrackGame game;
  // Materials are shared, so colours written by a scheme would outlast the run unless this event
  // put the defaults back.
  Kestro::Events::ApplicationFinished().Call();
  ExpectColor(BaseColor("Platforms"), ColorSchemeManager::GetDefaultScheme()->platformsColor);
  EXPECT_EQ(ColorSchemeManager::GetCurrentScheme(), ColorSchemeManager::GetDefaultScheme());
}

}  // namespace
}  // namespace Kestro::Application::Generation
