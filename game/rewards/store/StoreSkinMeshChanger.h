#pragma once
// Dresses a display runner (the player's runner, the store's runner) in the chosen item of its
// kind: when enabled it takes the chosen item's mesh, and it follows every new choice of that kind
// at once, except while the game is in its Finish state (a skin won in the lucky box shows on the
// next enable, not on the runner standing at the finish).
//
// Skins carry their colours in their vertices; with `neutralTint` the changer also keeps its
// renderer's base colour white, re-applied one late step after enabling so that a runner colour
// set by the runner's reset does not tint them.
#include "engine/render/Fwd.h"
#include "framework/scene/Node.h"
#include "game/rewards/store/ItemCell.h"

namespace Kestro::Application::Entities {

class StoreSkinMeshChanger : public Kestro::Entities::Node {
  KESTRO_REFLECTED(StoreSkinMeshChanger)

 public:
  Managers::ItemType itemType = Managers::ItemType::Skin;  // set in the template
  bool neutralTint = false;                                // set in the template
  Engine::Render::MeshRenderer* meshFilter = nullptr;      // found when created

  void OnStoreItemSelected(Managers::ItemCell* cell);
  // Shows the mesh of `cell`'s look.
  void Apply(const Managers::ItemCell& cell);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void LateUpdate() override;

 private:
  void Listen(bool on);
  bool listening_ = false;
  bool tintPending_ = false;
};

}  // namespace Kestro::Application::Entities

KESTRO_DECLARE_ENUM(Kestro::Application::Managers::ItemType)
