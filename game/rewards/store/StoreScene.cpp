/*
 * Shows and hides the store's 3D stage and keeps at most one runner on it. StoreState activates
 * the stage and schedules a runner, MenuState removes both, and StoreItemSelected replaces the
 * runner while the stage is active. Each new runner comes from the pool, is placed at the spawn
 * point and then starts its fall, so every selection replays the drop.
 */
#include "game/rewards/store/StoreScene.h"

#include "framework/resources/pools/PoolsManager.h"
#include "game/core/Events.h"
#include "game/rewards/store/StoreCharacter.h"

namespace Kestro::Application::Entities {

KESTRO_TYPE(StoreScene, "Kestro.Application.Entities.StoreScene", Element)

void StoreScene::Reflect(Engine::TypeBuilder<StoreScene>& t) {
  t.field("spawnPoint", &StoreScene::spawnPoint)
      .field("landPoint", &StoreScene::landPoint)
      .field("stage", &StoreScene::stage);
}

void StoreScene::Subscribe() {
  Element::Subscribe();
  // Keeps a repeated call from adding the handlers twice, which would create the runner twice per
  // event. The base class is still called each time.
  if (subscribed_) return;
  subscribed_ = true;
  Events::StoreState() += Subscriber(this, &StoreScene::OnStoreState);
  Events::MenuState() += Subscriber(this, &StoreScene::OnMenuState);
  Events::StoreItemSelected() += Subscriber(this, &StoreScene::OnStoreItemSelected);
  // The stage stays hidden until the first StoreState.
  if (stage) stage->Deactivate();
}

void StoreScene::Unsubscribe() {
  Element::Unsubscribe();
  if (!subscribed_) return;
  subscribed_ = false;
  // Removal names the same object and method pairs as Subscribe, so the two lists have to be
  // changed together.
  Events::StoreState() -= Subscriber(this, &StoreScene::OnStoreState);
  Events::MenuState() -= Subscriber(this, &StoreScene::OnMenuState);
  Events::StoreItemSelected() -= Subscriber(this, &StoreScene::OnStoreItemSelected);
}

void StoreScene::OnStoreState() {
  if (stage) stage->Activate();
  // On the tweening library's next update, as the screen's own show starts.
  Sequence({Delay(0.0f), Finish([this] { CreateCharacter(); })});
}

void StoreScene::OnMenuState() {
  DisposeCharacter();
  if (stage) stage->Deactivate();
}

void StoreScene::OnStoreItemSelected(Managers::ItemCell*) {
  // A selection made while the stage is hidden needs no runner: the next StoreState creates one,
  // and it picks up the current pole when it lands.
  if (stage && stage->object().activeSelf()) CreateCharacter();
}

void StoreScene::DisposeCharacter() {
  if (!currentStoreCharacter) return;
  currentStoreCharacter->Dispose();
  // Clearing the pointer makes a second call do nothing, so the runner isn't disposed twice.
  currentStoreCharacter = nullptr;
}

void StoreScene::CreateCharacter() {
  // The old runner goes first, since the pointer that tracks it is overwritten below.
  DisposeCharacter();
  auto& character = Kestro::Managers::PoolsManager::CreateElement<StoreCharacter>();
  character.SetParent(this, false);
  // Without template points the runner falls straight down from height 3 to the origin. The
  // position has to be set before the fall starts, as the tween begins there.
  character.SetPosition(spawnPoint ? spawnPoint->GetPosition() : glm::vec3(0.0f, 3.0f, 0.0f));
  currentStoreCharacter = &character;
  character.StartFallAnimation(landPoint ? landPoint->GetPosition() : glm::vec3(0.0f));
}

}  // namespace Kestro::Application::Entities
