// The chosen items on the runners: the player's pole and skin follow the choice at once, every
// other pole wears the rivals' pole, the finish leaves display runners alone until they are next
// enabled, and the store's runner drops onto its stage in the chosen looks.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "framework/resources/pools/PoolsManager.h"
#include "framework/resources/storage/StorageManager.h"
#include "game/flow/StatesManager.h"
#include "game/rewards/store/ItemsManager.h"
#include "game/rewards/store/StoreCharacter.h"
#include "game/rewards/store/StoreScene.h"
#include "game/runners/Player.h"
#include "game/runners/PlayerManager.h"
#include "game/runners/pole/Stick.h"
#include "tests/game/GameBoot.h"

namespace Kestro::Application {
namespace {

using Managers::ItemsManager;
using Managers::StatesManager;
using Testing::GameBoot;

std::string PoleMesh(Entities::Stick& stick) { return stick.skin->sharedMesh->name; }

std::string FigureMesh(Engine::Object& figure) { return figure.GetComponent<Engine::Render::MeshRenderer>()->mesh->name; }

void Choose(int index) {
  ItemsManager::UnlockItem(ItemsManager::GetItemCell(index));
  ItemsManager::SetItemSelected(ItemsManager::GetItemCell(index));
}

Engine::Object& PlayerFigure() {
  Entities::Player* player = Managers::PlayerManager::GetCurrentPlayer();
  return player->transform().Find("figure")->object();
}

TEST(ItemLooks, ThePlayersPoleWearsTheChosenPoleAndChangesTheMomentAnotherIsChosen) {
  GameBoot game;
  game.ToMenu();
  Entities::Player* player = Managers::PlayerManager::GetCurrentPlayer();
  ASSERT_NE(player, nullptr);
  auto& stick = Kestro::Managers::PoolsManager::CreateElement<Entities::Stick>();
  stick.BindToCharacter(*player, 1.0f);
  EXPECT_EQ(PoleMesh(stick), "stick.birch");
  Choose(13);
  EXPECT_EQ(PoleMesh(stick), "stick.hazard");
}

TEST(ItemLooks, APoleOfAnyOtherRunnerWearsTheSecondPoleWhateverIsChosen) {
  GameBoot game;
  game.ToMenu();
  auto& stick = Kestro::Managers::PoolsManager::CreateElement<Entities::Stick>();
  stick.UpdateSkin();
  EXPECT_EQ(PoleMesh(stick), "stick.steel");
  Choose(15);
  EXPECT_EQ(PoleMesh(stick), "stick.steel");
  EXPECT_EQ(ItemsManager::GetStickItemFor(false).index, 10);
}

TEST(ItemLooks, ThePlayerWearsTheChosenSkinInItsOwnColours) {
  GameBoot game;
  game.ToMenu();
  Engine::Object& figure = PlayerFigure();
  EXPECT_EQ(FigureMesh(figure), "skin.classic");
  Choose(5);
  EXPECT_EQ(FigureMesh(figure), "skin.gent");
  const glm::vec4 base = figure.GetComponent<Engine::Render::MeshRenderer>()->material()->GetVector("_BaseColor");
  EXPECT_EQ(base, glm::vec4(1.0f)) << "the player's colour does not tint the skin";
}

TEST(ItemLooks, ASkinChosenAtTheFinishShowsOnlyWhenTheRunnerIsNextEnabled) {
  GameBoot game;
  game.ToMenu();
  StatesManager::ChangeState(StatesManager::State::Game);
  StatesManager::ChangeState(StatesManager::State::PreFinish);
  ASSERT_EQ(StatesManager::currentState(), StatesManager::State::Finish);
  Engine::Object& figure = PlayerFigure();
  Choose(3);
  EXPECT_EQ(FigureMesh(figure), "skin.classic");
  figure.SetActive(false);
  figure.SetActive(true);
  EXPECT_EQ(FigureMesh(figure), "skin.bee");
}

TEST(ItemLooks, TheStoresRunnerDropsOntoItsStageInTheChosenLooksAndLeavesWithTheStore) {
  GameBoot game([] { Kestro::Managers::StorageManager::SetInt("values.level", 2); });
  game.ToMenu();
  Engine::Object* stage = game.world().Find("store.scene/stage");
  ASSERT_NE(stage, nullptr);
  EXPECT_FALSE(stage->activeSelf()) << "the stage shows only with the store";
  StatesManager::ChangeState(StatesManager::State::Store);
  EXPECT_TRUE(stage->activeSelf());
  ASSERT_TRUE(game.RunUntil("StoreCharacterLanded", 1, 60));
  auto* scene = game.world().Find("store.scene")->GetComponent<Entities::StoreScene>();
  ASSERT_NE(scene->currentStoreCharacter, nullptr);
  Entities::StoreCharacter& runner = *scene->currentStoreCharacter;
  EXPECT_NEAR(runner.GetPositionY(), 0.0f, 1e-4f) << "on the platform";
  EXPECT_EQ(runner.figure->GetComponent<Engine::Render::MeshRenderer>()->mesh->name, "skin.classic");
  EXPECT_EQ(runner.stick->GetComponent<Engine::Render::MeshRenderer>()->mesh->name, "stick.birch");

  Choose(16);
  ASSERT_TRUE(game.RunUntil("StoreCharacterLanded", 2, 60)) << "a new choice drops the runner in again";
  ASSERT_NE(scene->currentStoreCharacter, nullptr);
  EXPECT_EQ(scene->currentStoreCharacter->stick->GetComponent<Engine::Render::MeshRenderer>()->mesh->name,
            "stick.lava");

  StatesManager::ChangeStateToPrevious();
  EXPECT_EQ(scene->currentStoreCharacter, nullptr);
  EXPECT_FALSE(stage->activeSelf());
}

}  // namespace
}  // namespace Kestro::Application
