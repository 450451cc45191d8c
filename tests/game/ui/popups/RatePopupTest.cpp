// The rate popup over the race's end: the stars light up to the one chosen, the RATE button
// appears only then, more than three stars open the store page, the close button waits 4 s, and
// both ways out lead on to the finish screen. The hand taps the stars ("Press") meanwhile.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "framework/resources/storage/StorageManager.h"
#include "framework/services/device/Media.h"
#include "framework/services/skeleton/SkeletonEvents.h"
#include "game/flow/StatesManager.h"
#include "game/rewards/KeysManager.h"
#include "game/ui/popups/Rate.h"
#include "game/ui/widgets/RateButtons.h"
#include "tests/game/GameBoot.h"

namespace Kestro::Application {
namespace {

using Managers::StatesManager;
using State = StatesManager::State;
using Testing::GameBoot;

// A race whose level has just been passed: the Rate state, the popup shown.
struct RateOpen {
  int storePages = 0;
  int stars = -1;
  GameBoot game{[] { Kestro::Managers::StorageManager::SetInt("values.level", 2); }};
  RateOpen() {
    Services::Media::slots().openStore = [this](const std::string&, const std::string&) { ++storePages; };
    game.ToMenu();
    game.Tap("menu/start/play");
    if (!game.RunUntil("GameState")) throw std::runtime_error("the race did not start");
    StatesManager::ChangeState(State::Rate);
    game.Frames(25);  // the popup's show transition
  }
  bool Active(const std::string& path) { return game.Object(path).activeSelf(); }
  Entities::RateStarButton& Star(int k) {
    return *game.Object("rate/panel/star " + std::to_string(k)).GetComponent<Entities::RateStarButton>();
  }
};

TEST(RatePopup, ShowsOnTheRateStateWithNoStarAndNoRateButton) {
  RateOpen popup;
  EXPECT_TRUE(popup.Active("rate"));
  EXPECT_FALSE(popup.Active("rate/panel/rate"));
  for (int k = 1; k <= 5; ++k) EXPECT_FALSE(popup.Star(k).isActive) << k;
  // Nothing happens through the hidden button either.
  popup.game.Object("rate").GetComponent<Popups::Rate>()->OnRateUsButtonClicked();
  popup.game.Frames(30);
  EXPECT_EQ(popup.game.Count("RateAccepted"), 0);
  EXPECT_EQ(StatesManager::currentState(), State::Rate);
}

TEST(RatePopup, TheHandTapsAndTheStarsBlink) {
  RateOpen popup;
  int presses = 0;
  Kestro::Entities::SkeletonEvents::SkeletonEvent() += Subscriber<std::string>([&presses](const std::string& text) {
    if (text == "Press") ++presses;
  });
  popup.game.Frames(130);  // more than one 2 s loop
  EXPECT_GE(presses, 1);
  EXPECT_FALSE(popup.Star(5).isActive) << "a blink lights no star for good";
}

struct StarsCase {
  const char* name;
  int stars;
  int storePages;
};

class RateStars : public testing::TestWithParam<StarsCase> {};

TEST_P(RateStars, LightUpToTheChosenStarAndTheRateButtonAcceptsThem) {
  const StarsCase c = GetParam();
  RateOpen popup;
  popup.game.Tap("rate/panel/star " + std::to_string(c.stars));
  for (int k = 1; k <= 5; ++k) EXPECT_EQ(popup.Star(k).isActive, k <= c.stars) << k;
  auto* image = popup.game.Object("rate/panel/star 1").GetComponent<Engine::UI::Image>();
  EXPECT_EQ(image->sprite->name, "StarOn");
  popup.game.Frames(25);  // the rate button pops in
  ASSERT_TRUE(popup.Active("rate/panel/rate"));
  popup.game.Tap("rate/panel/rate");
  EXPECT_EQ(popup.storePages, c.storePages);
  ASSERT_EQ(popup.game.Count("RateAccepted"), 1);
  const auto lines = popup.game.Lines();
  for (const auto& line : lines)
    if (line.event == "RateAccepted") EXPECT_EQ(line.args, "[" + std::to_string(c.stars) + "]");
  EXPECT_EQ(StatesManager::currentState(), State::Rate) << "the popup hides first";
  popup.game.Frames(20);
  EXPECT_EQ(StatesManager::currentState(), State::Finish);
  EXPECT_FALSE(popup.Active("rate"));
}

INSTANTIATE_TEST_SUITE_P(Stars, RateStars,
                         testing::Values(StarsCase{"One", 1, 0}, StarsCase{"Three", 3, 0}, StarsCase{"Four", 4, 1},
                                         StarsCase{"Five", 5, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RatePopup, TheCloseButtonWaitsFourSecondsThenCancelsToTheFinishScreen) {
  RateOpen popup;
  popup.game.Frames(180);  // 3.4 s since it opened
  popup.game.Tap("rate/panel/close");
  EXPECT_EQ(popup.game.Count("RateCancelled"), 0) << "not yet";
  popup.game.Frames(60);
  popup.game.Tap("rate/panel/close");
  EXPECT_EQ(popup.game.Count("RateCancelled"), 1);
  EXPECT_EQ(popup.storePages, 0);
  popup.game.Frames(20);
  EXPECT_EQ(StatesManager::currentState(), State::Finish);
  EXPECT_EQ(popup.game.Count("RateAccepted"), 0);
}

TEST(RatePopup, AThirdKeyFromTheRateLevelOpensTheChestRoomAfterThePopup) {
  RateOpen popup;
  Managers::KeysManager::AddKeys(3);
  popup.game.Frames(250);
  popup.game.Tap("rate/panel/close");
  ASSERT_EQ(popup.game.Count("RateCancelled"), 1);
  popup.game.Frames(20);
  EXPECT_EQ(StatesManager::currentState(), State::PreFinish);
  EXPECT_EQ(popup.game.Count("ChestsPopupShown"), 1);
  EXPECT_EQ(Managers::KeysManager::GetKeysCount(), 3) << "the keys wait for the room";
}

}  // namespace
}  // namespace Kestro::Application
