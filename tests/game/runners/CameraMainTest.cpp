// The main camera rig: the shipped rig, following with damping, the wander's bounds and pace,
// the gap fall and the respawn, the perfect series loosening the follow, boosts, poses and layers.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"
#include "framework/core/Runtime.h"
#include "framework/resources/storage/StorageManager.h"
#include "game/rewards/CounterManager.h"
#include "framework/resources/scenes/CameraManager.h"
#include "game/core/ApplicationSettings.h"
#include "game/core/Events.h"
#include "game/core/SettingsManager.h"
#include "game/flow/StatesManager.h"
#include "game/runners/CharactersManager.h"
#include "engine/render/MeshRenderer.h"
#include "game/runners/camera/CameraBackground.h"
#include "game/rewards/store/StoreCharacter.h"
#include "game/rewards/store/StoreScene.h"
#include "game/runners/camera/CameraMain.h"
#include "tests/game/runners/RunnerFixture.h"

namespace Kestro::Application {
namespace {

using Entities::CameraMain;
using Entities::Character;
using Testing::RunnerGame;

// Throws when the current camera is of another type, so a test ends with a clear message and not
// with a null dereference. The reference is borrowed from the camera manager.
CameraMain& Rig() {
  auto* rig = dynamic_cast<CameraMain*>(Kestro::Managers::CameraManager::camera());
  if (!rig) throw std::runtime_error("the main camera is no CameraMain");
  return *rig;
}
// The expected values are read from the application settings, so retuning the camera there does
// not by itself call for new numbers in these tests.
const Settings::Application& S() { return Managers::SettingsManager::application(); }

TEST(CameraMain, TheShippedRigHasItsPoseAndLensNodes) {
  RunnerGame game;
  CameraMain& rig = Rig();
  ASSERT_NE(rig.position, nullptr);
  ASSERT_NE(rig.camera, nullptr);
  EXPECT_EQ(Kestro::Managers::CameraManager::GetEngineCamera(), rig.camera->GetComponent<Engine::Render::Camera>());
  // No frame has run yet, so the menu's pose and field of view must be set directly at the start
  // and not reached by a tween.
  EXPECT_FLOAT_EQ(rig.GetFov(), S().cameraMenuFov) << "the menu pose";
  EXPECT_EQ(rig.position->transform().localPosition(), S().cameraMenuPosition);
}

TEST(CameraMain, TheRaceTweensThePoseAndFieldOfViewToTheRaceOnes) {
  RunnerGame game;
  game.Ground(-20.0f, 400.0f);
  game.StartRace();
  // Position, rotation and field of view each have their own duration, so the wait is for the
  // slowest. The five extra frames cover the tween's start and the fraction lost in the cast to
  // int.
  const float longest = std::max({S().cameraGamePositionTransitionTime, S().cameraGameRotationTransitionTime,
                                  S().cameraGameFovTransitionTime});
  game.Frames(static_cast<int>(longest * 60.0f) + 5);
  CameraMain& rig = Rig();
  // Local on purpose: the rig's root follows the runner, while the pose is an offset on a node
  // below it.
  const glm::vec3 pose = rig.position->transform().localPosition();
  EXPECT_NEAR(glm::distance(pose, S().cameraGamePosition), 0.0f, 1e-3f);
  EXPECT_NEAR(rig.GetFov(), S().cameraGameFov, 1e-3f);
}

TEST(CameraMain, FollowsThePlayerWithADampingFactorPerAxisAndNoWanderOnZ) {
  RunnerGame game;
  game.Ground(-20.0f, 400.0f);
  game.StartRace();
  // Two seconds let the lag settle; the bounds below hold only for a gap that has become steady.
  game.Frames(120);
  CameraMain& rig = Rig();
  const glm::vec3 p = game.position();
  const glm::vec3 root = rig.transform().position();
  EXPECT_NEAR(root.x, p.x + rig.GetFloatingPosition().x, 1.0f);
  // z follows at a fraction d of the remaining distance per frame: a runner moving at v stays a
  // steady v (1 − d) / d behind, or v / d when the rig reads the runner before its move of the frame.
  const float v = game.player().GetTotalSpeed().z;
  // If the runner moves first, a steady gap g satisfies (g + v)(1 - d) = g. With v = 0.2 per frame
  // and d = 0.1 that is 1.8, and 2.0 if the rig reads the runner before its move. Either update
  // order passes.
  const float d = S().cameraPositionDamping.z;
  EXPECT_GE(p.z - root.z, v * (1.0f - d) / d - 0.01f);
  EXPECT_LE(p.z - root.z, v / d + 0.01f);
  // The two bounds lie exactly v apart, so an update order that changed from frame to frame would
  // make the gap jump by v. Comparing two neighbouring frames catches that.
  game.Frames(1);
  EXPECT_NEAR(game.position().z - rig.transform().position().z, p.z - root.z, 0.01f) << "steady: no jitter";
}

TEST(CameraMain, WithNoPlayerTheCameraNeitherFollowsNorWanders) {
  RunnerGame game;
  game.player().Destroy();
  game.Frames(1);
  // The player manager still holds the runner it made: ask the rig through a reset with none.
  CameraMain& rig = Rig();
  // With the player gone, the reset must leave the root at exactly zero, with neither a runner's
  // position nor a wander offset in it.
  rig.OnReset();
  const glm::vec3 before = rig.transform().position();
  EXPECT_EQ(before, glm::vec3(0.0f));
}

// A runner standing still: the wander stays within ±0.2 in x and ±0.24 in y, and each move takes
// 1 + 7 × 0.8 × its length seconds.
// Damping per frame at other frame rates: a frame of n 60ths closes the gap as n 60th-frames do,
// so one 30 fps frame leaves the camera where two 60 fps frames would.
struct FrameRateCase { const char* name; float perSixtieth, frameTime, expected; };
class DampingAtFrameRate : public ::testing::TestWithParam<FrameRateCase> {};
// The factor for a frame is 1 - (1 - d)^(60 × frameTime). For 0.1 at 30 fps that is 1 - 0.9² =
// 0.19; for 0.19 at 120 fps it is 1 - √0.81 = 0.1. A frame time of 0 is an exception: the formula
// would give 0, but the tuned factor is expected back.
TEST_P(DampingAtFrameRate, ClosesTheGapAsTheSameTimeAtSixtyFramesWould) {
  const FrameRateCase& c = GetParam();
  const glm::vec3 d = Entities::CameraMain::DampingForFrame(glm::vec3(c.perSixtieth), c.frameTime);
  // All three axes were given the same factor, so checking x is enough for the formula.
  EXPECT_NEAR(d.x, c.expected, 1e-5f);
}
INSTANTIATE_TEST_SUITE_P(
    Cases, DampingAtFrameRate,
    ::testing::Values(FrameRateCase{"SixtyFramesKeepTheTunedFactor", 0.1f, 1.0f / 60.0f, 0.1f},
                      FrameRateCase{"ThirtyFramesCloseTwoSteps", 0.1f, 1.0f / 30.0f, 1.0f - 0.81f},
                      FrameRateCase{"FifteenFramesCloseFourSteps", 0.2f, 1.0f / 15.0f, 1.0f - 0.4096f},
                      FrameRateCase{"AHundredTwentyFramesCloseHalfAStep", 0.19f, 1.0f / 120.0f, 0.1f},
                      FrameRateCase{"NoDampingStaysNone", 0.0f, 1.0f / 20.0f, 0.0f},
                      FrameRateCase{"FullFollowStaysFull", 1.0f, 1.0f / 20.0f, 1.0f},
                      FrameRateCase{"AFrameOfNoTimeKeepsTheFactor", 0.3f, 0.0f, 0.3f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CameraWander, AStandingRunnerMakesTheCameraWanderWithinItsBounds) {
  RunnerGame game;
  game.Ground(-20.0f, 400.0f);
  CameraMain& rig = Rig();
  // The largest offset over the whole run is kept, since a look at the end alone would miss a
  // camera that had strayed too far on the way.
  float maxX = 0.0f, maxY = 0.0f;
  // Twenty seconds without starting the race. The longest move possible within the bounds is about
  // 0.62 and takes some 4.5 s, so at least four moves are seen.
  for (int i = 0; i < 1200; ++i) {
    game.Frames(1);
    maxX = std::max(maxX, std::abs(rig.GetFloatingPosition().x));
    maxY = std::max(maxY, std::abs(rig.GetFloatingPosition().y));
  }
  EXPECT_LE(maxX, 0.2f + 1e-5f);
  EXPECT_LE(maxY, 0.24f + 1e-5f);
  // A camera that never moved would satisfy both bounds above.
  EXPECT_GT(maxX + maxY, 0.0f) << "it does wander";
}

struct WanderCase {
  const char* name;
  float speed, distance, seconds;
};
class WanderPace : public ::testing::TestWithParam<WanderCase> {};
// The duration is 1 + 7 × factor × distance, where the factor falls from 0.8 at rest to 0.5 at
// speed 0.1 and stops at 0.2. Jogging over 0.5 thus takes 2.75 s. The floor keeps fast runners
// from getting ever shorter moves.
TEST_P(WanderPace, FasterRunnersWanderWiderWithShorterMoves) {
  const WanderCase& c = GetParam();
  EXPECT_NEAR(CameraMain::WanderDuration(c.speed, c.distance), c.seconds, 1e-5f);
}
INSTANTIATE_TEST_SUITE_P(Cases, WanderPace,
                         ::testing::Values(WanderCase{"StandingStill", 0.0f, 0.3f, 1.0f + 7.0f * 0.8f * 0.3f},
                                           WanderCase{"Jogging", 0.1f, 0.5f, 1.0f + 7.0f * 0.5f * 0.5f},
                                           WanderCase{"FullSpeedIsClamped", 0.5f, 1.0f, 1.0f + 7.0f * 0.2f * 1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// Both points fit 0.2 + 3 × speed: 0.3 gives 1.1. The value at rest is also the x bound of the
// standing runner's wander.
TEST(CameraWander, TheReachGrowsWithSpeed) {
  EXPECT_FLOAT_EQ(CameraMain::WanderReach(0.0f), 0.2f);
  EXPECT_FLOAT_EQ(CameraMain::WanderReach(0.3f), 1.1f);
}

// ---- damping tweens ------------------------------------------------------------------------------

TEST(CameraDamping, AGapDeathLetsTheRunnerFallAwayAndTheRespawnFollowsAgainWithinAFifthOfASecond) {
  RunnerGame game;
  game.Ground(-20.0f, 400.0f);
  game.StartRace();
  game.Frames(60);
  CameraMain& rig = Rig();
  // The reason matters: the fall is what makes the camera let go of the runner.
  game.player().Die(Character::DeathReason::Fall);
  game.Frames(35);  // the 0.5 s tween from full follow to none has run
  EXPECT_NEAR(glm::length(rig.GetCurrentPositionDamping()), 0.0f, 1e-4f);
  // Taken only once the damping has reached zero, as the rig still moves during the tween. The ten
  // frames that follow end at frame 45, before the respawn at about 60 can move it again.
  const glm::vec3 frozen = rig.transform().position();
  game.Frames(10);
  EXPECT_NEAR(glm::distance(rig.transform().position(), frozen), 0.0f, 1e-4f) << "the camera stays where it is";
  // The respawn comes 1 s after the death; following is back 0.2 s later.
  ASSERT_TRUE(game.game.RunUntil("CharacterWarped", 1, 60));
  // The tween back takes 12 frames; two more cover its start.
  game.Frames(14);
  EXPECT_NEAR(glm::distance(rig.GetCurrentPositionDamping(), S().cameraPositionDamping), 0.0f, 1e-4f);
}

TEST(CameraDamping, EveryChangeOfThePerfectSeriesLoosensTheFollowForTwoSeconds) {
  RunnerGame game;
  game.Ground(-20.0f, 400.0f);
  game.StartRace();
  game.Frames(10);
  CameraMain& rig = Rig();
  const glm::vec3 rest = S().cameraPositionDamping;
  // Both a series that grows (1) and one that breaks (0) must loosen the follow. The second round
  // begins after the first has fully returned, so each starts from the resting value.
  for (int streak : {1, 0}) {
    Events::PlayerPerfectSeriesChanged().Call(streak);
    game.Frames(14);  // 0.2 s down (the tween starts on the next step)
    // The lowest point, 0.6 of the resting value, is reached after about 12 frames, and by frame
    // 14 the way back may have begun. The tolerance of 2 % covers that.
    EXPECT_NEAR(rig.GetCurrentPositionDamping().x, rest.x * 0.6f, rest.x * 0.02f) << streak;
    // Frame 74 lies within the two-second return, so the value must be strictly between the low
    // point and rest. The next 70 frames reach 144, past the end at 132.
    game.Frames(60);
    EXPECT_GT(rig.GetCurrentPositionDamping().x, rest.x * 0.6f);
    EXPECT_LT(rig.GetCurrentPositionDamping().x, rest.x);
    game.Frames(70);
    EXPECT_NEAR(rig.GetCurrentPositionDamping().x, rest.x, 1e-5f) << "back after 2.2 s";
  }
}

TEST(CameraDamping, AfterTheLevelFinishedTheSeriesNoLongerLoosensIt) {
  RunnerGame game;
  game.StartRace();
  // Must come before the series change, as the order is what is tested. The comparison below is
  // exact because no tween may have touched the damping at all.
  Kestro::Events::LevelFinished().Call(1);
  Events::PlayerPerfectSeriesChanged().Call(1);
  game.Frames(14);
  EXPECT_EQ(Rig().GetCurrentPositionDamping(), S().cameraPositionDamping);
}

// ---- boosts, hits, layers ---------------------------------------------------------------------------

TEST(CameraEffects, TwoBoostsInARowRestartTheFieldOfViewKickFromItsCurrentValue) {
  RunnerGame game;
  game.Ground(-20.0f, 400.0f);
  game.StartRace();
  // Lets the race's own field of view tween finish first, so that only the boost changes the lens
  // from here on.
  game.Frames(120);
  CameraMain& rig = Rig();
  Events::CharacterBoosted().Call(&game.player());
  // Partway up the kick, which gives the second boost a value that is neither the race's nor the
  // peak to start from.
  game.Frames(13);
  const float mid = rig.GetFov();
  EXPECT_GT(mid, S().cameraGameFov);
  EXPECT_LT(mid, CameraMain::boostFov);
  Events::CharacterBoosted().Call(&game.player());
  // One frame after the second boost the value must still be near mid; a kick restarted from the
  // race's field of view would show as a drop here.
  game.Frames(1);
  EXPECT_NEAR(rig.GetFov(), mid, 0.5f) << "restarts from where it was, no jump";
  game.Frames(25);
  EXPECT_NEAR(rig.GetFov(), CameraMain::boostFov, 0.1f);
  // About two seconds for the lens to return, after a peak that still reached boostFov despite the
  // restart.
  game.Frames(125);
  EXPECT_NEAR(rig.GetFov(), S().cameraGameFov, 1e-3f);
}

TEST(CameraEffects, ARivalsHitDoesNotShakeTheCamera) {
  RunnerGame game(1, true);
  game.StartRace();
  // The pose must have finished its move from the menu to the race, or the exact comparison after
  // the rivals' hits would fail without any shake.
  game.Frames(90);
  CameraMain& rig = Rig();
  const glm::vec3 pose = rig.position->transform().localPosition();
  for (Character* c : Managers::CharactersManager::GetAllCharacters())
    if (c != &game.player()) Events::CharacterHit().Call(c);
  game.Frames(5);
  EXPECT_EQ(rig.position->transform().localPosition(), pose);
  // The counterpart: without it, a camera that never shakes would pass. The pose is read only five
  // frames after the hit, while it is still displaced.
  Events::CharacterHit().Call(&game.player());
  game.Frames(5);
  EXPECT_NE(rig.position->transform().localPosition(), pose);
}

TEST(CameraEffects, TheStoreDrawsOnlyStoreAndInterfaceLayersAndLeavingItHidesOnlyTheStore) {
  RunnerGame game;
  const int store = game.world().NameToLayer("Store");
  const int ui = game.world().NameToLayer("UI");
  const int ground = game.world().NameToLayer("Ground");
  Engine::Render::Camera& lens = *Kestro::Managers::CameraManager::GetEngineCamera();
  // The layers and the field of view are checked with no frame in between, so the state change has
  // to set both at once and not through a tween.
  Managers::StatesManager::ChangeState(Managers::StatesManager::State::Store);
  EXPECT_TRUE(lens.Sees(store));
  EXPECT_TRUE(lens.Sees(ui));
  EXPECT_FALSE(lens.Sees(ground));
  EXPECT_FLOAT_EQ(Rig().GetFov(), S().cameraStoreFov);
  // Goes back to the menu. The ground returns and the store is hidden again, so the menu's set of
  // layers must be restored as a whole.
  Managers::StatesManager::ChangeStateToPrevious();
  EXPECT_FALSE(lens.Sees(store));
  EXPECT_TRUE(lens.Sees(ground));
}

}  // namespace
}  // namespace Kestro::Application

namespace Kestro::Application {
namespace {

TEST(CameraBackground, StretchesItsQuadOverTheWholeViewAtTheFarPlane) {
  RunnerGame game;
  Engine::Render::Camera& lens = *Kestro::Managers::CameraManager::GetEngineCamera();
  // Made a child of the lens, so the mesh's coordinates are the camera's own: z is the distance
  // ahead, and x and y are offsets from the middle of the view.
  Engine::Object& holder = game.world().CreateObject("background", &lens.transform());
  auto& quad = holder.AddComponent<Engine::Render::MeshRenderer>();
  auto& background = holder.AddComponent<Entities::CameraBackground>();
  background.meshFilter = &quad;
  game.Frames(2);
  // The test gave the renderer no mesh, so the background has to assign its own during the frames.
  ASSERT_EQ(quad.mesh, &background.mesh());
  const auto& p = background.mesh().positions;
  ASSERT_EQ(p.size(), 4u);
  EXPECT_EQ(background.mesh().indices, (std::vector<std::uint32_t>{0, 1, 2, 0, 2, 3}));
  // Just short of the far plane, so the quad is not clipped away. The half height follows from the
  // vertical field of view: at a distance of 99 and 60 degrees, 99 × tan 30° is about 57.2, and
  // the aspect then gives the half width.
  const float far = lens.farClipPlane * 0.99f;
  const float halfHeight = far * std::tan(glm::radians(lens.fieldOfView) * 0.5f);
  for (const glm::vec3& corner : p) {
    EXPECT_FLOAT_EQ(corner.z, far);
    EXPECT_NEAR(std::abs(corner.y), halfHeight, 1e-3f);
    EXPECT_NEAR(std::abs(corner.x), halfHeight * lens.aspect(), 1e-3f);
  }
  // A wider lens (a boost's kick) widens the quad with it.
  lens.fieldOfView += 10.0f;
  game.Frames(1);
  // halfHeight still holds the value for the narrower lens, so a larger y shows that the mesh is
  // fitted again after the first time.
  EXPECT_GT(std::abs(background.mesh().positions[0].y), halfHeight);
}


TEST(CameraBackground, TheShippedSkyShadesFromTheBackgroundColourAtTheHorizonToADeeperTopAndFollowsIt) {
  RunnerGame game;
  Engine::Render::Camera& lens = *Kestro::Managers::CameraManager::GetEngineCamera();
  // Taken from the shipped rig and not built here, so this also fails if the rig loses its sky.
  auto* background = lens.object().GetComponentInChildren<Entities::CameraBackground>();
  ASSERT_NE(background, nullptr) << "the main camera rig has no sky";
  game.Frames(1);
  // Corners 0 and 3 are the bottom edge and 1 and 2 the top, so a change in the quad's corner
  // order has to be carried over here. Alpha is left out of the comparisons. A failed ASSERT
  // leaves only this lambda, not the test.
  auto check = [&](const char* when) {
    const glm::vec4 horizon = lens.backgroundColor.ToVec4();
    const auto& c = background->mesh().colors;
    ASSERT_EQ(c.size(), 4u) << when;
    for (int bottom : {0, 3}) EXPECT_EQ(glm::vec3(c[bottom]), glm::vec3(horizon)) << when;
    for (int top : {1, 2}) {
      const glm::vec3 t(c[top]);
      // Deeper overhead: no channel brighter than at the horizon, and the whole darker.
      for (int k = 0; k < 3; ++k) EXPECT_LE(t[k], horizon[k] + 1e-6f) << when;
      EXPECT_LT(t.x + t.y + t.z, horizon.x + horizon.y + horizon.z) << when;
    }
  };
  check("at start");
  lens.backgroundColor = Engine::Color(0.9f, 0.6f, 0.3f, 1.0f);  // another scheme's fog
  // The colours are expected to follow the lens within one frame, without any call to the sky.
  game.Frames(1);
  check("after the background colour changed");
}

}  // namespace
}  // namespace Kestro::Application


namespace Kestro::Application {
namespace {

// Where a point of the store's stage shows through the main lens: x, y in [0, 1] from the
// bottom-left of the picture.
glm::vec3 OnScreen(const glm::vec3& world) {
  return Kestro::Managers::CameraManager::GetEngineCamera()->WorldToViewportPoint(world);
}

TEST(CameraStore, TheStoreLensShowsTheLandedRunnerBetweenTheHeaderAndTheTilesLitByTheStoresLight) {
  // The app's renderer (without a device: it only keeps the lists of cameras and lights).
  Engine::Render::Renderer* added = nullptr;
  // The lambda stores level 1, so the boot doesn't land in the tutorial, and adds the renderer
  // before ToMenu is called. The world owns the renderer; the pointer is borrowed and only used
  // while boot lives.
  Testing::GameBoot boot([&] {
    Kestro::Managers::StorageManager::SetInt(Managers::CounterManager::levelKey, 1);
    Engine::World& w = Kestro::Runtime::Current().world();
    added = &w.AddSubsystem<Engine::Render::Renderer>(w);
  });
  boot.ToMenu();
  Engine::Render::Renderer& renderer = *added;
  Engine::World& world = boot.world();
  Engine::Render::Camera& lens = *Kestro::Managers::CameraManager::GetEngineCamera();
  Engine::Render::Light* sun = renderer.SunFor(lens);
  ASSERT_NE(sun, nullptr) << "the menu has the scene's sun";
  const int storeLayer = world.NameToLayer("Store");
  // Makes the later check meaningful: since the menu's sun is not on the store's layer, finding a
  // light there proves that the sun has changed.
  ASSERT_NE(sun->object().layer(), storeLayer);

  Managers::StatesManager::ChangeState(Managers::StatesManager::State::Store);
  // The runner drops in, so its position counts only after the landing event; before that, the
  // feet and head checks would measure a point in mid-air.
  ASSERT_TRUE(boot.RunUntil("StoreCharacterLanded", 1, 60));
  EXPECT_FLOAT_EQ(Rig().GetFov(), S().cameraStoreFov);
  EXPECT_EQ(Rig().position->transform().localPosition(), S().cameraMenuPosition) << "the store keeps the menu's pose";
  Engine::Render::Light* storeSun = renderer.SunFor(lens);
  ASSERT_NE(storeSun, nullptr) << "the stage brings its own light";
  EXPECT_EQ(storeSun->object().layer(), storeLayer);
  EXPECT_FALSE(lens.Sees(world.NameToLayer("Character"))) << "the player's runner stays out of the picture";

  auto* scene = world.Find("store.scene")->GetComponent<Entities::StoreScene>();
  ASSERT_NE(scene->currentStoreCharacter, nullptr);
  const glm::vec3 feet = scene->currentStoreCharacter->transform().position();
  // The transform lies at the feet, so the head is a point 1.87 higher. Both must fit in the
  // frame, which covers the whole height of the runner.
  const glm::vec3 head = feet + glm::vec3(0.0f, 1.87f, 0.0f);
  for (const glm::vec3& p : {feet, head}) {
    // The z of the result is compared with the near plane so that a point behind the lens cannot
    // pass on its x and y alone.
    const glm::vec3 v = OnScreen(p);
    EXPECT_GT(v.z, lens.nearClipPlane);
    EXPECT_GT(v.x, 0.2f);
    EXPECT_LT(v.x, 0.8f);
    // Above the tiles (the top of their grid lies at about half the screen's height) and below
    // the header (the top 12 %).
    EXPECT_GT(v.y, 0.5f);
    EXPECT_LT(v.y, 0.88f);
  }
  // A y above 1 is past the top edge, so the runner does not appear out of nowhere inside the
  // picture.
  EXPECT_GT(OnScreen(world.Find("store.scene/spawn")->transform().position()).y, 1.0f)
      << "the runner drops in from above the picture";

  // Everything the store changed must be undone at once. The last check compares pointers: it has
  // to be the same light as before, not merely some light.
  Managers::StatesManager::ChangeStateToPrevious();
  ASSERT_EQ(Managers::StatesManager::currentState(), Managers::StatesManager::State::Menu);
  EXPECT_FLOAT_EQ(Rig().GetFov(), S().cameraMenuFov);
  EXPECT_EQ(Rig().position->transform().localPosition(), S().cameraMenuPosition);
  EXPECT_TRUE(lens.Sees(world.NameToLayer("Character")));
  EXPECT_EQ(renderer.SunFor(lens), sun) << "back to the scene's sun";
}

}  // namespace
}  // namespace Kestro::Application
