#pragma once
// The finish screen's reward widget, with two faces. Skin progress: the locked skin being
// unlocked as a picture in a ring that fills by percent, the race's share added by place, the
// runner in that skin revealed when it reaches 100 %. Lucky-box chest: on its levels a chest
// that wobbles until opened (after a rewarded video), then shows 150 coins, which fly to the
// counter when claimed and are credited only when the coin arrives.
//
// The chest is drawn from shapes on the canvas (body, lid on its hinge, lock); the runner preview
// is the skin drawn on the runner's figure by the store's off-screen item camera.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/render/Fwd.h"
#include "engine/render/Image.h"
#include "engine/ui/Fwd.h"
#include "framework/scene/Node.h"

namespace Kestro::Entities {
class Text;
}

namespace Kestro::Application::Managers {
class ItemCell;
}

namespace Kestro::Application::Entities {

class LuckyBox : public Kestro::Entities::Node {
  KESTRO_REFLECTED(LuckyBox)

 public:
  static constexpr std::int32_t coinRewardAmount = 150;
  static constexpr const char* chestAnimationName = "chestAnimation";
  static constexpr int previewTextureSize = 512;
  static constexpr float hintWidthChest = 394.0f;
  static constexpr float hintWidthReward = 288.0f;

  // Set in the template (the hint and its text may be absent).
  Kestro::Entities::Node* luckyBoxHint = nullptr;
  Kestro::Entities::Text* luckyBoxHintText = nullptr;
  Kestro::Entities::Node* chest = nullptr;
  Kestro::Entities::Node* chestCap = nullptr;
  Kestro::Entities::Node* character = nullptr;  // the revealed runner's picture
  Kestro::Entities::Node* skinParent = nullptr;
  Kestro::Entities::Node* skinOutline = nullptr;
  Kestro::Entities::Node* skinBackground = nullptr;
  Kestro::Entities::Node* skinFill = nullptr;  // a radial filled image: the progress ring
  Kestro::Entities::Node* coinRewardParent = nullptr;
  Kestro::Entities::Node* coinImage = nullptr;
  Kestro::Entities::Text* coinRewardText = nullptr;
  Kestro::Entities::Text* percentsText = nullptr;
  Engine::UI::RawImage* rawImage = nullptr;  // shows the skin's picture in the ring
  Engine::UI::RawImage* characterImage = nullptr;  // the same picture, grown large when revealed

  std::int32_t currentProgress = 0;
  std::int32_t percentsToAdd = 0;
  Managers::ItemCell* skinRewardCell = nullptr;  // none: the coin reward

  // What the finish screen calls when its lucky-box area comes up.
  void ShowContent();
  void ShowChest();
  void ShowSkin();
  void OpenChest();
  void ReceiveReward();
  bool IsSkinReward() const { return skinRewardCell != nullptr; }
  void UpdateCurrentSkinReward();
  void AssignReward();
  void SetCurrentProgress();
  void UpdateProgress();
  void AnimateChestShake();
  // The share of the place (1-based) in the settings; 0 outside them.
  static std::int32_t percentsForPlace(int place);

  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;
  void Subscribe() override;
  void Unsubscribe() override;

 private:
  void OnLuckyBoxProgressUpdated();
  void SetFillAmount(float amount);
  void DrawPreview();
  void FinishProgress(float delay);
  std::unique_ptr<Engine::Render::Texture> previewTexture_;
  std::shared_ptr<Engine::Render::Image> picture_;
  bool subscribed_ = false;
  bool awaitingProgress_ = false;  // ShowSkin has added this race's share and waits for its animation
};

}  // namespace Kestro::Application::Entities
