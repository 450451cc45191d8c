#pragma once
// Dresses a display runner (the player's runner, the store's runner, the previews) in the chosen
// item of its kind: when enabled it takes the chosen item's look, and it follows every new choice
// of that kind at once, except while the game is in its Finish state (a skin won in the lucky box
// shows on the next enable, not on the runner standing at the finish).
//
// On a jointed runner figure (the changer on its `Figure` object, `hat` set) a skin is the look's
// headwear mesh on `hat` and its body colour on every part below that wears the runner's body
// material ("Runner"); the skin, hair and shoe parts keep theirs. Without `hat` the changer swaps
// the mesh of its own renderer (a pole, or any whole-model look).
//
// With `keepSkinColors` the skin's colours win over a runner colour: they are applied again one
// late step after enabling, after the runner's reset has given the runner its colour.
#include <vector>

#include "engine/render/Fwd.h"
#include "framework/scene/Node.h"
#include "game/core/StoreSettings.h"
#include "game/rewards/store/ItemCell.h"

namespace Kestro::Application::Entities {

class StoreSkinMeshChanger : public Kestro::Entities::Node {
  KESTRO_REFLECTED(StoreSkinMeshChanger)

 public:
  static constexpr const char* bodyMaterialName = "Runner";

  Managers::ItemType itemType = Managers::ItemType::Skin;  // set in the template; None follows no choice
  bool keepSkinColors = false;                             // set in the template
  Engine::Render::MeshRenderer* hat = nullptr;             // set in the template for a jointed figure
  Engine::Render::MeshRenderer* meshFilter = nullptr;      // found when created: the own renderer
  std::vector<Engine::Render::RendererBase*> bodyRenderers;  // found when created (with `hat`)

  void OnStoreItemSelected(Managers::ItemCell* cell);
  // Shows `cell`'s look.
  void Apply(const Managers::ItemCell& cell);
  void ApplyLook(const Settings::ItemRepresentation& look);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void LateUpdate() override;

 private:
  void FindRenderers();
  void ApplyBodyColor();
  void Listen(bool on);
  bool listening_ = false;
  bool colorPending_ = false;
  bool found_ = false;
  Engine::Color bodyColor_{1.0f, 1.0f, 1.0f, 1.0f};
  bool hasBodyColor_ = false;
};

}  // namespace Kestro::Application::Entities

KESTRO_DECLARE_ENUM(Kestro::Application::Managers::ItemType)
