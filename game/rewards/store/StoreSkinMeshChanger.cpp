/*
 * Copies a chosen store item's look onto a runner or a pole. Enabling the node and a
 * StoreItemSelected event that passes the checks both go through Apply to ApplyLook, which swaps
 * the mesh and, with a hat, remembers and paints the body colour. The remembered colour lets
 * LateUpdate paint again without asking for the item. The listening flag pairs each subscription
 * with one removal across enable, disable and destroy.
 */
#include "game/rewards/store/StoreSkinMeshChanger.h"

#include <stdexcept>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TrailRenderer.h"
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
  t.field("itemType", &StoreSkinMeshChanger::itemType)
      .field("keepSkinColors", &StoreSkinMeshChanger::keepSkinColors)
      .field("hat", &StoreSkinMeshChanger::hat);
}

void StoreSkinMeshChanger::Awake() {
  Node::Awake();
  FindRenderers();
}

// Runs once, from Awake or from the first look applied, whichever comes first. Leaving the hat out
// keeps the body colour off it, and trails are skipped whatever their material.
void StoreSkinMeshChanger::FindRenderers() {
  if (found_) return;
  found_ = true;
  meshFilter = GetComponent<Engine::Render::MeshRenderer>();
  if (!hat) return;
  for (auto* r : object().GetComponentsInChildren<Engine::Render::RendererBase>(true)) {
    if (r == hat || dynamic_cast<Engine::Render::TrailRenderer*>(r)) continue;
    if (const Engine::Render::Material* m = r->sharedMaterial(); m && m->name == bodyMaterialName)
      bodyRenderers.push_back(r);
  }
}

void StoreSkinMeshChanger::Listen(bool on) {
  // OnDestroy may follow OnDisable, so a repeated call with the same value must change nothing.
  if (on == listening_) return;
  listening_ = on;
  if (on) Events::StoreItemSelected() += Subscriber(this, &StoreSkinMeshChanger::OnStoreItemSelected);
  else Events::StoreItemSelected() -= Subscriber(this, &StoreSkinMeshChanger::OnStoreItemSelected);
}

void StoreSkinMeshChanger::OnEnable() {
  Node::OnEnable();
  // A node of kind None stays unsubscribed and leaves colorPending_ unset, so LateUpdate does
  // nothing for it.
  if (itemType == Managers::ItemType::None) return;
  Listen(true);
  Apply(ItemsManager::GetSelectedItemOfType(itemType));
  colorPending_ = keepSkinColors;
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
  if (!colorPending_) return;
  colorPending_ = false;
  ApplyBodyColor();
}

void StoreSkinMeshChanger::OnStoreItemSelected(Managers::ItemCell* cell) {
  if (!cell || cell->data.itemType != itemType) return;
  if (Managers::StatesManager::currentState() == Managers::StatesManager::State::Finish) return;
  Apply(*cell);
}

void StoreSkinMeshChanger::Apply(const Managers::ItemCell& cell) {
  if (cell.data.representation) ApplyLook(*cell.data.representation);
}

void StoreSkinMeshChanger::ApplyLook(const Settings::ItemRepresentation& look) {
  FindRenderers();
  Engine::Render::MeshRenderer* target = hat ? hat : meshFilter;
  // An empty or unknown mesh name leaves the mesh alone, but the colour below is still taken over.
  if (target && !look.mesh.empty()) {
    try {
      target->mesh = &Kestro::Managers::MeshesManager::GetMeshesByName(look.mesh);
    } catch (const std::out_of_range&) {
      // Shipped looks name shipped meshes (the assets test checks); keep the mesh it has.
    }
  }
  if (!hat) return;
  bodyColor_ = look.bodyColor;
  hasBodyColor_ = true;
  ApplyBodyColor();
}

void StoreSkinMeshChanger::ApplyBodyColor() {
  // An item without a representation leaves no colour to paint; without this check the white
  // default could go on the body parts.
  if (!hasBodyColor_) return;
  Engine::Render::MaterialPropertyBlock block;
  block.SetColor(materialColorValue, bodyColor_);
  for (Engine::Render::RendererBase* r : bodyRenderers) r->SetPropertyBlock(block);
}

}  // namespace Kestro::Application::Entities
