// The how-to card from the menu's button: it pops in with its bouncing button; from the tutorial
// level the button starts the race, from a later level it goes back to the menu without a reset.
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "framework/resources/storage/StorageManager.h"
#include "game/flow/StatesManager.h"
#include "tests/game/GameBoot.h"

namespace Kestro::Application {
namespace {

using Managers::StatesManager;
using State = StatesManager::State;
using Testing::GameBoot;

struct CardCase {
  const char* name;
  int level;
  State after;
};

class TutorialCard : public testing::TestWithParam<CardCase> {};

TEST_P(TutorialCard, TheButtonLeadsOnAndTheCardHides) {
  const CardCase c = GetParam();
  GameBoot game([level = c.level] { Kestro::Managers::StorageManager::SetInt("values.level", level); });
  game.ToMenu();
  game.Tap("menu/tutorial");
  EXPECT_EQ(StatesManager::currentState(), State::Tutorial);
  game.Frames(2);
  EXPECT_TRUE(game.Object("tutorial").activeSelf());
  EXPECT_LT(game.Object("tutorial/card/ok").transform().localScale().x, 0.5f) << "the button pops in from nothing";
  game.Frames(40);
  EXPECT_NEAR(game.Object("tutorial/card/ok").transform().localScale().x, 1.0f, 0.02f);
  const int resets = game.Count("PreReset");
  game.Tap("tutorial/card/ok");
  EXPECT_EQ(StatesManager::currentState(), c.after);
  EXPECT_EQ(game.Count("PreReset"), resets) << "the prepared level is kept";
  game.Frames(20);
  EXPECT_FALSE(game.Object("tutorial").activeSelf());
}

INSTANTIATE_TEST_SUITE_P(Levels, TutorialCard,
                         testing::Values(CardCase{"TutorialLevelStartsTheRace", 0, State::Game},
                                         CardCase{"LaterLevelBackToTheMenu", 4, State::Menu}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Kestro::Application
