// The chest room: it opens after a race with three keys, hands out the room's list in the order
// chests are opened whatever chest is tapped, credits coins when their coin lands, then offers
// more keys by video (a failed video changes nothing) or a way out to the finish screen.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "framework/resources/storage/StorageManager.h"
#include "framework/scene/ui/Button.h"
#include "game/core/Events.h"
#include "game/flow/StatesManager.h"
#include "game/flow/TimeManager.h"
#include "game/rewards/ChestRewardsManager.h"
#include "game/rewards/CounterManager.h"
#include "game/rewards/KeysManager.h"
#include "game/ui/popups/Chests.h"
#include "game/ui/widgets/ChestButton.h"
#include "tests/game/GameBoot.h"
#include "tests/game/generation/TrackFixture.h"

namespace Kestro::Application::Popups {
namespace {

using Kestro::Managers::StorageManager;
using Managers::ChestRewardsManager;
using Managers::CounterManager;
using Managers::KeysManager;
using Managers::StatesManager;
using Testing::GameBoot;

// A race has just ended with three keys; the room has shown and its chests are open to taps.
struct ChestRoom {
  // `showFrames`: how long the room has been showing when the test starts (default: all shown).
  explicit ChestRoom(int showFrames = 4 * 60) {
    game.ToMenu();
    KeysManager::AddKeys(3);
    StatesManager::ChangeState(StatesManager::State::Game);
    StatesManager::ChangeState(StatesManager::State::PreFinish);
    // The runner stands still behind the room, so no coin of the track is picked up meanwhile.
    Managers::TimeManager::ChangeGameSpeed(0.0f, 0.0f);
    chests = game.world().Find("canvas/chests")->GetComponent<Chests>();
    list = ChestRewardsManager::currentScenario();
    game.Frames(showFrames);  // the show: the keys, then the chests one by one
  }
  // A real tap, down and up, on the centre of chest `i`'s tile.
  void Tap(int i) { game.Tap("chests/panel/grid/chest " + std::to_string(i)); }
  // Taps chest `i` and lets its coin land.
  void Open(int i) {
    chests->chestButtons[static_cast<std::size_t>(i)]->OnPointerClick();
    game.Frames(70);
  }
  GameBoot game;
  Chests* chests = nullptr;
  std::deque<ChestRewardsManager::Reward> list;
};

TEST(ChestRoom, OpensAfterARaceWithThreeKeysAndStaysInPreFinish) {
  ChestRoom room;
  EXPECT_EQ(StatesManager::currentState(), StatesManager::State::PreFinish);
  EXPECT_TRUE(room.chests->IsShown());
  EXPECT_EQ(room.chests->chestButtons.size(), 9u);
  EXPECT_EQ(room.list.size(), 9u);
  EXPECT_EQ(room.chests->currentState, Chests::State::Rewarding);
  for (auto* chest : room.chests->chestButtons) EXPECT_TRUE(chest->IsInteractable()) << "unlocked after the show";
}

TEST(ChestRoom, ChestsOpenedInAnyOrderGiveTheListInOrderAndCreditItWhenTheCoinLands) {
  ChestRoom room;
  int expected = CounterManager::values().currency;
  const std::vector<int> taps = {8, 0, 4};
  for (std::size_t n = 0; n < taps.size(); ++n) {
    auto* chest = room.chests->chestButtons[static_cast<std::size_t>(taps[n])];
    const std::size_t mark = room.game.Mark();
    chest->OnPointerClick();
    EXPECT_EQ(chest->GetReward().amount, room.list[n].amount) << "tap " << n;
    EXPECT_EQ(CounterManager::values().currency, expected) << "not before the coin lands";
    ASSERT_TRUE(room.game.RunUntil("CoinToCounterFinish", static_cast<int>(n) + 1, 90));
    room.game.Frames(1);  // the landing credits right after the coin's finish
    expected += room.list[n].amount;
    EXPECT_EQ(CounterManager::values().currency, expected);
    EXPECT_EQ(StorageManager::GetInt("values.currency", -1), expected) << "saved at once";
    EXPECT_EQ(room.game.Count("ChestOpened", mark), 1);
    room.game.Frames(20);
  }
  EXPECT_EQ(KeysManager::GetKeysCount(), 0);
  EXPECT_EQ(StorageManager::GetInt("tokensCount", -1), 0) << "every key spent is saved";
}

// The key spent and the coins it won are written before the same save, while the coin is still
// flying; a game stopped then credits them at its next start.
TEST(ChestRoom, CoinsWonAreSavedWithTheKeyThatWonThemAndCreditedAfterAStop) {
  const auto preferences = Testing::TempPreferences("chest-coins");
  int won = 0, before = 0;
  {
    Testing::TrackGame game(preferences);
    KeysManager::AddKeys(3);
    StatesManager::ChangeState(StatesManager::State::Game);
    StatesManager::ChangeState(StatesManager::State::PreFinish);
    Managers::TimeManager::ChangeGameSpeed(0.0f, 0.0f);
    game.Frames(4 * 60);
    auto* chests = game.world().Find("canvas/chests")->GetComponent<Chests>();
    before = CounterManager::values().currency;
    Entities::ChestButton& chest = *chests->chestButtons[4];
    chest.OnPointerClick();
    won = chest.GetReward().amount;
    ASSERT_GT(won, 0);
    // What the save at the key's spend holds, before the coin lands.
    EXPECT_EQ(StorageManager::GetInt(KeysManager::keysCountKey, -1), 2);
    EXPECT_EQ(StorageManager::GetInt(CounterManager::currencyOnTheWayKey, -1), won);
    EXPECT_EQ(StorageManager::GetInt(CounterManager::currencyKey, 0), before) << "not credited yet";
  }  // stopped with the coin in the air
  Testing::TrackGame next(preferences);
  EXPECT_EQ(CounterManager::values().currency, before + won) << "credited at the next start";
  EXPECT_EQ(StorageManager::GetInt(CounterManager::currencyOnTheWayKey, -1), 0);
  std::filesystem::remove(preferences);
}

TEST(ChestRoom, WithoutKeysItOffersMoreByVideoAndAFailedVideoChangesNothing) {
  ChestRoom room;
  for (int i : {0, 1, 2}) room.Open(i);
  EXPECT_EQ(room.chests->currentState, Chests::State::GetMore);
  EXPECT_TRUE(room.chests->getMoreButton->object().activeSelf());
  EXPECT_FALSE(room.chests->noThanksButton->IsInteractable()) << "no thanks waits 3 s";
  const std::size_t mark = room.game.Mark();
  room.chests->chestButtons[5]->OnPointerClick();
  EXPECT_EQ(room.game.Count("ChestClickWhenZeroKeys", mark), 1);
  room.chests->ProcessAdResult(false);
  EXPECT_EQ(KeysManager::GetKeysCount(), 0);
  EXPECT_EQ(room.chests->currentState, Chests::State::GetMore);
  room.game.Frames(200);
  EXPECT_TRUE(room.chests->noThanksButton->IsInteractable());
  room.chests->OnGetMoreButtonClicked();  // the desktop's video succeeds at once
  EXPECT_EQ(KeysManager::GetKeysCount(), 3);
  EXPECT_EQ(room.chests->currentState, Chests::State::Rewarding);
}

TEST(ChestRoom, TapsBeforeTheChestsAreShownOpenNothing) {
  ChestRoom room(0);
  // Until the last chest has begun to come up and popped to full size (0.3 s), no tap opens one.
  int popped = -1;
  for (int frame = 0; frame < 4 * 60 && (popped < 0 || frame < popped + 18); frame += 2) {
    room.Tap(4);  // two frames: down, then up
    ASSERT_EQ(room.game.Count("ChestOpened"), 0) << "frame " << frame << " of the show";
    ASSERT_EQ(KeysManager::GetKeysCount(), 3);
    if (popped < 0 && room.game.Count("ChestShowStarted") == 9) popped = frame;
  }
  ASSERT_GE(popped, 0) << "every chest comes up";
  room.game.Frames(30);
  room.Tap(4);
  EXPECT_EQ(room.game.Count("ChestOpened"), 1);
  EXPECT_EQ(KeysManager::GetKeysCount(), 2);
}

TEST(ChestRoom, ATapOnAClosedChestWithoutKeysLeavesItsTileGreyedOut) {
  ChestRoom room;
  for (int i : {0, 1, 2}) {
    room.Tap(i);
    room.game.Frames(70);
  }
  ASSERT_EQ(KeysManager::GetKeysCount(), 0);
  Entities::ChestButton& closed = *room.chests->chestButtons[5];
  room.game.Frames(30);
  ASSERT_EQ(closed.background->GetColor(), closed.unavaliableColor);
  room.Tap(5);
  room.game.Frames(30);
  EXPECT_EQ(room.game.Count("ChestClickWhenZeroKeys"), 1);
  EXPECT_EQ(closed.background->GetColor(), closed.unavaliableColor);
}

// A player who left holding three keys comes back with two, as the count is kept, but the third
// is not lost: it waits, stored, for the end of the next race, where the room opens.
TEST(ChestRoom, AKeyHeldWhenThePlayerLeftOpensTheRoomAtTheNextRacesEnd) {
  GameBoot game([] { StorageManager::SetInt(KeysManager::keysCountKey, 3); });
  game.ToMenu();
  EXPECT_EQ(KeysManager::GetKeysCount(), 2);
  EXPECT_FALSE(KeysManager::IsKeyAvailable()) << "no key on the track while three are earned";
  CounterManager::Save();
  KeysManager::Save();
  EXPECT_EQ(StorageManager::GetInt(KeysManager::keysCountKey, -1), 3) << "the waiting key stays stored";
  StatesManager::ChangeState(StatesManager::State::Game);
  StatesManager::ChangeState(StatesManager::State::PreFinish);
  game.Frames(10);
  EXPECT_EQ(StatesManager::currentState(), StatesManager::State::PreFinish);
  EXPECT_TRUE(game.world().Find("canvas/chests")->GetComponent<Chests>()->IsShown());
  EXPECT_EQ(KeysManager::GetKeysCount(), 3);
}

TEST(ChestRoom, AllNineOpenShowContinueAndLeavingGoesOnToTheFinish) {
  ChestRoom room;
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 3; ++i) room.Open(round * 3 + i);
    if (round < 2) room.chests->OnGetMoreButtonClicked();
  }
  EXPECT_EQ(room.chests->currentState, Chests::State::Continue);
  EXPECT_TRUE(room.chests->continueButton->object().activeSelf());
  EXPECT_FALSE(room.chests->getMoreButton->IsInteractable() && room.chests->getMoreButton->GetScaleX() > 0.5f);
  const std::size_t mark = room.game.Mark();
  room.chests->OnContinueButtonClicked();
  ASSERT_TRUE(room.game.RunUntil("ChestsPopupHidden", 1, 60));
  EXPECT_EQ(StatesManager::currentState(), StatesManager::State::Finish);
  EXPECT_EQ(room.game.Count("FinishState", mark), 1);
}

TEST(ChestRoom, ReturningWithThreeNewKeysRebuildsTheRoom) {
  ChestRoom room;
  room.Open(0);
  room.chests->OnNoThanksButtonClicked();
  ASSERT_TRUE(room.game.RunUntil("ChestsPopupHidden", 1, 60));
  EXPECT_EQ(StatesManager::currentState(), StatesManager::State::Finish);
  StatesManager::ChangeState(StatesManager::State::Menu);
  room.game.Frames(40);
  KeysManager::AddKeys(3);
  StatesManager::ChangeState(StatesManager::State::Game);
  StatesManager::ChangeState(StatesManager::State::PreFinish);
  EXPECT_EQ(ChestRewardsManager::currentScenario().size(), 9u) << "a fresh list of nine";
  room.game.Frames(4 * 60);
  for (auto* chest : room.chests->chestButtons) EXPECT_FALSE(chest->IsReceived());
}

}  // namespace
}  // namespace Kestro::Application::Popups
