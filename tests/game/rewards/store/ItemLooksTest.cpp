// The chosen items on the runners: the player's pole and skin follow the choice at once, every
// other pole wears the rivals' pole, the finish leaves display runners alone until they are next
// enabled, and the store's runner drops onto its stage in the chosen looks.
#include <gtest/gtest.h>

#include <string>

#include "engine/animation/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "framework/resources/pools/PoolsManager.h"
#include "framework/resources/scenes/MaterialsManager.h"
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

// A race pole is a skinned mesh, so its look is read from `skin`. The store's runner carries its
// pole in a plain MeshRenderer, and those tests read it there.
std::string PoleMesh(Entities::Stick& stick) { return stick.skin->sharedMesh->name; }

// A runner figure wears a skin as headwear on Head/Hat and as the shirt colour of its body parts.
std::string HatMesh(Engine::Object& figure) {
  // The figure must have this whole path, with a MeshRenderer on the hat. The mesh name is the
  // item's look, so it tells which skin is worn.
  return figure.transform().Find("Hips/Torso/Head/Hat")->object().GetComponent<Engine::Render::MeshRenderer>()->mesh->name;
}

// The colour a part of the figure is drawn in: its property block's, else its material's.
glm::vec4 PartColor(Engine::Object& figure, const char* part) {
  auto* r = figure.transform().Find(part)->object().GetComponent<Engine::Render::MeshRenderer>();
  // A block without _BaseColor does not count: a part that overrides only other properties is
  // still drawn in its material's colour.
  if (const Engine::Render::MaterialPropertyBlock* block = r->propertyBlock(); block && block->Has("_BaseColor"))
    return block->GetVector("_BaseColor");
  return r->sharedMaterial()->GetVector("_BaseColor");
}

// The index must be that of a skin, whose representation holds the body colour. Comparing with the
// catalogue keeps the tests free of fixed colour values.
glm::vec4 SkinBodyColor(int index) {
  return ItemsManager::GetItemCell(index).data.representation->bodyColor.ToVec4();
}

// A new player owns only items 0 and 9, so the item is unlocked first. UnlockItem is called
// directly, which works with an empty balance, so no coins have to be seeded.
void Choose(int index) {
  ItemsManager::UnlockItem(ItemsManager::GetItemCell(index));
  ItemsManager::SetItemSelected(ItemsManager::GetItemCell(index));
}

// There must be a current player, so a test goes to the menu before it calls this.
Engine::Object& PlayerFigure() {
  Entities::Player* player = Managers::PlayerManager::GetCurrentPlayer();
  return player->transform().Find("Figure")->object();
}

TEST(ItemLooks, ThePlayersPoleWearsTheChosenPoleAndChangesTheMomentAnotherIsChosen) {
  GameBoot game;
  game.ToMenu();
  Entities::Player* player = Managers::PlayerManager::GetCurrentPlayer();
  ASSERT_NE(player, nullptr);
  auto& stick = Kestro::Managers::PoolsManager::CreateElement<Entities::Stick>();
  // Binding is what makes this the player's pole. Until then a pole from the pool belongs to
  // nobody.
  stick.BindToCharacter(*player, 1.0f);
  EXPECT_EQ(PoleMesh(stick), "stick.birch");
  // No frame runs between the choice and the check, so the pole must change within the selection
  // itself and not in a later update.
  Choose(13);
  EXPECT_EQ(PoleMesh(stick), "stick.hazard");
}

TEST(ItemLooks, APoleOfAnyOtherRunnerWearsTheSecondPoleWhateverIsChosen) {
  GameBoot game;
  game.ToMenu();
  auto& stick = Kestro::Managers::PoolsManager::CreateElement<Entities::Stick>();
  // This pole is never bound to a character, so it counts as another runner's. UpdateSkin is
  // called by hand to dress it.
  stick.UpdateSkin();
  EXPECT_EQ(PoleMesh(stick), "stick.steel");
  Choose(15);
  EXPECT_EQ(PoleMesh(stick), "stick.steel");
  // False asks for the pole of a runner that is not the player. Poles start at index 9, so the
  // second one is 10.
  EXPECT_EQ(ItemsManager::GetStickItemFor(false).index, 10);
}

TEST(ItemLooks, ThePlayerWearsTheChosenSkinInItsOwnColours) {
  GameBoot game;
  game.ToMenu();
  game.Frames(2);  // the runner's reset gives it the player's colour; the skin's wins a late step later
  Engine::Object& figure = PlayerFigure();
  EXPECT_EQ(HatMesh(figure), "skin.classic");
  EXPECT_EQ(PartColor(figure, "Hips/Torso"), SkinBodyColor(0)) << "the player's colour does not tint the skin";
  Choose(5);
  EXPECT_EQ(HatMesh(figure), "skin.gent");
  // The shirt colour is spread over six separate renderers, and each is checked so that none keeps
  // the old skin's colour.
  for (const char* part : {"Hips", "Hips/Torso", "Hips/Torso/ArmL", "Hips/Torso/ArmR", "Hips/LegL", "Hips/LegR"})
    EXPECT_EQ(PartColor(figure, part), SkinBodyColor(5)) << part << " wears the skin's body colour";
  // If the two skins shared one body colour, the loop above would pass even without a change.
  EXPECT_NE(SkinBodyColor(5), SkinBodyColor(0));
  // The expected face colour comes from the runner's skin material, so a body colour that spread
  // to the head would show.
  const glm::vec4 face = Kestro::Managers::MaterialsManager::GetMaterialByName("Runner.skin").GetVector("_BaseColor");
  EXPECT_EQ(PartColor(figure, "Hips/Torso/Head"), face) << "the face keeps its own colour";
}

