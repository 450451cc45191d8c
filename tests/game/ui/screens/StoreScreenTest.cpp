// The store as the player uses it: pages, swipes and arrows, tiles and their states, the random
// pole unlock at 499 and 500 coins and with one pole left, and the ways out.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/resources/storage/StorageManager.h"
#include "game/flow/StatesManager.h"
#include "game/rewards/CounterManager.h"
#include "game/rewards/KeysManager.h"
#include "game/rewards/store/ItemsManager.h"
#include "game/ui/screens/store/Store.h"
#include "game/ui/screens/store/StoreElement.h"
#include "game/ui/screens/store/StorePage.h"
#include "game/ui/screens/store/StorePagePointersPanel.h"
#include "game/ui/widgets/KeyCell.h"
#include "game/ui/widgets/KeysProgressBar.h"
#include "tests/game/GameBoot.h"

namespace Kestro::Application {
namespace {

using ::testing::ElementsAre;
using Entities::StoreElement;
using Kestro::Managers::StorageManager;
using Managers::ItemsManager;
using Managers::StatesManager;
using Testing::GameBoot;
using ItemType = ItemsManager::ItemType;
using TileState = StoreElement::State;

// Item indices run on across both pages: skins take 0 to 8 and poles 9 to 17. Tile k of the poles
// page therefore stands for item 9 + k, so pole 12 is tile 3 and pole 17 is tile 8.
constexpr int firstPole = 9;

// A player past the tutorial (the menu shows its store button) with `coins`, and the poles in
// `ownedPoles` owned besides the first.
GameBoot Player(int coins, std::vector<int> ownedPoles = {}) {
  // A stored state of 2 marks an item as owned. Poles that are not listed get no entry and stay
  // locked, while the first pole is owned and chosen without one. Level 3 is used because the
  // tutorial level keeps the store button off-screen, where it could not be tapped.
  return GameBoot([=] {
    StorageManager::SetInt("values.level", 3);
    StorageManager::SetInt("values.currency", coins);
    for (int pole : ownedPoles) StorageManager::SetInt("item.cell.state." + std::to_string(pole), 2);
  });
}

// Building a view walks the game from boot to the open store, so a test must seed storage through
// its GameBoot first and can check the store straight afterwards. The view keeps only a reference
// to the game, which has to outlive it.
struct StoreView {
  explicit StoreView(GameBoot& g) : game(g) {
    game.ToMenu();
    game.Tap("menu/store");
    game.Frames(30);  // the show transition
  }
  Screens::Store& store() { return *game.Object("store").GetComponent<Screens::Store>(); }
  // Page 0 holds the poles and page 1 the skins. Both lookups use at(), so a wrong page or tile
  // number throws instead of reading past the end.
  StoreElement& Tile(int page, int k) { return *store().storePages.at(page)->storeElements.at(k); }
  std::string Header() { return game.Object("store/header/title").GetComponent<Engine::UI::Text>()->text; }
  bool Shown(const std::string& path) { return game.Object(path).activeInHierarchy(); }
  // Corners 0 and 2 lie diagonally opposite, so their midpoint is the centre of the rectangle. The
  // object's transform must be a RectTransform. Tiles are tapped through this point because they
  // are reached as objects, not by a path.
  glm::vec2 CentreOf(Engine::Object& object) {
    auto* rect = dynamic_cast<Engine::UI::RectTransform*>(&object.transform());
    const auto corners = rect->GetWorldCorners();
    return glm::vec2((corners[0] + corners[2]) * 0.5f);
  }
  void TapTile(int page, int k) { game.Tap(CentreOf(Tile(page, k).object())); }
  // Presses in the middle of the pages, drags by dx in a few moves, releases, lets the pages settle.
  void Drag(float dx) {
    // The drag is cut into four equal moves with a frame after each, so the pages see a moving
    // pointer and not one jump. For dx = -61 the offsets are -15.25, -30.5, -45.75 and -61. The
    // release repeats the last point, which keeps the total distance exactly dx; the swipe cases
    // depend on that at the 60-unit limit.
    const glm::vec2 from(540.0f, 640.0f);
    game.world().input().PointerDown(from);
    game.Frames(1);
    for (int i = 1; i <= 4; ++i) {
      game.world().input().PointerMove(from + glm::vec2(dx * static_cast<float>(i) / 4.0f, 0.0f));
      game.Frames(1);
    }
    game.world().input().PointerUp(from + glm::vec2(dx, 0.0f));
    game.Frames(30);
  }
  int StoreCount(const std::string& event, std::size_t from) { return game.Count(event, from); }
  GameBoot& game;
};

// A new player owns one pole of nine, which is why the unlock panel is up. The poles page is the
// first of two, so there is no left arrow and the first dot is the lit one.
TEST(StoreScreen, OpensOnThePolesPageWithItsHeaderDotsArrowAndUnlockPanel) {
  GameBoot game = Player(0);
  StoreView view(game);
  ASSERT_EQ(StatesManager::currentState(), StatesManager::State::Store);
  EXPECT_TRUE(view.Shown("store"));
  EXPECT_EQ(view.store().currentPageIndex, 0);
  EXPECT_EQ(view.Header(), "STICKS");
  EXPECT_FALSE(view.Shown("store/left"));
  EXPECT_TRUE(view.Shown("store/right"));
  EXPECT_TRUE(view.Shown("store/random")) << "locked poles: the random unlock shows";
  EXPECT_FALSE(view.Shown("store/luckybox"));
  auto* dots = game.Object("store/pointers").GetComponent<Entities::StorePagePointersPanel>();
  ASSERT_EQ(dots->pointers.size(), 2u);
  EXPECT_TRUE(dots->pointers[0]->isActivated);
  EXPECT_FALSE(dots->pointers[1]->isActivated);
  EXPECT_FLOAT_EQ(dots->pointers[1]->GetPositionX() - dots->pointers[0]->GetPositionX(), 80.0f);
}

TEST(StoreScreen, TilesShowTheChosenOwnedAndLockedItemsOfTheirPage) {
  GameBoot game = Player(0, {12});
  StoreView view(game);
  std::vector<TileState> poles;
  for (int k = 0; k < 9; ++k) poles.push_back(view.Tile(0, k).currentState);
  // Pole 12 was seeded as owned, so tile 3 (12 - 9) is Activated. Tile 0 is the first pole, chosen
  // by default, and the other seven poles were never unlocked.
  EXPECT_THAT(poles, ElementsAre(TileState::Selected, TileState::Deactivated, TileState::Deactivated,
                                 TileState::Activated, TileState::Deactivated, TileState::Deactivated,
                                 TileState::Deactivated, TileState::Deactivated, TileState::Deactivated));
  EXPECT_EQ(view.Tile(0, 0).connectedCell->index, firstPole);
  EXPECT_EQ(view.Tile(1, 0).connectedCell->index, 0) << "the second page holds the skins";
  // Positions are measured from the middle of the grid: tile 4, the middle one of nine, sits at x
  // = 0, and tile 0 is 220 units to the left and 220 up.
  EXPECT_EQ(view.Tile(0, 4).GetPositionX(), 0.0f);
  EXPECT_EQ(view.Tile(0, 0).GetPositionX(), -220.0f);
  EXPECT_EQ(view.Tile(0, 0).GetPositionY(), 220.0f);
}

struct Swipe {
  const char* name;
  int fromPage;
  float dx;  // canvas units; negative drags to the left
  int toPage;
};

class StoreSwipes : public ::testing::TestWithParam<Swipe> {};

TEST_P(StoreSwipes, TurnAPageOnlyPastSixtyUnits) {
  const Swipe& s = GetParam();
  GameBoot game = Player(0);
  StoreView view(game);
  // The store opens on the poles, so cases that begin on the skins page get there by the arrow
  // first. The assertion after this confirms the starting page, so a failure there is not mistaken
  // for a swipe failure.
  if (s.fromPage == 1) {
    game.Tap("store/right");
    game.Frames(30);
  }
  ASSERT_EQ(view.store().currentPageIndex, s.fromPage);
  view.Drag(s.dx);
  EXPECT_EQ(view.store().currentPageIndex, s.toPage);
  // The content moves left by 1080 units a page: x is 0 on the poles page and -1080 on the skins
  // page. A swipe that turns no page must also bring the content back to its old place, which the
  // page index alone would not show.
  EXPECT_NEAR(view.store().content->GetPositionX(), -1080.0f * static_cast<float>(s.toPage), 0.5f)
      << "the pages settle on the page";
  EXPECT_EQ(view.Header(), s.toPage == 0 ? "STICKS" : "SKINS");
}

// The limit is exclusive in both directions: a drag of exactly 60 stays and one of 61 turns the
// page. The two SnapsBack cases go well past the limit but point beyond the first or last page,
// where the index must not change.
INSTANTIATE_TEST_SUITE_P(Cases, StoreSwipes,
                         ::testing::Values(Swipe{"LeftPastSixtyTurnsToSkins", 0, -61.0f, 1},
                                           Swipe{"LeftByFarTurnsToSkins", 0, -400.0f, 1},
                                           Swipe{"LeftBySixtyStays", 0, -60.0f, 0},
                                           Swipe{"RightFromTheFirstPageSnapsBack", 0, 200.0f, 0},
                                           Swipe{"RightPastSixtyFromSkinsTurnsBack", 1, 61.0f, 0},
                                           Swipe{"RightBySixtyFromSkinsStays", 1, 60.0f, 1},
                                           Swipe{"LeftFromTheLastPageSnapsBack", 1, -200.0f, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StoreScreen, TheArrowsStepBetweenThePagesAndSwapThePanels) {
  GameBoot game = Player(0);
  StoreView view(game);
  game.Tap("store/right");
  game.Frames(30);
  EXPECT_EQ(view.store().currentPageIndex, 1);
  EXPECT_EQ(view.Header(), "SKINS");
  EXPECT_TRUE(view.Shown("store/left"));
  EXPECT_FALSE(view.Shown("store/right"));
  EXPECT_FALSE(view.Shown("store/random"));
  EXPECT_TRUE(view.Shown("store/luckybox")) << "locked skins: the lucky box hint shows";
  game.Tap("store/left");
  game.Frames(30);
  EXPECT_EQ(view.store().currentPageIndex, 0);
  EXPECT_TRUE(view.Shown("store/random"));
}

TEST(StoreScreen, ALockedTileOnlyShakesAndComesBackToItsPlace) {
  GameBoot game = Player(0);
  StoreView view(game);
  const glm::vec3 rest = view.Tile(0, 1).GetPosition();
  // A mark is a place in the event log, and counts given one cover only what came after it.
  // Without it, events raised while booting and opening the store could be counted as results of
  // the tap.
  const std::size_t mark = game.Mark();
  view.TapTile(0, 1);
  EXPECT_EQ(game.Count("ButtonShaked", mark), 1);
  EXPECT_EQ(game.Count("StoreItemSelected", mark), 0);
  // Five frames fall inside the shake, so the tile must be displaced here. Without this check the
  // test would also pass for a tile that never moved. The 40 frames that follow let the shake
  // finish.
  game.Frames(5);
  EXPECT_NE(view.Tile(0, 1).GetPositionX(), rest.x) << "mid-shake";
  game.Frames(40);
  EXPECT_NEAR(view.Tile(0, 1).GetPositionX(), rest.x, 1e-4f);
  EXPECT_EQ(view.Tile(0, 1).GetPositionY(), rest.y);
  EXPECT_EQ(view.Tile(0, 1).currentState, TileState::Deactivated);
}

// The same tile is tapped twice with different results. The first tap finds it owned, moves the
// choice to pole 12 and leaves the store open; the second finds it already chosen and goes back to
// the menu.
TEST(StoreScreen, TappingAnOwnedTileChoosesItAndTheChosenOneClosesTheStore) {
  GameBoot game = Player(0, {12});
  StoreView view(game);
  std::size_t mark = game.Mark();
  view.TapTile(0, 3);
  EXPECT_EQ(game.Count("StoreItemSelected", mark), 1);
  EXPECT_EQ(ItemsManager::GetSelectedItemOfType(ItemType::Stick).index, 12);
  EXPECT_EQ(view.Tile(0, 3).currentState, TileState::Selected);
  EXPECT_EQ(view.Tile(0, 0).currentState, TileState::Activated) << "the old choice is owned, not chosen";
  ASSERT_EQ(StatesManager::currentState(), StatesManager::State::Store);

  // The mark is taken again so that the checks below cover the second tap alone.
  mark = game.Mark();
  view.TapTile(0, 3);
  EXPECT_EQ(game.Count("StoreSelectedItemClick", mark), 1);
  game.Frames(30);
  EXPECT_EQ(StatesManager::currentState(), StatesManager::State::Menu);
  EXPECT_FALSE(view.Shown("store"));
  // StoreClosed belongs to the return button, as the next test shows. Leaving through the chosen
  // tile raises StoreSelectedItemClick instead, so code listening for one of these events does not
  // hear about the other way out.
  EXPECT_EQ(game.Count("StoreClosed", mark), 0);
  EXPECT_EQ(game.Count("PreReset", mark), 0) << "back from the store keeps the prepared level";
}

TEST(StoreScreen, TheReturnButtonClosesTheStoreBackToTheMenu) {
  GameBoot game = Player(0);
  StoreView view(game);
  const std::size_t mark = game.Mark();
  game.Tap("store/back");
  EXPECT_EQ(game.Count("StoreClosed", mark), 1);
  game.Frames(30);
  EXPECT_EQ(StatesManager::currentState(), StatesManager::State::Menu);
  EXPECT_TRUE(game.Object("menu").activeSelf());
}

TEST(StoreScreen, With499CoinsTheRandomUnlockIsGreyAndATapShakesThePanelAndSpendsNothing) {
  // One coin short of the price of 500, the closest balance that must still be refused.
  GameBoot game = Player(499);
  StoreView view(game);
  EXPECT_FALSE(view.Shown("store/random/button/active"));
  EXPECT_TRUE(view.Shown("store/random/button/inactive"));
  EXPECT_EQ(game.Object("store/random/button/cost").GetComponent<Engine::UI::Text>()->text, "500");
  const std::size_t mark = game.Mark();
  game.Tap("store/random/button");
  EXPECT_EQ(game.Count("ButtonShaked", mark), 1);
  EXPECT_EQ(game.Count("LockControlRequest", mark), 0);
  EXPECT_EQ(Managers::CounterManager::values().currency, 499);
  // The paid unlock takes about 2.9 s, so the test waits 200 frames, over 3.3 s. An unlock wrongly
  // started by this tap would have finished by then and raised the count of owned poles above one.
  game.Frames(200);
  EXPECT_EQ(ItemsManager::GetUnlockedItemsOfType(ItemType::Stick).size(), 1u);
}

TEST(StoreScreen, With500CoinsTheRandomUnlockSpendsAtOnceStepsTenTimesAndSettlesOnOneLockedPole) {
  GameBoot game = Player(500);
  StoreView view(game);
  EXPECT_TRUE(view.Shown("store/random/button/active"));
  const std::size_t mark = game.Mark();
  game.Tap("store/random/button");
  EXPECT_EQ(Managers::CounterManager::values().currency, 0) << "the coins go before the animation";
  EXPECT_EQ(StorageManager::GetInt("values.currency", -1), 0) << "and are saved";
  EXPECT_EQ(game.Count("LockControlRequest", mark), 1);
  EXPECT_EQ(ItemsManager::GetUnlockedItemsOfType(ItemType::Stick).size(), 1u) << "nothing is won yet";

  // About 2.9 s later one of the locked poles is owned and chosen; touches were locked meanwhile.
  ASSERT_TRUE(game.RunUntil("UnlockControlRequest", 1, 240));
  std::vector<double> steps;
  int lastStepFrame = 0, unlockFrame = 0, tapFrame = 0;
  const auto lines = game.Lines();
  // One pass over the log from the mark gathers the frame of the tap, taken from the lock request
  // it raises, then the frame and value of the steps, and the frame of the unlock. Both durations
  // below are differences between these frames.
  for (std::size_t i = mark; i < lines.size(); ++i) {
    if (lines[i].event == "LockControlRequest") tapFrame = lines[i].frame;
    if (lines[i].event == "StoreItemRandomStep") {
      // The first character of the logged arguments is dropped because the number starts after it,
      // and std::stod would throw on text that does not begin with a number.
      steps.push_back(std::stod(lines[i].args.substr(1)));
      lastStepFrame = lines[i].frame;
    }
    if (lines[i].event == "UnlockControlRequest") unlockFrame = lines[i].frame;
  }
  ASSERT_EQ(steps.size(), 10u);
  // The steps carry evenly rising values, 0.1 for the first up to 1.0 for the tenth. The small
  // tolerance covers the rounding of tenths in floating point.
  for (std::size_t i = 0; i < steps.size(); ++i) EXPECT_NEAR(steps[i], 0.1 * static_cast<double>(i + 1), 1e-6);
  // Frame counts are divided by 60 to get seconds. The tolerance of 0.05 s is three frames, so
  // 2.512 s, about 151 frames after the tap, may be off by a few frames but not by a whole step.
  EXPECT_NEAR((lastStepFrame - tapFrame) / 60.0, 2.512, 0.05);
  EXPECT_NEAR((unlockFrame - tapFrame) / 60.0, 2.870, 0.05);
  const auto owned = ItemsManager::GetUnlockedItemsOfType(ItemType::Stick);
  ASSERT_EQ(owned.size(), 2u);
  // Entry 0 is the first pole, owned from the start, so entry 1 is the one just won. The draw is
  // random, so the test compares it with the selection and does not expect a fixed index.
  EXPECT_EQ(ItemsManager::GetSelectedItemOfType(ItemType::Stick).index, owned[1]->index);
  EXPECT_EQ(game.Count("StoreItemUnlocked", mark), 1);
  EXPECT_FALSE(view.Shown("store/random/button/active")) << "the balance is spent";
}

TEST(StoreScreen, WithOnePoleLeftTheUnlockIsImmediateAndThePanelGoes) {
  // Poles 10 to 16 and the first pole make eight owned out of nine, leaving only 17 locked. With a
  // single candidate there is nothing to draw, so the steps and the touch lock are skipped and the
  // results are checked with no further frames. The price is still paid: 700 - 500 = 200.
  GameBoot game = Player(700, {10, 11, 12, 13, 14, 15, 16});
  StoreView view(game);
  ASSERT_EQ(ItemsManager::GetLockedItemsOfType(ItemType::Stick).size(), 1u);
  const std::size_t mark = game.Mark();
  game.Tap("store/random/button");
  EXPECT_FALSE(ItemsManager::GetItemCell(17).IsLocked());
  EXPECT_EQ(ItemsManager::GetSelectedItemOfType(ItemType::Stick).index, 17);
  EXPECT_EQ(Managers::CounterManager::values().currency, 200);
  EXPECT_EQ(game.Count("LockControlRequest", mark), 0);
  EXPECT_EQ(game.Count("StoreItemRandomStep", mark), 0);
  EXPECT_FALSE(view.Shown("store/random")) << "no pole is left to win";
  EXPECT_EQ(view.Tile(0, 8).currentState, TileState::Selected);
}

TEST(StoreScreen, TheSkinsPageShowsTheKeysHeldTowardsTheChestRoomBesideTheLuckyBoxHint) {
  GameBoot game([] {
    StorageManager::SetInt("values.level", 3);
    StorageManager::SetInt(Managers::KeysManager::keysCountKey, 2);
  });
  StoreView view(game);
  EXPECT_FALSE(view.Shown("store/keys")) << "the poles page has its own panel";
  game.Tap("store/right");
  game.Frames(30);
  ASSERT_TRUE(view.Shown("store/keys"));
  EXPECT_TRUE(view.Shown("store/luckybox"));
  // The pointer is kept through the second visit on purpose: the same bar has to refresh its cells
  // when the page is shown again, and not only when it is first set up.
  auto* bar = game.Object("store/keys/bar").GetComponent<Entities::KeysProgressBar>();
  ASSERT_EQ(bar->keyCells.size(), 3u);
  std::vector<bool> lit;
  for (Entities::KeyCell* cell : bar->keyCells) lit.push_back(cell->isEnabled);
  EXPECT_THAT(lit, ElementsAre(true, true, false));

  // Won elsewhere meanwhile (a race's key): the next visit shows it.
  game.Tap("store/back");
  game.Frames(30);
  Managers::KeysManager::AddKeys(1);
  game.Tap("menu/store");
  game.Frames(30);
  game.Tap("store/right");
  game.Frames(30);
  // The list still holds the three cells of the first visit; without clearing it the comparison
  // would see six entries.
  lit.clear();
  for (Entities::KeyCell* cell : bar->keyCells) lit.push_back(cell->isEnabled);
  EXPECT_THAT(lit, ElementsAre(true, true, true));
}

TEST(StoreScreen, WithEverySkinOwnedTheSkinsPageShowsNoHint) {
  GameBoot game([] {
    StorageManager::SetInt("values.level", 3);
    // The loop starts at 1 because skin 0 needs no entry to be owned, just like the first pole.
    // Skins 1 to 8 complete the page, so neither the hint nor the keys have anything left to lead
    // to.
    for (int skin = 1; skin < 9; ++skin) StorageManager::SetInt("item.cell.state." + std::to_string(skin), 2);
  });
  StoreView view(game);
  game.Tap("store/right");
  game.Frames(30);
  EXPECT_FALSE(view.Shown("store/keys"));
  EXPECT_FALSE(view.Shown("store/luckybox"));
}

}  // namespace
}  // namespace Kestro::Application
