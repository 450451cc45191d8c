#pragma once
// The store's 3D stage: a platform and the store's runner, which drops onto it whenever the store
// opens and again whenever a new item is chosen. The stage shows only in the Store state.
#include "game/core/entities/Entity.h"
#include "game/rewards/store/ItemCell.h"

namespace Kestro::Application::Entities {

class StoreCharacter;

class StoreScene : public Element {
  KESTRO_REFLECTED(StoreScene)

 public:
  // Set in the template.
  Kestro::Entities::Node* spawnPoint = nullptr;
  Kestro::Entities::Node* landPoint = nullptr;
  Kestro::Entities::Node* stage = nullptr;  // the platform and everything shown with the store

  StoreCharacter* currentStoreCharacter = nullptr;

  void CreateCharacter();

  void Subscribe() override;
  void Unsubscribe() override;

 private:
  void OnStoreState();
  void OnMenuState();
  void OnStoreItemSelected(Managers::ItemCell* cell);
  void DisposeCharacter();
  bool subscribed_ = false;
};

}  // namespace Kestro::Application::Entities
