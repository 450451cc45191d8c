// The race's screen as the player sees it: the place badge's ordinal, the "+N" coin label, the
// perfect-series text and its timing, the red flashes, and the level bar that never moves back.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/resources/scenes/CameraManager.h"
#include "engine/ui/Text.h"
#include "framework/resources/pools/PoolsManager.h"
#include "framework/resources/storage/StorageManager.h"
#include "game/core/ApplicationSettings.h"
#include "game/core/Events.h"
#include "game/core/SettingsManager.h"
#include "game/flow/StatesManager.h"
#include "game/runners/Player.h"
#include "game/runners/PlayerManager.h"
#include "game/ui/screens/Game.h"
#include "game/ui/screens/LevelProgress.h"
#include "tests/game/GameBoot.h"

namespace Kestro::Application {
namespace {

using Managers::StatesManager;
using Testing::GameBoot;

// ---- the ordinal place ------------------------------------------------------------------------

struct PlaceCase {
  int place;
  // Also used as the test's name suffix, so it must be unique and made of letters and digits.
  const char* label;
};

class PlaceLabel : public testing::TestWithParam<PlaceCase> {};

// PlaceLabel is static, so these cases need no booted game.
TEST_P(PlaceLabel, ReadsAsAnOrdinal) { EXPECT_EQ(Screens::Game::PlaceLabel(GetParam().place), GetParam().label); }

// 11, 12 and 13 take "th" although they end in 1, 2 and 3, while 21 goes back to "st"; looking at
// the last digit alone would fail the middle three.
INSTANTIATE_TEST_SUITE_P(Places, PlaceLabel,
                         testing::Values(PlaceCase{1, "1st"}, PlaceCase{2, "2nd"}, PlaceCase{3, "3rd"}, PlaceCase{4, "4th"},
                                         PlaceCase{11, "11th"}, PlaceCase{12, "12th"}, PlaceCase{13, "13th"},
                                         PlaceCase{21, "21st"}),
                         [](const auto& info) { return std::string(info.param.label); });

// ---- the race ---------------------------------------------------------------------------------

// A regular level (not the tutorial one), booted to the menu and started with PLAY.
struct Race {
  GameBoot game{[] { Kestro::Managers::StorageManager::SetInt("values.level", 3); }};
  // The game member is booted by its initializer before this body runs. A failed start throws
  // because the ASSERT macros return from the function and cannot be used in a constructor.
  Race() {
    game.ToMenu();
    game.Tap("menu/start/play");
    if (!game.RunUntil("GameState")) throw std::runtime_error("the race did not start");
    game.Frames(15);  // the screen's show transition
  }
  // Looked up again on each call. The lookup has to find inactive objects too, since the tests use
  // it to check that the text is hidden.
  Engine::Object& Perfect() { return game.Object("game/default/perfect"); }
  std::string PerfectText() { return Perfect().GetComponent<Engine::UI::Text>()->text; }
  Engine::Object& Collected() { return game.Object("game/collected"); }
  float Splash() { return game.Object("game/splash").GetComponent<Engine::UI::Image>()->alpha(); }
  // Converts seconds to a frame count at 60 frames a second and advances nothing itself;
  // game.Frames does that. The added half rounds to the nearest frame, because the cast truncates:
  // 0.17 s gives 10.2 + 0.5, so 10 frames. This holds for durations that are not negative.
  static int Frames(float seconds) { return static_cast<int>(seconds * 60.0f + 0.5f); }
};

TEST(GameScreen, TheRegularLayoutShowsThePlaceBadgeAndTheKeySlots) {
  Race race;
  EXPECT_TRUE(race.game.Object("game/default").activeInHierarchy());
  EXPECT_FALSE(race.game.Object("game/tutorial").activeSelf());
  EXPECT_TRUE(race.game.Object("game/default/keys").activeInHierarchy());
  EXPECT_EQ(race.game.Object("game/default/place/text").GetComponent<Engine::UI::Text>()->text, "1st")
      << "the player races alone here, so first";
  EXPECT_FALSE(race.Perfect().activeSelf());
}

TEST(GameScreen, ASingleCoinShowsNoLabelAndALargerGainRidesAbovethePlayerForAboutOnePointFourSeconds) {
  Race race;
  // The event carries the gain, not the balance. Raising it directly tests the label without
  // crediting any coins.
  Events::CurrencyChanged().Call(1);
  race.game.Frames(2);
  EXPECT_FALSE(race.Collected().activeSelf()) << "single coins show no label";

  Events::CurrencyChanged().Call(35);
  race.game.Frames(2);
  ASSERT_TRUE(race.Collected().activeSelf());
  EXPECT_EQ(race.game.Object("game/collected/text").GetComponent<Engine::UI::Text>()->text, "+35");
  {
    // Anchored just above where the main camera sees the player.
    Engine::Render::Camera* camera = Kestro::Managers::CameraManager::GetEngineCamera();
    // Fatal, because the camera is dereferenced next.
    ASSERT_NE(camera, nullptr);
    // Viewport coordinates are fractions of the view, so they can be compared directly with the
    // label's anchors, which are fractions of its parent.
    const glm::vec3 seen =
        camera->WorldToViewportPoint(Managers::PlayerManager::GetCurrentPlayer()->object().transform().position());
    auto* rect = dynamic_cast<Engine::UI::RectTransform*>(&race.Collected().transform());
    EXPECT_NEAR(rect->anchorMin().x, seen.x, 0.02f);
    EXPECT_NEAR(rect->anchorMin().y, seen.y + Screens::Game::collectedViewportLift, 0.02f);
  }
  // With the two frames above this makes 80 frames, 1.33 s after the gain. The 12 further on bring
  // it to 92, or 1.53 s, so the two checks bracket the 1.4 s lifetime.
  race.game.Frames(Race::Frames(1.3f));
  EXPECT_TRUE(race.Collected().activeSelf()) << "still up at 1.3 s";
  race.game.Frames(Race::Frames(0.2f));
  EXPECT_FALSE(race.Collected().activeSelf()) << "gone by 1.5 s";
}

TEST(GameScreen, ThePerfectSeriesBurstsInOnceThenPulsesAndHidesAfterTheLastChange) {
  Race race;
  // Set before the first event so that the waits below rest on a known countdown and not on the
  // configured one.
  Managers::SettingsManager::application().perfectParticleTime = 1.0f;
  Events::PlayerPerfectSeriesChanged().Call(1);
  race.game.Frames(Race::Frames(0.5f));
  ASSERT_TRUE(race.Perfect().activeSelf());
  EXPECT_EQ(race.PerfectText(), "PERFECT x1");
  EXPECT_NEAR(race.Perfect().transform().localScale().x, 1.0f, 0.01f) << "the burst has settled";

  Events::PlayerPerfectSeriesChanged().Call(2);
  race.game.Frames(Race::Frames(0.15f));
  EXPECT_EQ(race.PerfectText(), "PERFECT x2");
  race.game.Frames(Race::Frames(0.3f));
  // Comes 0.95 s after the first change. The text must still be up 0.9 s later, 1.85 s after the
  // first change, which holds only if a new change restarts the countdown; a lone perfect is gone
  // by 1.7 s.
  Events::PlayerPerfectSeriesChanged().Call(3);
  race.game.Frames(Race::Frames(0.15f));
  EXPECT_EQ(race.PerfectText(), "PERFECT x3");
  // Counted since boot without a mark, so it also shows that the race raised no series change
  // besides the test's three.
  EXPECT_EQ(race.game.Count("PlayerPerfectSeriesChanged"), 3);
  auto* shadow = race.game.Object("game/default/perfect shadow").GetComponent<Engine::UI::Text>();
  EXPECT_EQ(shadow->text, "PERFECT x3") << "the dark copy under the text follows it";
  EXPECT_GT(shadow->color().a, 0.3f);

  race.game.Frames(Race::Frames(0.75f));  // 0.9 s after the last change
  EXPECT_TRUE(race.Perfect().activeSelf());
  // Now 0.15 + 0.75 + 0.4 = 1.3 s after the last change, past the 1.2 s that the countdown and the
  // hide take together.
  race.game.Frames(Race::Frames(0.4f));  // 1 s, then the 0.2 s hide
  EXPECT_FALSE(race.Perfect().activeSelf());
  EXPECT_EQ(shadow->color().a, 0.0f) << "and hides with it";
}

TEST(GameScreen, ThePerfectTextCyclesThroughItsColoursEvery017Seconds) {
  Race race;
  // Five seconds outlast the sampling below, about one second in all, so the text cannot hide
  // before the last colour is read.
  Managers::SettingsManager::application().perfectParticleTime = 5.0f;
  auto* screen = race.game.Object("game").GetComponent<Screens::Game>();
  // Guards the index 2 used below.
  ASSERT_GE(screen->perfectTextColors.size(), 3u);
  auto* label = race.Perfect().GetComponent<Engine::UI::Text>();
  // Holds the label by pointer, so each call compares the colour shown at that moment.
  auto expectNear = [label](const Engine::Color& c, const char* when) {
    EXPECT_NEAR(label->color().r, c.r, 0.12f) << when;
    EXPECT_NEAR(label->color().g, c.g, 0.12f) << when;
    EXPECT_NEAR(label->color().b, c.b, 0.12f) << when;
  };
  Events::PlayerPerfectSeriesChanged().Call(1);
  // The burst, then the first step (each step of the chain starts at the next tween step, so
  // a few frames more).
  race.game.Frames(Race::Frames(0.4f + 0.17f + 0.05f));
  expectNear(screen->perfectTextColors[0], "first colour");
  // 0.34 s is two steps of 0.17 s, which moves from colour 0 to colour 2.
  race.game.Frames(Race::Frames(0.34f));
  expectNear(screen->perfectTextColors[2], "two steps on");
}

TEST(GameScreen, AnOnlyPerfectHidesOnePointFourSecondsAfterItCame) {
  Race race;
  Managers::SettingsManager::application().perfectParticleTime = 1.0f;
  Events::PlayerPerfectSeriesChanged().Call(1);
  // A first perfect adds its 0.4 s burst to the 1 s countdown, so the hide starts at about 1.4 s
  // and takes 0.2 s more. The text is therefore still up at 1.3 s and gone at 1.7 s.
  race.game.Frames(Race::Frames(1.3f));
  EXPECT_TRUE(race.Perfect().activeSelf());
  race.game.Frames(Race::Frames(0.4f));
  EXPECT_FALSE(race.Perfect().activeSelf());
}

TEST(GameScreen, ASeriesResetToZeroHidesTheTextAtOnce) {
  Race race;
  // Long enough that the countdown cannot be what hides the text; the 0.25 s wait after the reset
  // leaves room for the hide transition alone.
  Managers::SettingsManager::application().perfectParticleTime = 5.0f;
  Events::PlayerPerfectSeriesChanged().Call(1);
  race.game.Frames(Race::Frames(0.5f));
  ASSERT_TRUE(race.Perfect().activeSelf());
  Events::PlayerPerfectSeriesChanged().Call(0);
  race.game.Frames(Race::Frames(0.25f));
  EXPECT_FALSE(race.Perfect().activeSelf()) << "no waiting for the 5 s countdown";
  EXPECT_NEAR(race.Perfect().transform().localScale().x, 1.0f, 0.01f) << "the next show starts from a whole scale";
}

struct FlashCase {
  const char* name;
  bool died;
  bool player;
  // The splash image's expected alpha at the top of the flash; 0 means no flash.
  float peak;
};

class Flash : public testing::TestWithParam<FlashCase> {};

// Both events are raised for any runner, so the screen has to compare the runner with the current
// player.
TEST_P(Flash, OnlyThePlayersHitsAndDeathsFlashTheScreen) {
  Race race;
  const FlashCase c = GetParam();
  Entities::Character* runner = Managers::PlayerManager::GetCurrentPlayer();
  // The rival is also an Entities::Player, so the runner's type cannot tell the two apart; what
  // differs is that it is not the one GetCurrentPlayer returns.
  if (!c.player) {
    // Another runner of the race (a rival): a second runner from the pool.
    runner = &Kestro::Managers::PoolsManager::CreateElement<Entities::Player>();
  }
  ASSERT_NE(runner, nullptr);
  if (c.died) Events::CharacterDied().Call(runner);
  else Events::CharacterHit().Call(runner);
  // Four frames are 0.067 s, just past the rise, so the alpha is read close to its peak. The later
  // 63 frames let it fade out completely.
  race.game.Frames(4);  // 0.05 s up
  EXPECT_NEAR(race.Splash(), c.peak, 0.02f);
  race.game.Frames(Race::Frames(1.05f));
  EXPECT_NEAR(race.Splash(), 0.0f, 0.01f);
}

// A death flashes three times as strongly as a hit, 0.15 against 0.05, and neither flashes for a
// rival.
INSTANTIATE_TEST_SUITE_P(Runners, Flash,
                         testing::Values(FlashCase{"PlayerHit", false, true, 0.05f}, FlashCase{"PlayerDied", true, true, 0.15f},
                                         FlashCase{"RivalHit", false, false, 0.0f}, FlashCase{"RivalDied", true, false, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- the level bar ----------------------------------------------------------------------------

struct FillCase {
  const char* name;
  float fill, progress, next;
};

class LevelBar : public testing::TestWithParam<FillCase> {};

// NextFill moves the bar by 0.8 of the gap to the progress: from 0.2 towards 0.7 the gap is 0.5,
// so it adds 0.4 and gives 0.6. With progress behind the fill, as in 0.5 against 0.4, the fill is
// returned unchanged.
TEST_P(LevelBar, ClosesMostOfTheGapAndNeverMovesBack) {
  const FillCase c = GetParam();
  EXPECT_NEAR(Screens::LevelProgress::NextFill(c.fill, c.progress), c.next, 1e-5f);
}

INSTANTIATE_TEST_SUITE_P(Fills, LevelBar,
                         testing::Values(FillCase{"PushedBackStays", 0.5f, 0.4f, 0.5f}, FillCase{"Catching", 0.0f, 1.0f, 0.8f},
                                         FillCase{"Level", 0.3f, 0.3f, 0.3f}, FillCase{"Halfway", 0.2f, 0.7f, 0.6f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LevelProgressScreen, TheBarStartsEmptyAtTheStartAndOnlyGrowsDuringTheRace) {
  Race race;
  auto* fill = race.game.Object("levelprogress/bar/fill").GetComponent<Engine::UI::Image>();
  EXPECT_TRUE(race.game.Object("levelprogress").activeSelf());
  EXPECT_EQ(race.game.Object("levelprogress/texts/level").GetComponent<Engine::UI::Text>()->text, "LEVEL 3");
  float last = fill->fillAmount;
  EXPECT_LT(last, 0.05f);
  // Four seconds checked frame by frame. Updating last each time compares neighbouring frames, so
  // a brief step back fails even if the bar recovers afterwards.
  for (int i = 0; i < 240; ++i) {
    race.game.Frames(1);
    EXPECT_GE(fill->fillAmount, last);
    last = fill->fillAmount;
  }
  // The loop would also pass on a bar that never moved, so this check proves that it did.
  EXPECT_GT(last, 0.0f) << "the player has run some way";
}

}  // namespace
}  // namespace Kestro::Application
