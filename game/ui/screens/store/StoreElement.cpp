/*
 * Shows one item cell as a tile in one of three states and turns taps into actions. SetCell only
 * stores the cell; UpdateCellState and UpdateCellTexture must follow to show it, and both leave
 * early without one. State is derived from the cell's lock and the selection of its item type, and
 * is worked out again on enabling and on every StoreItemUpdated. The picture is rendered to the
 * tile's own target, read back and shared by all its avatars.
 */
#include "game/ui/screens/store/StoreElement.h"

#include "engine/render/Texture.h"
#include "framework/resources/pools/IPoolable.h"
#include "engine/ui/RawImage.h"
#include "game/core/Events.h"
#include "game/rewards/store/ItemsManager.h"
#include "game/rewards/store/ModelsRendererManager.h"
#include "game/ui/widgets/UiShaker.h"

namespace Kestro::Application::Entities {

using Managers::ItemCell;
using Managers::ItemsManager;

KESTRO_TYPE(StoreElement, "Kestro.Application.Entities.StoreElement", Kestro::Entities::Button)

void StoreElement::Reflect(Engine::TypeBuilder<StoreElement>& t) {
  t.tag(Kestro::Managers::IPoolable::tag)
      .field("deactivatedContainer", &StoreElement::deactivatedContainer)
      .field("activatedContainer", &StoreElement::activatedContainer)
      .field("selectedContainer", &StoreElement::selectedContainer)
      .field("randomSelect", &StoreElement::randomSelect)
      .field("avatars", &StoreElement::avatars);
}

StoreElement::StoreElement() = default;
// Defined here, where Texture.h is included, because destroying the unique_ptr needs the complete
// Texture type.
StoreElement::~StoreElement() = default;

void StoreElement::Awake() {
  Button::Awake();
  // The target is made only once, so a repeated Awake keeps the existing one.
  if (!skinTexture) skinTexture = Engine::Render::Texture::RenderTarget(textureSize, textureSize, 24, "store.element");
  // No picture yet: the avatars stay hidden rather than show a blank square.
  for (Engine::UI::RawImage* avatar : avatars)
    if (avatar) avatar->SetEnabled(false);
}

void StoreElement::OnEnable() {
  Button::OnEnable();
  // A tile can be enabled before SetCell has been called, and then has no state to show.
  if (connectedCell) UpdateCellState();
}

void StoreElement::Subscribe() {
  Button::Subscribe();
  if (subscribed_) return;
  subscribed_ = true;
  Events::StoreItemUpdated() += Subscriber(this, &StoreElement::OnStoreItemUpdated);
}

void StoreElement::Unsubscribe() {
  Button::Unsubscribe();
  if (!subscribed_) return;
  subscribed_ = false;
  Events::StoreItemUpdated() -= Subscriber(this, &StoreElement::OnStoreItemUpdated);
}

void StoreElement::SetCell(ItemCell& cell) { connectedCell = &cell; }

void StoreElement::SetPosition(const glm::vec3& position) {
  // The node moves first, and then its shaker takes the new place as its rest position; otherwise
  // a later shake would start from the old one.
  Button::SetPosition(position);
  if (auto* shaker = GetComponent<UiShaker>()) shaker->UpdateStartPosition();
}

void StoreElement::SetState(State state) {
  currentState = state;
  // All containers are switched off before one is switched on, so two states are never visible
  // together. A missing container leaves the tile without that look.
  for (Kestro::Entities::Node* container : {deactivatedContainer, activatedContainer, selectedContainer})
    if (container) container->Deactivate();
  Kestro::Entities::Node* shown = state == State::Deactivated ? deactivatedContainer
                                  : state == State::Activated ? activatedContainer
                                                              : selectedContainer;
  if (shown) shown->Activate();
}

void StoreElement::UpdateCellState() {
  // Clears the highlight left by the random unlock, even when there is no cell.
  if (randomSelect) randomSelect->SetFade(0.0f);
  if (!connectedCell) return;
  if (connectedCell->IsLocked()) {
    SetState(State::Deactivated);
    return;
  }
  // Selection is kept per item type, so the index is compared only with the selected index of this
  // cell's own type.
  const bool chosen = ItemsManager::GetSelectionIndexOfType(connectedCell->data.itemType) == connectedCell->index;
  SetState(chosen ? State::Selected : State::Activated);
}

void StoreElement::UpdateCellTexture() {
  if (!connectedCell || !skinTexture) return;
  if (!Managers::ModelsRendererManager::RenderItemToTexture(*skinTexture, connectedCell->data)) return;
  Engine::Render::Image image = Managers::ModelsRendererManager::ReadPicture(*skinTexture);
  if (image.empty()) return;
  // Every new picture gets a version one above the last, starting at 1, so a redrawn image can be
  // told from the one before. It goes into a new object, and the old one lives on until its last
  // holder lets go.
  image.version = picture ? picture->version + 1 : 1;
  picture = std::make_shared<Engine::Render::Image>(std::move(image));
  for (Engine::UI::RawImage* avatar : avatars) {
    if (!avatar) continue;
    avatar->texture = picture;
    avatar->SetEnabled(true);
  }
}

// Ignores which cell changed: selecting one item also takes the selection from another, so each
// tile checks itself.
void StoreElement::OnStoreItemUpdated(ItemCell*) { UpdateCellState(); }

void StoreElement::OnPointerClick() {
  Button::OnPointerClick();
  switch (currentState) {
    case State::Deactivated:
      if (auto* shaker = GetComponent<UiShaker>()) shaker->Shake();
      break;
    case State::Activated:
      // Only the selection is changed here; the tile's look follows when UpdateCellState next
      // runs.
      if (connectedCell) ItemsManager::SetItemSelected(*connectedCell);
      break;
    case State::Selected: Events::StoreSelectedItemClick().Call(); break;
  }
}

void StoreElement::RandomSelect() {
  if (!randomSelect) return;
  // Flashes can overlap: steps 1 and 2 of the random unlock are about 0.16 s apart, while this
  // animation takes 0.2 s. Old tweens are stopped so that a tile picked twice starts cleanly from
  // full size and alpha.
  randomSelect->StopTweens(true, false);
  randomSelect->SetFade(1.0f);
  randomSelect->SetScale(1.2f);
  randomSelect->Sequence({randomSelect->Scale(randomAnimationTime, 1.0f)});
  // A separate sequence, so the fade runs alongside the shrink and not after it.
  randomSelect->Sequence({randomSelect->Fade(randomAnimationTime, 0.0f)});
}

}  // namespace Kestro::Application::Entities
