#pragma once
// One chest of the chest room: a button that draws its 3D chest (turned, scaled, lid open, lit)
// into its own picture every frame it moves, through the chest rig of the models renderer. A tap
// with a key spends the key and opens it: the lid flies open, the chest pops, and the reward it
// draws from the room's list (in the order chests are opened) shows; coins fly to the counter
// and are credited when they land.
#include <memory>
#include <optional>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/render/Fwd.h"
#include "engine/render/Image.h"
#include "engine/ui/Fwd.h"
#include "framework/scene/ui/Button.h"
#include "game/rewards/ChestRewardsManager.h"

namespace Kestro::Entities {
class Text;
}

namespace Kestro::Application::Entities {

class ChestButton : public Kestro::Entities::Button {
  KESTRO_REFLECTED(ChestButton)

 public:
  using Reward = Managers::ChestRewardsManager::Reward;
  static constexpr const char* chestAnimationName = "chestAnimation";
  static constexpr int textureSize = 400;

  // Set in the template.
  Engine::UI::RawImage* chestImage = nullptr;
  Engine::UI::RawImage* rewardSkinImage = nullptr;
  Kestro::Entities::Node* background = nullptr;
  Kestro::Entities::Node* receivedRewardParent = nullptr;
  Kestro::Entities::Node* receivedRewardCoinParent = nullptr;
  Kestro::Entities::Node* receivedRewardSkinParent = nullptr;
  Kestro::Entities::Text* rewardCoinsAmountText = nullptr;
  Engine::Color holdColor{1, 1, 1, 1};
  Engine::Color defaultColor{1, 1, 1, 1};
  Engine::Color unavaliableColor{1, 1, 1, 1};
  Engine::Color bestRewardColor{1, 1, 1, 1};
  Engine::Color unlockedColor{1, 1, 1, 1};

  std::optional<Reward> currentReward;
  float yChestRotation = 0.0f;
  float xChestRotation = 0.0f;
  float chestCapRotation = 0.0f;
  float chestHighlighting = 0.0f;
  glm::vec3 chestScale{1.0f};
  bool isReceived = false;
  bool isHolding = false;

  void Refresh();
  void AnimateShow(float delay);
  void AnimateShake();
  void AnimatePress();
  void AnimateUnPress();
  void AnimateOpen();
  void SetRewardInfo();
  // The chest's reward, drawn from the room's list the first time it is needed.
  const Reward& GetReward();
  void SetReward(const Reward& reward) { currentReward = reward; }
  bool IsUnlockAvaliable() const;
  bool IsReceived() const { return isReceived; }
  bool IsHolding() const { return isHolding; }
  // Whether its picture was drawn at least once (none without a graphics device).
  bool HasPicture() const { return picture_ != nullptr; }

  void OnPointerDown() override;
  void OnPointerUp() override;
  void OnPointerClick() override;
  void OnApplicationFocus(bool hasFocus) override;
  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  void OnChestTokensCountChanged();
  void Draw();
  // A plain-value tween of this chest's pose, eased, appended to the open sequence.
  Kestro::Entities::Tweener::TweenOf& Animate(float& value, float time, float from, float to);
  std::unique_ptr<Engine::Render::Texture> texture_;
  std::shared_ptr<Engine::Render::Image> picture_;
  glm::vec4 drawnPose_{-1.0f};
  glm::vec4 drawnLook_{-1.0f};
  bool listening_ = false;
};

}  // namespace Kestro::Application::Entities
