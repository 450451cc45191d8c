#include "game/rewards/store/StoreSkinMeshChanger.h"

#include <stdexcept>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "framework/resources/scenes/MeshesManager.h"
#include "game/core/Events.h"
#include "game/flow/StatesManager.h"
#include "game/rewards/store/ItemsManager.h"

KESTRO_ENUM(Kestro::Application::Managers::ItemType, "Kestro.Application.Managers.ItemsManager.ItemType",
            {{"None", 0}, {"Skin", 1}, {"Stick", 2}})

namespace Kestro::Application::Entities {

using Managers::ItemsManager;

KESTRO_TYPE(StoreSkinMeshChanger, "Kestro.Application.Entities.StoreSkinMeshChanger", Kestro::Entities::Node)

void StoreSkinMeshChanger::Reflect(Engine::TypeBuilder<StoreSkinMeshChanger>& t) {
  t.field("itemType", &StoreSkinMeshChanger::itemType).field("neutralTint", &StoreSkinMeshChanger::neutralTint);
}

void StoreSkinMeshChanger::Awake() {
  Node::Awake();
  meshFilter = GetComponent<Engine::Render::MeshRenderer>();
}

void StoreSkinMeshChanger::Listen(bool on) {
  if (on == listening_) return;
  listening_ = on;
  if (on) Events::StoreItemSelected() += Subscriber(this, &StoreSkinMeshChanger::OnStoreItemSelected);
  else Events::StoreItemSelected() -= Subscriber(this, &StoreSkinMeshChanger::OnStoreItemSelected);
}

void StoreSkinMeshChanger::OnEnable() {
  Node::OnEnable();
  Listen(true);
  if (itemType != Managers::ItemType::None) Apply(ItemsManager::GetSelectedItemOfType(itemType));
  tintPending_ = neutralTint;
}

void StoreSkinMeshChanger::OnDisable() {
  Listen(false);
  Node::OnDisable();
}

void StoreSkinMeshChanger::OnDestroy() {
  Listen(false);
  Node::OnDestroy();
}

void StoreSkinMeshChanger::LateUpdate() {
  if (!tintPending_) return;
  tintPending_ = false;
  if (meshFilter)
    if (Engine::Render::Material* m = meshFilter->material()) m->SetColor(materialColorValue, Engine::Color{1, 1, 1, 1});
}

void StoreSkinMeshChanger::OnStoreItemSelected(Managers::ItemCell* cell) {
  if (!cell || cell->data.itemType != itemType) return;
  if (Managers::StatesManager::currentState() == Managers::StatesManager::State::Finish) return;
  Apply(*cell);
}

void StoreSkinMeshChanger::Apply(const Managers::ItemCell& cell) {
  const std::string mesh = cell.data.GetMesh();
  if (!meshFilter || mesh.empty()) return;
  try {
    meshFilter->mesh = &Kestro::Managers::MeshesManager::GetMeshesByName(mesh);
  } catch (const std::out_of_range&) {
    // Shipped looks name shipped meshes (the assets test checks); keep the mesh it has.
  }
  if (neutralTint)
    if (Engine::Render::Material* m = meshFilter->material()) m->SetColor(materialColorValue, Engine::Color{1, 1, 1, 1});
}

}  // namespace Kestro::Application::Entities