TEST(ItemLooks, ASkinChosenAtTheFinishShowsOnlyWhenTheRunnerIsNextEnabled) {
  GameBoot game;
  game.ToMenu();
  StatesManager::ChangeState(StatesManager::State::Game);
  // PreFinish passes on to Finish within the same call, as the next line checks, so the item below
  // is chosen in the Finish state.
  StatesManager::ChangeState(StatesManager::State::PreFinish);
  ASSERT_EQ(StatesManager::currentState(), StatesManager::State::Finish);
  Engine::Object& figure = PlayerFigure();
  Choose(3);
  // The choice itself is made and saved, but the figure on display must not change its looks in
  // front of the player.
  EXPECT_EQ(HatMesh(figure), "skin.classic");
  EXPECT_EQ(PartColor(figure, "Hips/Torso"), SkinBodyColor(0));
  // Switching the figure off and on again is what makes it read the current choice. No state
  // change or frame is needed.
  figure.SetActive(false);
  figure.SetActive(true);
  EXPECT_EQ(HatMesh(figure), "skin.bee");
  EXPECT_EQ(PartColor(figure, "Hips/Torso"), SkinBodyColor(3));
}

TEST(ItemLooks, TheStoresRunnerDropsOntoItsStageInTheChosenLooksAndLeavesWithTheStore) {
  GameBoot game([] { Kestro::Managers::StorageManager::SetInt("values.level", 2); });
  game.ToMenu();
  Engine::Object* stage = game.world().Find("store.scene/stage");
  ASSERT_NE(stage, nullptr);
  EXPECT_FALSE(stage->activeSelf()) << "the stage shows only with the store";
  StatesManager::ChangeState(StatesManager::State::Store);
  EXPECT_TRUE(stage->activeSelf());
  // The drop takes several frames, so the test waits for the landing before it reads the height
  // and the looks. The limit keeps a runner that never lands from hanging the test.
  ASSERT_TRUE(game.RunUntil("StoreCharacterLanded", 1, 60));
  auto* scene = game.world().Find("store.scene")->GetComponent<Entities::StoreScene>();
  ASSERT_NE(scene->currentStoreCharacter, nullptr);
  Entities::StoreCharacter& runner = *scene->currentStoreCharacter;
  EXPECT_NEAR(runner.GetPositionY(), 0.0f, 1e-4f) << "on the platform";
  EXPECT_EQ(HatMesh(runner.figure->object()), "skin.classic");
  EXPECT_EQ(PartColor(runner.figure->object(), "Hips/Torso"), SkinBodyColor(0));
  EXPECT_EQ(runner.stick->GetComponent<Engine::Render::MeshRenderer>()->mesh->name, "stick.birch");

  Choose(16);
  ASSERT_TRUE(game.RunUntil("StoreCharacterLanded", 2, 60)) << "a new choice drops the runner in again";
  // The runner is read from the scene again, because the new drop may have replaced the one that
  // `runner` refers to.
  ASSERT_NE(scene->currentStoreCharacter, nullptr);
  EXPECT_EQ(scene->currentStoreCharacter->stick->GetComponent<Engine::Render::MeshRenderer>()->mesh->name,
            "stick.lava");

  // Leaving the store clears the scene's pointer as well as hiding the stage, so code that uses
  // currentStoreCharacter must expect null while the store is closed.
  StatesManager::ChangeStateToPrevious();
  EXPECT_EQ(scene->currentStoreCharacter, nullptr);
  EXPECT_FALSE(stage->activeSelf());
}

TEST(ItemLooks, TheStoresRunnerTumblesDownJumpingAndIdlesOnceItHasLanded) {
  GameBoot game([] { Kestro::Managers::StorageManager::SetInt("values.level", 2); });
  game.ToMenu();
  auto* scene = game.world().Find("store.scene")->GetComponent<Entities::StoreScene>();
  StatesManager::ChangeState(StatesManager::State::Store);
  // The runner may appear a few frames after the store opens. The loop stops at the first frame
  // that has one, so the checks below still see it in the air.
  for (int i = 0; i < 3 && !scene->currentStoreCharacter; ++i) game.Frames(1);
  ASSERT_NE(scene->currentStoreCharacter, nullptr);
  Engine::Animation::Animator* animator = scene->currentStoreCharacter->animator;
  ASSERT_NE(animator, nullptr) << "found below the runner";
  // The jump flag, the flying state and the hidden pole belong together: all three hold from the
  // drop until the landing.
  EXPECT_TRUE(animator->GetBool(Entities::StoreCharacter::jumpParameter));
  const Engine::Animation::AnimatorStateInfo falling = animator->GetCurrentAnimatorStateInfo(0);
  EXPECT_EQ(falling.name, Entities::StoreCharacter::flyState);
  EXPECT_GE(falling.normalizedTime, 0.5f) << "the tumble starts half-way through";
  EXPECT_FALSE(scene->currentStoreCharacter->stick->object().activeSelf()) << "the pole comes with the landing";

  ASSERT_TRUE(game.RunUntil("StoreCharacterLanded", 1, 60));
  // The landing clears the flag at once, but the animator still needs time to leave the flying
  // state.
  EXPECT_FALSE(animator->GetBool(Entities::StoreCharacter::jumpParameter));
  // Thirty frames let the change to idle finish before the state's name is read.
  game.Frames(30);
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, Entities::StoreCharacter::idleState);
  EXPECT_TRUE(scene->currentStoreCharacter->stick->object().activeSelf());
}

}  // namespace
}  // namespace Kestro::Application
