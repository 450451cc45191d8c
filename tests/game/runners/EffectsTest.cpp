// The runner's effects: which state changes burst which particle, the wind on a boost, the
// perfect bursts, the one-shot pooled effects, and a pooled runner's effects not doubled on reuse.
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "framework/core/Events.h"
#include "framework/resources/pools/PoolsManager.h"
#include "game/core/Events.h"
#include "game/runners/effects/CharacterParticles.h"
#include "game/runners/effects/Effects.h"
#include "game/runners/effects/ShaderManager.h"
#include "game/runners/effects/SpeedEffects.h"
#include "framework/resources/scenes/CameraManager.h"
#include "tests/game/runners/RunnerFixture.h"

namespace Kestro::Application {
namespace {

using Entities::Character;
using Testing::RunnerGame;

// Drives a whole runner through state switches and directly called events, then reads what its
// effect components report: play counts, emission flags, rates and light intensity. The runner's
// particles are looked up by type beneath it with On, and the wind and the perfect bursts beneath
// the camera. Play counts are compared with a value read just before the trigger, so earlier plays
// do not matter. Effects that change over time are stepped with Frames, at 60 frames to the
// second.
template <class T>
T& On(Character& runner) {
  T* p = runner.GetComponentInChildren<T>(true);
  // Throws because gtest's ASSERT macros work only in functions that return void; a missing
  // particle fails the test here instead of through a null pointer later.
  if (!p) throw std::runtime_error("the runner has no such particle");
  return *p;
}

TEST(RunnerParticles, LandingFromFallIntoRunBurstsButIntoSlideDoesNot) {
  RunnerGame game;
  Character& p = game.player();
  auto& landing = On<Entities::LandingParticle>(p);
  const int before = landing.GetPlayCount();
  p.SwitchState<Character::Fall>();
  p.SwitchState<Character::Run>();
  EXPECT_EQ(landing.GetPlayCount(), before + 1);
  // Another real fall, this time ended by a slide: the count must stay at before + 1, so leaving
  // Fall is not enough to burst.
  p.SwitchState<Character::Fall>();
  p.SwitchState<Character::Slide>();
  EXPECT_EQ(landing.GetPlayCount(), before + 1);
  // Run is entered again, but from Vault, so entering Run is not enough either.
  p.SwitchState<Character::Vault>();
  p.SwitchState<Character::Run>();
  EXPECT_EQ(landing.GetPlayCount(), before + 1) << "only a landing from Fall";
}

TEST(RunnerParticles, AnAirJumpBurstsTheJumpParticleAndAJumpOutOfASlideDoesNot) {
  RunnerGame game;
  Character& p = game.player();
  auto& jump = On<Entities::JumpParticle>(p);
  const int before = jump.GetPlayCount();
  p.SwitchState<Character::Fall>();
  // Calls the jump's listeners directly, without a jump being made; the argument is false for a
  // jump off the ground and true for one on it.
  for (const auto& f : p.onJumpExecuted) f(false);
  EXPECT_EQ(jump.GetPlayCount(), before + 1);
  // The runner is still in Fall, so the argument alone holds the burst back.
  for (const auto& f : p.onJumpExecuted) f(true);
  EXPECT_EQ(jump.GetPlayCount(), before + 1) << "a jump on the ground";
  // The reverse check: the argument is false again, as in the call that did burst, and only the
  // state differs.
  p.SwitchState<Character::Slide>();
  for (const auto& f : p.onJumpExecuted) f(false);
  EXPECT_EQ(jump.GetPlayCount(), before + 1) << "out of a slide";
}

// The name becomes part of the test's name, so it must be unique in the suite and hold only
// letters, digits or underscores.
struct RunCase {
  const char* name;
  int state;  // 0 Run, 1 Slide, 2 Vault, 3 Fall
  bool emits;
};
class RunParticleEmission : public ::testing::TestWithParam<RunCase> {};
TEST_P(RunParticleEmission, EmitsInRunAndSlideOnly) {
  const RunCase& c = GetParam();
  RunnerGame game;
  Character& p = game.player();
  switch (c.state) {
    case 0: p.SwitchState<Character::Run>(); break;
    case 1: p.SwitchState<Character::Slide>(); break;
    case 2: p.SwitchState<Character::Vault>(); break;
    default: p.SwitchState<Character::Fall>(); break;
  }
  // Emission is a flag that is on or off, not a count, so it is read once after the switch and
  // needs no earlier value.
  auto& run = On<Entities::RunParticle>(p);
  ASSERT_NE(run.myParticle, nullptr);
  EXPECT_EQ(run.myParticle->emissionEnabled, c.emits);
}
INSTANTIATE_TEST_SUITE_P(States, RunParticleEmission,
                         ::testing::Values(RunCase{"Run", 0, true}, RunCase{"Slide", 1, true}, RunCase{"Vault", 2, false},
                                           RunCase{"Fall", 3, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The runner is pooled: a second level takes the same runner again, and its particles must not
// have joined its state changes twice.
TEST(RunnerParticles, APooledRunnersEffectsPlayOnceInTheSecondRaceToo) {
  RunnerGame game;
  game.Ground(-20.0f, 400.0f);
  Character* first = &game.player();
  for (int race = 0; race < 2; ++race) {
    if (race == 1) {
      // Ends the first race with the three reset events in their order, before the runner is asked
      // for again.
      Kestro::Events::PreReset().Call();
      Kestro::Events::Reset().Call();
      Kestro::Events::PostReset().Call();
      game.RemoveBots();
      // Without the same address the second round would test a fresh runner, which could not have
      // joined anything twice.
      ASSERT_EQ(&game.player(), first) << "the same pooled runner";
    }
    Character& p = game.player();
    auto& landing = On<Entities::LandingParticle>(p);
    auto& jump = On<Entities::JumpParticle>(p);
    // Read anew for each race, since a pooled runner may bring its count along. A listener joined
    // twice would give landings + 2 in the second race.
    const int landings = landing.GetPlayCount();
    const int jumps = jump.GetPlayCount();
    p.SwitchState<Character::Fall>();
    p.SwitchState<Character::Run>();
    EXPECT_EQ(landing.GetPlayCount(), landings + 1) << "race " << race;
    p.SwitchState<Character::Fall>();
    for (const auto& f : p.onJumpExecuted) f(false);
    EXPECT_EQ(jump.GetPlayCount(), jumps + 1) << "race " << race;
  }
}

TEST(RunnerParticles, TheKeySparklePlaysWhenAKeyReachesThePlayer) {
  RunnerGame game;
  auto& key = On<Entities::KeyCollectedParticle>(game.player());
  const int before = key.GetPlayCount();
  // The event stands in for the key's flight; no key is placed in the level.
  Events::KeyFlewToPlayer().Call();
  EXPECT_EQ(key.GetPlayCount(), before + 1);
}

// ---- wind and perfect bursts -------------------------------------------------------------------------

Entities::WindParticle& Wind() {
  // The wind hangs under the camera, not the runner, so On cannot find it.
  auto* w = Kestro::Managers::CameraManager::camera()->GetComponentInChildren<Entities::WindParticle>(true);
  if (!w) throw std::runtime_error("no wind on the camera");
  return *w;
}

TEST(Wind, TwoBoostsInQuickSuccessionEachRestartTheWindFromZero) {
  RunnerGame game;
  game.StartRace();
  EXPECT_EQ(Wind().GetRate(), 0.0f);
  Events::CharacterBoosted().Call(&game.player());
  // 7 frames are about 0.117 s, just past the rise, so the rate may already have begun to fall;
  // the margin of 4 allows for that.
  game.Frames(7);  // 0.1 s up
  EXPECT_NEAR(Wind().GetRate(), Entities::WindParticle::peakRate, 4.0f);
  game.Frames(30);
  const float falling = Wind().GetRate();
  EXPECT_LT(falling, Entities::WindParticle::peakRate);
  Events::CharacterBoosted().Call(&game.player());
  game.Frames(1);
  // A rise carried on from the current rate would be higher after one frame. A boost that was
  // ignored would be lower too, but then the peak below would not be reached again.
  EXPECT_LT(Wind().GetRate(), falling) << "restarted from 0";
  game.Frames(6);
  EXPECT_NEAR(Wind().GetRate(), Entities::WindParticle::peakRate, 4.0f);
  game.Frames(100);
  EXPECT_EQ(Wind().GetRate(), 0.0f);
}

TEST(PerfectBursts, ASeriesChangeToZeroTriggersNoBurstAndARiseOne) {
  RunnerGame game;
  auto* container =
      Kestro::Managers::CameraManager::camera()->GetComponentInChildren<Entities::PerfectParticleContainer>(true);
  ASSERT_NE(container, nullptr);
  game.Frames(1);
  ASSERT_GE(container->GetBursts().size(), 2u);
  // Sums the plays of all the bursts, so the test need not know which of them a given series
  // picks.
  auto plays = [&] {
    int n = 0;
    for (auto* b : container->GetBursts()) n += b->GetPlayCount();
    return n;
  };
  for (auto* b : container->GetBursts()) EXPECT_EQ(b->GetEmissionMultiplier(), 0.0f);
  const int before = plays();
  Events::PlayerPerfectSeriesChanged().Call(0);
  EXPECT_EQ(plays(), before);
  Events::PlayerPerfectSeriesChanged().Call(1);
  // The sum grows by exactly one: a rise plays a single burst, not the whole set.
  EXPECT_EQ(plays(), before + 1);
  float strongest = 0.0f;
  game.Frames(2);
  // Takes the strongest because any of the bursts may be the one that played; the others rest at
  // 0.
  for (auto* b : container->GetBursts()) strongest = std::max(strongest, b->GetEmissionMultiplier());
  EXPECT_GT(strongest, 0.5f) << "the burst fades from 1";
}

// ---- pooled one-shot effects --------------------------------------------------------------------------

TEST(PooledEffects, TheBangFlashesItsLightFromThreeToNothingAndGoesBackAfterFourSeconds) {
  RunnerGame game;
  auto& bang = Kestro::Managers::PoolsManager::CreateElement<Entities::BangParticle>();
  ASSERT_NE(bang.point, nullptr);
  game.Frames(2);
  EXPECT_GT(bang.point->intensity, 2.0f);
  // The light's time in seconds becomes whole frames, cut down by the cast; the 2 extra frames
  // make sure the fade has ended.
  game.Frames(static_cast<int>(bang.lightTime * 60.0f) + 2);
  EXPECT_NEAR(bang.point->intensity, 0.0f, 1e-4f);
  // The effect outlives its light: the fade's end must not send it back to the pool.
  EXPECT_TRUE(bang.IsCreated());
  game.Frames(4 * 60);
  // Still read through the reference after the return, which relies on the pool keeping the object
  // instead of destroying it.
  EXPECT_FALSE(bang.IsCreated());
}

TEST(PooledEffects, CollisionSparksGoBackAfterTwoSeconds) {
  RunnerGame game;
  auto& sparks = Kestro::Managers::PoolsManager::CreateElement<Entities::CollisionParticle>();
  game.Frames(2);
  EXPECT_TRUE(sparks.IsCreated());
  EXPECT_GT(sparks.GetComponent<Engine::Render::ParticleSystem>()->particleCount(), 0);
  // With the 2 frames already run this makes 122, just over the two seconds.
  game.Frames(2 * 60);
  EXPECT_FALSE(sparks.IsCreated());
}

TEST(ShaderManager, TheHoleIsFullyOpenAtBoot) {
  RunnerGame game;
  EXPECT_EQ(Managers::ShaderManager::GetHoleRadius(), 1.0f);
}

}  // namespace
}  // namespace Kestro::Application
