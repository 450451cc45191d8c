// The menu as the player sees it: the tutorial level hides the store button and the location
// label; later levels slide the store button in, pulse it, and label the location.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "framework/resources/storage/StorageManager.h"
#include "game/flow/StatesManager.h"
#include "game/tutorial/TutorialManager.h"
#include "tests/game/GameBoot.h"

namespace Kestro::Application {
namespace {

using Kestro::Managers::StorageManager;
using Managers::StatesManager;
using Testing::GameBoot;

// Storage is seeded in the function handed to GameBoot, so a test picks its starting level and
// location before it drives the game. The captures are by value, so the function keeps its own
// copies of both numbers.
GameBoot AtLevel(int level, int location) {
  return GameBoot([=] {
    StorageManager::SetInt("values.level", level);
    StorageManager::SetInt("currentLocationIndex", location);
  });
}

std::string LevelLabel(GameBoot& game) { return game.Object("menu/level/label").GetComponent<Engine::UI::Text>()->text; }

TEST(MenuScreen, TheTutorialLevelShowsNeitherTheStoreButtonNorTheLevelLabel) {
  GameBoot game = AtLevel(0, 0);
  game.ToMenu();
  ASSERT_TRUE(Managers::TutorialManager::isCurrentLevelTutorial());
  EXPECT_FALSE(game.Object("menu/level").activeSelf());
  const glm::vec2 store = game.Centre("menu/store");
  EXPECT_LT(store.x, 0.0f) << "the store button waits off-screen";
  // At 60 frames a second this is 4 s, longer than the 2 s wait before the pulses on later levels,
  // so a count of zero here can't come from stopping too early.
  game.Frames(240);
  EXPECT_LT(game.Centre("menu/store").x, 0.0f);
  EXPECT_EQ(game.Count("StoreButtonPulsed"), 0);
}

TEST(MenuScreen, TheLabelShowsTheLocationNotTheLevel) {
  struct Case {
    int level, location;
    const char* label;
  };
  // The label is the location index plus one: level 12 at index 2 reads WORLD 3. Levels 7 and 1
  // share index 0 and must read the same. A new game is booted for each case, so the seeded values
  // of one can't reach the next.
  for (const Case c : {Case{7, 0, "WORLD 1"}, Case{12, 2, "WORLD 3"}, Case{1, 0, "WORLD 1"}}) {
    GameBoot game = AtLevel(c.level, c.location);
    game.ToMenu();
    EXPECT_TRUE(game.Object("menu/level").activeSelf()) << c.label;
    EXPECT_EQ(LevelLabel(game), c.label);
  }
}

TEST(MenuScreen, TheStoreButtonSlidesInAndThenPulsesTwiceEveryFewSeconds) {
  GameBoot game = AtLevel(3, 0);
  ASSERT_TRUE(game.RunUntil("MenuState"));
  const float hidden = game.Centre("menu/store").x;
  game.Frames(30);  // 0.3 s slide
  const float shown = game.Centre("menu/store").x;
  EXPECT_NEAR(shown - hidden, 400.0f, 1.0f);
  EXPECT_GT(shown, 0.0f);
  EXPECT_EQ(game.Count("StoreButtonPulsed"), 0);
  // With the 30 frames above this makes 180, or 3 s: 0.3 s of slide and 2 s of wait leave 0.7 s
  // for both pulses. The next 150 frames must hold a whole further round, taking the count from 2
  // to 4.
  game.Frames(150);  // 2 s wait, then two pulses
  EXPECT_EQ(game.Count("StoreButtonPulsed"), 2);
  game.Frames(150);
  EXPECT_EQ(game.Count("StoreButtonPulsed"), 4);
  game.Tap("menu/store");
  EXPECT_EQ(StatesManager::currentState(), StatesManager::State::Store);
}

TEST(MenuScreen, TheTapTextFadesOutAndBackWithoutEnd) {
  GameBoot game;
  ASSERT_TRUE(game.RunUntil("MenuState"));
  game.Frames(1);
  auto* tap = game.Object("menu/start/tap").GetComponent<Engine::UI::Text>();
  game.Frames(48);  // 0.8 s: faded out
  EXPECT_LT(tap->color().a, 0.05f);
  game.Frames(48);  // and back in
  EXPECT_GT(tap->color().a, 0.95f);
  game.Frames(60 + 48);  // the wait, then out again
  EXPECT_LT(tap->color().a, 0.05f);
}

}  // namespace
}  // namespace Kestro::Application
