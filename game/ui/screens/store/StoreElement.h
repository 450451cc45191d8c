#pragma once
// One tile of the store: a locked, owned or chosen item with its picture drawn from its 3D model.
// A tap shakes a locked tile, chooses an owned one, and on the chosen one asks the store to close.
// The tile re-checks its state whenever any item changes and whenever it is enabled.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/Fwd.h"
#include "engine/render/Image.h"
#include "engine/ui/Fwd.h"
#include "framework/scene/ui/Button.h"
#include "game/rewards/store/ItemCell.h"

namespace Kestro::Application::Entities {

class StoreElement : public Kestro::Entities::Button {
  KESTRO_REFLECTED(StoreElement)

 public:
  enum class State : std::int32_t { Deactivated = 0, Activated = 1, Selected = 2 };
  static constexpr float randomAnimationTime = 0.2f;
  static constexpr int textureSize = 256;

  // Set in the template.
  Kestro::Entities::Node* deactivatedContainer = nullptr;
  Kestro::Entities::Node* activatedContainer = nullptr;
  Kestro::Entities::Node* selectedContainer = nullptr;
  Kestro::Entities::Node* randomSelect = nullptr;
  std::vector<Engine::UI::RawImage*> avatars;

  State currentState = State::Deactivated;
  Managers::ItemCell* connectedCell = nullptr;
  // The render target the item is drawn into, made with the tile; its picture is what the avatars show.
  std::unique_ptr<Engine::Render::Texture> skinTexture;
  std::shared_ptr<Engine::Render::Image> picture;

  StoreElement();
  ~StoreElement() override;

  void SetCell(Managers::ItemCell& cell);
  // Also where its shaker rests.
  void SetPosition(const glm::vec3& position) override;
  using Button::SetPosition;
  void SetState(State state);
  void UpdateCellState();
  // Draws the item into the target and shows the picture; keeps the old one when nothing could be drawn.
  void UpdateCellTexture();
  bool HasPicture() const { return picture != nullptr; }
  // The highlight of one step of the random unlock.
  void RandomSelect();
  void OnStoreItemUpdated(Managers::ItemCell* cell);

  void OnPointerClick() override;
  void Awake() override;
  void OnEnable() override;
  void Subscribe() override;
  void Unsubscribe() override;

 private:
  bool subscribed_ = false;
};

}  // namespace Kestro::Application::Entities
