// Owned and chosen items as the booted game keeps them: the first start, what can be unlocked at
// which balance, the order of the selection events, and the choice surviving a restart.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "framework/core/Director.h"
#include "engine/render/Mesh.h"
#include "framework/resources/scenes/MeshesManager.h"
#include "framework/resources/storage/StorageManager.h"
#include "game/rewards/CounterManager.h"
#include "game/rewards/store/ItemsManager.h"
#include "tests/game/GameBoot.h"

namespace Kestro::Application {
namespace {

using ::testing::ElementsAre;
using Kestro::Managers::StorageManager;
using Managers::ItemCell;
using Managers::ItemsManager;
using ItemType = ItemsManager::ItemType;
using Testing::GameBoot;

// The shipped catalogue: nine skins (0-8) then nine poles (9-17).
constexpr int firstSkin = 0;
// The skins take 0 to 8, so the first pole is 9. It is also the pole that a damaged stored choice
// falls back to.
constexpr int firstPole = 9;

// The lambda keeps its own copy of the values. The GameBoot is built directly in the caller's
// variable, so the running game is neither copied nor moved.
GameBoot WithStored(std::vector<std::pair<std::string, int>> values) {
  return GameBoot([values] {
    for (const auto& [key, value] : values) StorageManager::SetInt(key, value);
  });
}

// The order is kept, so an ElementsAre check on the result covers the order of the cells as well
// as which ones are there.
std::vector<int> Indexes(const std::vector<ItemCell*>& cells) {
  std::vector<int> out;
  for (const ItemCell* c : cells) out.push_back(c->index);
  return out;
}

// The pages show nine of each kind; every look is a shipped mesh, and every pole is skinned to as
// many bones as the race's pole lays along its curve.
TEST(ItemsManager, TheShippedCatalogueHasNineOfEachKindAndEveryLookIsAShippedMesh) {
  GameBoot game;
  // The items are read only once the start is announced; before that the stored state may not be
  // loaded yet.
  game.RunUntil("ApplicationStarted");
  EXPECT_EQ(ItemsManager::GetItemCellsOfType(ItemType::Skin).size(), 9u);
  EXPECT_EQ(ItemsManager::GetItemCellsOfType(ItemType::Stick).size(), 9u);
  // A mesh has one bind pose for each bone, so this is the bone count that the other poles must
  // match.
  const std::size_t raceBones = Kestro::Managers::MeshesManager::GetMeshesByName("stick").bindPoses.size();
  // With a count of 0 the comparison below would also pass for poles without bones.
  ASSERT_GT(raceBones, 0u);
  for (const ItemCell* cell : ItemsManager::GetItemCells()) {
    SCOPED_TRACE(cell->index);
    // An ASSERT, because the lookup on the next line needs a real mesh name.
    ASSERT_FALSE(cell->data.GetMesh().empty());
    const Engine::Render::Mesh& mesh = Kestro::Managers::MeshesManager::GetMeshesByName(cell->data.GetMesh());
    EXPECT_GT(mesh.vertexCount(), 0u);
    if (cell->data.itemType == ItemType::Stick) {
      EXPECT_EQ(mesh.bindPoses.size(), raceBones);
      EXPECT_EQ(cell->data.unlockType, ItemsManager::UnlockType::Coins) << "poles are won with coins";
    }
  }
}

TEST(ItemsManager, FirstStartOwnsAndChoosesOnlyTheFirstOfEachKindAndSavesNoChoice) {
  GameBoot game;
  game.RunUntil("ApplicationStarted");
  EXPECT_THAT(Indexes(ItemsManager::GetUnlockedItemsOfType(ItemType::Skin)), ElementsAre(firstSkin));
  EXPECT_THAT(Indexes(ItemsManager::GetUnlockedItemsOfType(ItemType::Stick)), ElementsAre(firstPole));
  // One of the nine is owned from the start: 9 - 1 = 8 locked, for skins and poles alike.
  EXPECT_EQ(ItemsManager::GetLockedItemsOfType(ItemType::Skin).size(), 8u);
  EXPECT_EQ(ItemsManager::GetLockedItemsOfType(ItemType::Stick).size(), 8u);
  EXPECT_EQ(ItemsManager::GetSelectedItemOfType(ItemType::Skin).index, firstSkin);
  EXPECT_EQ(ItemsManager::GetSelectedItemOfType(ItemType::Stick).index, firstPole);
  // No item has the index -100, so getting it back means that the key is absent and not that some
  // choice was saved.
  for (ItemType type : {ItemType::Skin, ItemType::Stick})
    EXPECT_EQ(StorageManager::GetInt(ItemsManager::GetSelectionStorageKey(type), -100), -100)
        << "no choice is saved until one is made";
  EXPECT_EQ(StorageManager::GetInt("item.cell.state.9", 0), 2) << "the first pole's ownership is written";
}

TEST(ItemsManager, ChestRewardSkinsCanBeWonWhileLockedWhateverTheBalance) {
  GameBoot game;
  game.RunUntil("ApplicationStarted");
  // Pins the balance at nothing, so the eight skins below cannot have been offered for coins.
  ASSERT_EQ(Managers::CounterManager::values().currency, 0);
  EXPECT_THAT(Indexes(ItemsManager::GetItemsAvaliableToUnlock(ItemType::Skin)), ElementsAre(1, 2, 3, 4, 5, 6, 7, 8));
}

// `polesAvailable` counts the locked poles offered at this balance and not the number that the
// coins would pay for.
struct Balance {
  const char* name;
  int coins;
  std::size_t polesAvailable;
};

class PolesForCoins : public ::testing::TestWithParam<Balance> {};

TEST_P(PolesForCoins, BecomeAvailableAtTheirPrice) {
  // The balance is stored before the boot, so the game loads it like one left by an earlier
  // session.
  GameBoot game = WithStored({{"values.currency", GetParam().coins}});
  game.RunUntil("ApplicationStarted");
  // One price holds for the next pole, whichever it is. Skins have none, since they are won from
  // chests.
  EXPECT_FLOAT_EQ(ItemsManager::GetPriceOfNextItem(ItemType::Stick), 500.0f);
  EXPECT_FLOAT_EQ(ItemsManager::GetPriceOfNextItem(ItemType::Skin), 0.0f);
  // At the price all eight locked poles are offered together. With 2000 coins the list is still 8,
  // although 2000 / 500 would pay for only 4.
  const auto available = ItemsManager::GetItemsAvaliableToUnlock(ItemType::Stick);
  EXPECT_EQ(available.size(), GetParam().polesAvailable);
  for (const ItemCell* cell : available) EXPECT_TRUE(cell->IsLocked()) << "an owned pole is never offered";
}

// 499 and 500 stand on either side of the price and show that a balance equal to it is enough.
INSTANTIATE_TEST_SUITE_P(Cases, PolesForCoins,
                         ::testing::Values(Balance{"None", 0, 0}, Balance{"OneShort", 499, 0},
                                           Balance{"ExactlyThePrice", 500, 8}, Balance{"More", 2000, 8}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ItemsManager, ChoosingRaisesSelectedThenUpdatedWithTheCellAndSavesTheChoice) {
  GameBoot game;
  game.RunUntil("ApplicationStarted");
  ItemCell& pole = ItemsManager::GetItemCell(13);
  // Unlocking raises StoreItemUpdated too, so it comes before the mark. After the mark it would
  // add a second update to the list below.
  ItemsManager::UnlockItem(pole);
  const std::size_t mark = game.Mark();
  ItemsManager::SetItemSelected(pole);
  std::vector<std::string> store;
  const auto lines = game.Lines();
  // Other systems may log events as well, so only the store's are kept, each with its arguments to
  // show which cell was passed.
  for (std::size_t i = mark; i < lines.size(); ++i)
    if (lines[i].event.starts_with("Store")) store.push_back(lines[i].event + lines[i].args);
  EXPECT_THAT(store, ElementsAre("StoreItemSelected[13]", "StoreItemUpdated[13]"));
  EXPECT_EQ(ItemsManager::GetSelectedItemOfType(ItemType::Stick).index, 13);
  EXPECT_EQ(ItemsManager::GetSelectedItemOfType(ItemType::Skin).index, firstSkin) << "the other kind keeps its choice";
  // The choice and the ownership have separate keys: the index goes under the kind's key and the
  // state under the cell's own.
  EXPECT_EQ(StorageManager::GetInt("store.selected.itemStick", -1), 13);
  EXPECT_EQ(StorageManager::GetInt("item.cell.state.13", 0), 2);
}

TEST(ItemsManager, UnlockingRaisesUpdatedThenUnlocked) {
  GameBoot game;
  game.RunUntil("ApplicationStarted");
  // The mark leaves out whatever the start of the game raised, so the list holds only what this
  // one unlocking causes.
  const std::size_t mark = game.Mark();
  ItemsManager::UnlockItem(ItemsManager::GetItemCell(4));
  std::vector<std::string> store;
  for (const auto& name : game.Events(mark))
    if (name.starts_with("Store")) store.push_back(name);
  // The order matters to listeners: those of StoreItemUpdated run before those of
  // StoreItemUnlocked.
  EXPECT_THAT(store, ElementsAre("StoreItemUpdated", "StoreItemUnlocked"));
  EXPECT_FALSE(ItemsManager::GetItemCell(4).IsLocked());
}

// `stored` is the raw number in the preferences, and `chosen` is the index that the game must end
// up with.
struct StoredChoice {
  const char* name;
  int stored;
  int chosen;
};

class StoredPoleChoices : public ::testing::TestWithParam<StoredChoice> {};

TEST_P(StoredPoleChoices, AreReadBackAtStart) {
  // Only the choice is stored, without ownership of the pole, and 13 or 17 is still read back as
  // chosen.
  GameBoot game = WithStored({{"store.selected.itemStick", GetParam().stored}});
  game.RunUntil("ApplicationStarted");
  EXPECT_EQ(ItemsManager::GetSelectedItemOfType(ItemType::Stick).index, GetParam().chosen);
}

// A damaged value (another kind's item, outside the catalogue) falls back to the first pole.
INSTANTIATE_TEST_SUITE_P(Cases, StoredPoleChoices,
                         ::testing::Values(StoredChoice{"AnotherPole", 13, 13}, StoredChoice{"TheLastPole", 17, 17},
                                           StoredChoice{"ASkin", 3, firstPole},
                                           StoredChoice{"PastTheEnd", 18, firstPole},
                                           StoredChoice{"Negative", -1, firstPole}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ItemsManager, TheChosenPoleAndOwnedItemsSurviveARestartOfTheGame) {
  // The process id in the name keeps test processes that run side by side from sharing one file.
  const std::filesystem::path file =
      std::filesystem::temp_directory_path() / ("kestro-items-" + std::to_string(::getpid()) + ".db");
  // A file left by an earlier run with the same id would bring its own choice into the first boot.
  std::filesystem::remove(file);
  // The runtime is local to the lambda, so each call ends with the game torn down. Only the file
  // carries anything from one boot to the next.
  auto boot = [&](const std::function<void()>& act) {
    Runtime runtime;
    Application::BootOptions options = Testing::GameBoot::Options();
    options.preferences = file;
    Application::Boot(runtime, options);
    // At most 200 frames, so a game that does not start makes the checks fail and does not hang
    // the test.
    for (int i = 0; i < 200 && !Director::IsApplicationStartedAndReset(); ++i) runtime.world().Frame();
    act();
  };
  // Nothing here asks for a save: unlocking and choosing must store their results by themselves.
  boot([] {
    ItemCell& pole = ItemsManager::GetItemCell(15);
    ItemsManager::UnlockItem(pole);
    ItemsManager::SetItemSelected(pole);
  });
  boot([] {
    EXPECT_EQ(ItemsManager::GetSelectedItemOfType(ItemType::Stick).index, 15);
    EXPECT_FALSE(ItemsManager::GetItemCell(15).IsLocked());
    // Pole 14 was never unlocked. It shows that the restart restores the one owned pole and does
    // not simply open them all.
    EXPECT_TRUE(ItemsManager::GetItemCell(14).IsLocked());
  });
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace Kestro::Application
