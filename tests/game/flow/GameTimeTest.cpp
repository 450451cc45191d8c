// Game time on the booted game: the time modification follows the frame rate slowly and within
// bounds, speed changes replace each other, and a slowed game comes back from a pause frozen.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "framework/core/Events.h"
#include "game/flow/TimeManager.h"
#include "tests/game/GameBoot.h"

namespace Kestro::Application {
namespace {

using Managers::TimeManager;
using Testing::GameBoot;

TEST(GameTime, TheTimeModificationSettlesOnTheFrameRateWithinItsBounds) {
  struct Case {
    float frameTime;
    float m;
  };
  // The first two values are the frame time divided by a sixtieth of a second: 1 at 60 frames per
  // second and 2 at 30. At 10 frames per second that would be 6, so the expected 4 shows the upper
  // bound.
  for (const Case c : {Case{1.0f / 60.0f, 1.0f}, Case{1.0f / 30.0f, 2.0f}, Case{1.0f / 10.0f, 4.0f}}) {
    GameBoot game;
    game.ToMenu();
    // At 5 % of the way per frame, what is left after 400 frames is far below the tolerance of
    // 0.01.
    for (int i = 0; i < 400; ++i) game.world().Frame(c.frameTime);
    EXPECT_NEAR(TimeManager::GetTimeModification(), c.m, 0.01f) << c.frameTime;
  }
}

TEST(GameTime, FollowsAChangeOfFrameRateGradually) {
  GameBoot game;
  game.ToMenu();
  game.world().Frame(1.0f / 30.0f);
  game.world().Frame(1.0f / 30.0f);
  // Moving from 1 towards 2 by 5 % of the remaining way gives 1.05 and then 1.0975, well under the
  // limit of 1.2. Jumping straight to the new rate would give 2.
  const float m = TimeManager::GetTimeModification();
  EXPECT_GT(m, 1.0f);
  EXPECT_LT(m, 1.2f) << "5 % of the way per frame";
}

TEST(GameTime, ASecondSpeedChangeReplacesTheFirst) {
  GameBoot game;
  game.ToMenu();
  TimeManager::ChangeGameSpeed(0.5f, 0.0f);
  game.Frames(10);
  // The second argument is the speed to reach. If the earlier change to 0 were still at work
  // beside this one, the scale would not end at exactly 0.5.
  TimeManager::ChangeGameSpeed(0.5f, 0.5f);
  game.Frames(60);
  EXPECT_FLOAT_EQ(game.world().time().timeScale, 0.5f);
  EXPECT_FLOAT_EQ(TimeManager::customTimeScale(), 0.5f);
  // The target for the physics step is already set here, while the step itself is checked only
  // after a further 120 frames and with a tolerance.
  EXPECT_FLOAT_EQ(TimeManager::finishFixedDeltaTime(), TimeManager::defaultFixedDeltaTime() * 0.5f);
  game.Frames(120);
  EXPECT_NEAR(game.world().time().fixedDeltaTime, TimeManager::defaultFixedDeltaTime() * 0.5f, 1e-4f)
      << "the physics step follows the speed";
  std::vector<std::string> speeds;
  for (const auto& line : game.Lines())
    if (line.event == "GameSpeedChanged") speeds.push_back(line.args);
  // Only the last two entries are compared, because the list covers the whole run and may hold
  // earlier speed changes.
  EXPECT_THAT(std::vector<std::string>(speeds.end() - 2, speeds.end()), ::testing::ElementsAre("[0.0]", "[0.5]"));
}

TEST(GameTime, FrozenGameTimeStopsTheTimeModification) {
  GameBoot game;
  game.ToMenu();
  TimeManager::ChangeGameSpeed(0.0f, 0.0f);
  game.Frames(3);
  // Easing by 5 % per frame would still leave about 0.86 after three frames, so an exact 0 means
  // that the value drops at once.
  EXPECT_EQ(TimeManager::GetTimeModification(), 0.0f);
}

TEST(GameTime, ASlowedGameComesBackFromAPauseFrozenAndANormalOneAtFullSpeed) {
  GameBoot game;
  game.ToMenu();
  TimeManager::ChangeGameSpeed(0.5f, 0.3f);
  game.Frames(60);
  ASSERT_FLOAT_EQ(TimeManager::customTimeScale(), 0.3f);
  game.world().ApplicationPause(true);
  game.world().ApplicationPause(false);
  // The resumed scale is 0, not the 0.3 that was set before the pause.
  EXPECT_EQ(game.world().time().timeScale, 0.0f);

  // This starts from the frozen scale left above, and the full speed it sets must survive the same
  // pause.
  TimeManager::ChangeGameSpeed(0.0f, 1.0f);
  game.world().ApplicationPause(true);
  game.world().ApplicationPause(false);
  EXPECT_EQ(game.world().time().timeScale, 1.0f);
}

TEST(GameTime, EveryResetRestoresNormalSpeed) {
  GameBoot game;
  game.ToMenu();
  TimeManager::ChangeGameSpeed(0.0f, 0.0f);
  Kestro::Events::RequestReset();
  // No frame is run after the request, so the reset must restore the speed before the call
  // returns.
  EXPECT_EQ(game.world().time().timeScale, 1.0f);
}

}  // namespace
}  // namespace Kestro::Application
