/*
 * Runs a reward chest that is drawn as a 3D model into a picture and opened with a key. The
 * animations never touch the picture: they change the rotation, cap, highlight and scale values,
 * and Update has Draw make a new picture when these differ from the last one drawn. A press
 * squeezes the chest and a release lets it go, while the click takes the key, fixes the reward and
 * plays the opening. Refresh puts the chest back to closed and forgets its reward, so the next
 * opening draws another.
 */
#include "game/ui/widgets/ChestButton.h"

#include "engine/render/Texture.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "framework/scene/ui/Text.h"
#include "game/core/Events.h"
#include "game/rewards/CounterManager.h"
#include "game/rewards/KeysManager.h"
#include "game/rewards/store/ItemCell.h"
#include "game/rewards/store/ModelsRendererManager.h"

namespace Kestro::Application::Entities {

using Engine::Tweening::Ease;
using Managers::KeysManager;

KESTRO_TYPE(ChestButton, "Kestro.Application.Entities.ChestButton", Kestro::Entities::Button)

void ChestButton::Reflect(Engine::TypeBuilder<ChestButton>& t) {
  // These strings are the keys the template's values are found by, so the spelling of
  // unavaliableColor has to match there too.
  t.field("chestImage", &ChestButton::chestImage)
      .field("rewardSkinImage", &ChestButton::rewardSkinImage)
      .field("background", &ChestButton::background)
      .field("receivedRewardParent", &ChestButton::receivedRewardParent)
      .field("receivedRewardCoinParent", &ChestButton::receivedRewardCoinParent)
      .field("receivedRewardSkinParent", &ChestButton::receivedRewardSkinParent)
      .field("rewardCoinsAmountText", &ChestButton::rewardCoinsAmountText)
      .field("holdColor", &ChestButton::holdColor)
      .field("defaultColor", &ChestButton::defaultColor)
      .field("unavaliableColor", &ChestButton::unavaliableColor)
      .field("bestRewardColor", &ChestButton::bestRewardColor)
      .field("unlockedColor", &ChestButton::unlockedColor);
}

void ChestButton::Awake() {
  Button::Awake();
  texture_ = Engine::Render::Texture::RenderTarget(textureSize, textureSize, 24, "chest");
  // A chest inside the popup is not subscribed by it: it listens for its whole life.
  if (!listening_) {
    // The flag keeps a repeated Awake from adding the handler twice and tells OnDestroy whether
    // there is one to remove.
    listening_ = true;
    Events::ChestTokensCountChanged() += Subscriber(this, &ChestButton::OnChestTokensCountChanged);
  }
}

void ChestButton::OnDestroy() {
  if (listening_) {
    listening_ = false;
    // The handler points at this object, so it must be gone before the object is.
    Events::ChestTokensCountChanged() -= Subscriber(this, &ChestButton::OnChestTokensCountChanged);
  }
  Button::OnDestroy();
}

void ChestButton::Update() {
  Button::Update();
  // A hidden chest costs no rendering. Draw uses chestImage without a check of its own and depends
  // on this one.
  if (chestImage && chestImage->object().activeInHierarchy()) Draw();
}

void ChestButton::Draw() {
  // Every frame in intent; a pose drawn already gives the same picture, so it is not read back again.
  const glm::vec4 pose(xChestRotation, yChestRotation, chestCapRotation, chestHighlighting);
  const glm::vec4 look(chestScale, 0.0f);
  // Without a picture the chest is drawn even if its pose equals the stored one, so the first
  // frame is not skipped.
  if (picture_ && pose == drawnPose_ && look == drawnLook_) return;
  // A failed render or an empty read returns before the pose is stored, so the old picture stays
  // and the next frame tries again.
  if (!texture_ || !Managers::ModelsRendererManager::RenderChestToTexture(
                       *texture_, glm::vec3(xChestRotation, yChestRotation, 0.0f), chestScale, chestCapRotation,
                       chestHighlighting))
    return;
  Engine::Render::Image image = Managers::ModelsRendererManager::ReadPicture(*texture_);
  if (image.empty()) return;
  drawnPose_ = pose;
  drawnLook_ = look;
  // The first picture is version 1 and each later one adds 1, though the image itself is a new
  // object every time.
  image.version = picture_ ? picture_->version + 1 : 1;
  picture_ = std::make_shared<Engine::Render::Image>(std::move(image));
  chestImage->texture = picture_;
  chestImage->SetEnabled(true);
}

// The tween writes through a reference for as long as it runs, so the value must outlive it: pass
// members of this chest, not locals.
Kestro::Entities::Tweener::TweenOf& ChestButton::Animate(float& value, float time, float from, float to) {
  return Value(time, from, to, [&value](float v) { value = v; });
}

bool ChestButton::IsUnlockAvaliable() const { return !isReceived && KeysManager::GetKeysCount() > 0; }

const ChestButton::Reward& ChestButton::GetReward() {
  // The reward is drawn on first need and kept until Refresh. The click, the opening animation and
  // the reward label therefore all see the same one, and the scenario moves on by one reward per
  // opening.
  if (!currentReward) currentReward = Managers::ChestRewardsManager::GetNextScenarioReward();
  return *currentReward;
}

void ChestButton::Refresh() {
  // Stopped before the values are reset, or a running show, shake or press would overwrite them on
  // its next step.
  StopTween(chestAnimationName, false);
  if (receivedRewardParent) receivedRewardParent->Deactivate();
  if (chestImage) chestImage->object().SetActive(true);
  xChestRotation = yChestRotation = chestCapRotation = chestHighlighting = 0.0f;
  chestScale = glm::vec3(1.0f);
  isReceived = isHolding = false;
  currentReward.reset();
  if (background) background->SetColor(defaultColor);
}

void ChestButton::AnimateShow(float delay) {
  StopTween(chestAnimationName, false);
  // Zero scale keeps the chest out of sight while the delay runs.
  chestScale = glm::vec3(0.0f);
  // The turn and the growth start after the same delay and both last 0.5 s, the growth as 0.3 s up
  // to 1.2 and 0.2 s back to 1. With a delay of 0.2 the start event comes at 0.2 s and ChestShown
  // at 0.7 s. They share one name, so a single StopTween ends both.
  Sequence({Delay(delay), Kestro::Entities::Tweener::Finish([] { Events::ChestShowStarted().Call(); }),
            Animate(yChestRotation, 0.5f, 180.0f, 0.0f).SetEase(Ease::InOutQuad), Name(chestAnimationName)});
  Sequence({Delay(delay),
            Value(0.3f, 0.0f, 1.2f, [this](float v) { chestScale = glm::vec3(v); }).SetEase(Ease::OutSine),
            Value(0.2f, 1.2f, 1.0f, [this](float v) { chestScale = glm::vec3(v); }).SetEase(Ease::InSine),
            Kestro::Entities::Tweener::Finish([] { Events::ChestShown().Call(); }), Name(chestAnimationName)});
}

void ChestButton::AnimateShake() {
  StopTween(chestAnimationName, false);
  // Three tracks of four 0.1 s steps run together: two swells, two flashes and a turn to either
  // side. Each ends on its resting value (scale 1, highlight 0, rotation 0), so a finished shake
  // leaves no trace.
  Sequence({Value(0.1f, 1.0f, 1.15f, [this](float v) { chestScale = glm::vec3(v); }).SetEase(Ease::OutSine),
            Value(0.1f, 1.15f, 1.0f, [this](float v) { chestScale = glm::vec3(v); }).SetEase(Ease::InSine),
            Value(0.1f, 1.0f, 1.15f, [this](float v) { chestScale = glm::vec3(v); }).SetEase(Ease::OutSine),
            Value(0.1f, 1.15f, 1.0f, [this](float v) { chestScale = glm::vec3(v); }).SetEase(Ease::InSine),
            Name(chestAnimationName)});
  Sequence({Animate(chestHighlighting, 0.1f, 0.0f, 0.5f).SetEase(Ease::OutSine),
            Animate(chestHighlighting, 0.1f, 0.5f, 0.0f).SetEase(Ease::InSine),
            Animate(chestHighlighting, 0.1f, 0.0f, 0.5f).SetEase(Ease::OutSine),
            Animate(chestHighlighting, 0.1f, 0.5f, 0.0f).SetEase(Ease::InSine), Name(chestAnimationName)});
  Sequence({Animate(yChestRotation, 0.1f, 0.0f, -12.0f).SetEase(Ease::OutSine),
            Animate(yChestRotation, 0.1f, -12.0f, 0.0f).SetEase(Ease::InSine),
            Animate(yChestRotation, 0.1f, 0.0f, 12.0f).SetEase(Ease::OutSine),
            Animate(yChestRotation, 0.1f, 12.0f, 0.0f).SetEase(Ease::InSine), Name(chestAnimationName)});
}

void ChestButton::AnimatePress() {
  StopTween(chestAnimationName, false);
  if (background) background->SetColor(holdColor);
  // Starts from the present scale, since the press may have cut a show or shake short and a fixed
  // start would make the chest jump.
  const float from = chestScale.x;
  Sequence({Value(0.15f, from, 0.85f, [this](float v) { chestScale = glm::vec3(v); }).SetEase(Ease::OutSine),
            Name(chestAnimationName)});
  // Brings back to zero whatever turn the stopped animation left behind.
  Sequence({Animate(yChestRotation, 0.1f, yChestRotation, 0.0f).SetEase(Ease::OutSine), Name(chestAnimationName)});
}

void ChestButton::AnimateUnPress() {
  if (background) background->Sequence({background->Color(0.2f, defaultColor)});
  // After a short tap the squeeze may not have reached 0.85, so the way back starts from wherever
  // it got to.
  const float from = chestScale.x;
  Sequence({Value(0.15f, from, 1.0f, [this](float v) { chestScale = glm::vec3(v); }).SetEase(Ease::InSine)});
}

void ChestButton::OnPointerDown() {
  Button::OnPointerDown();
  if (!IsUnlockAvaliable()) return;
  // Remembers that this press counted; a release without it, such as after a press made with no
  // keys, plays nothing.
  isHolding = true;
  AnimatePress();
}

void ChestButton::OnPointerUp() {
  Button::OnPointerUp();
  if (!IsUnlockAvaliable() || !isHolding) return;
  isHolding = false;
  AnimateUnPress();
}

void ChestButton::OnApplicationFocus(bool hasFocus) {
  Button::OnApplicationFocus(hasFocus);
  // The release may never arrive once focus is lost, so the hold is ended here as if the finger
  // had lifted.
  if (!hasFocus && isHolding) OnPointerUp();
}

void ChestButton::OnPointerClick() {
  Button::OnPointerClick();
  if (IsUnlockAvaliable()) {
    // Set before anything else so that another click cannot take a second key, and so that
    // OnChestTokensCountChanged leaves this chest's background to the opening animation.
    isReceived = true;
    const Reward reward = GetReward();
    AnimateOpen();
    if (reward.type == Reward::Type::Skin) reward.Receive();
    // The coins are won now and saved with the spent key; they are credited when their coin lands.
    else Managers::CounterManager::PromiseCurrency(reward.amount);
    KeysManager::RemoveKeys(1);
    SetRewardInfo();
    Events::ChestOpened().Call();
  } else if (KeysManager::GetKeysCount() == 0) {
    // An opened chest gets here too once the keys have run out; with keys left, a click on it does
    // nothing.
    Events::ChestClickWhenZeroKeys().Call();
  }
}

void ChestButton::AnimateOpen() {
  StopTween(chestAnimationName, false);
  const Reward reward = GetReward();
  // The coin leaves at 0.4 s, while the lid is opening. The reward is copied into both callbacks
  // because Refresh may clear currentReward before the coin lands.
  if (reward.type == Reward::Type::Coins)
    Sequence({Delay(0.4f), Kestro::Entities::Tweener::Finish([this, reward] {
                Events::CoinsParticleNodeRequest().Call(this, Callback([reward] { reward.Receive(); }));
              })});
  // The parts overlap on one timeline: the tilt runs from 0 to 0.5 s, the lid from 0.2 to 0.7 s,
  // and the chest swells until 0.3 s and has shrunk to nothing by 0.7 s. The reward grows from 0.6
  // to 0.9 s, so it appears as the chest vanishes, and the background changes from 0.8 to 1.0 s.
  Sequence({Delay(0.2f), Animate(chestCapRotation, 0.5f, 0.0f, -50.0f).SetEase(Ease::OutCubic)});
  Sequence({Animate(xChestRotation, 0.2f, 0.0f, 30.0f).SetEase(Ease::OutSine),
            Animate(xChestRotation, 0.3f, 30.0f, -10.0f).SetEase(Ease::InSine)});
  Sequence({Value(0.3f, 1.0f, 1.2f, [this](float v) { chestScale = glm::vec3(v); }).SetEase(Ease::OutCubic),
            Value(0.4f, 1.2f, 0.0f, [this](float v) { chestScale = glm::vec3(v); }).SetEase(Ease::InCubic)});
  if (receivedRewardParent) {
    Kestro::Entities::Node& r = *receivedRewardParent;
    r.Activate();
    // Active but at zero scale, the reward stays unseen until its delay is over.
    r.SetScale(0.0f);
    r.Sequence({r.Delay(0.6f), r.Scale(0.3f, 1.0f).SetEase(Ease::OutBack)});
  }
  if (background) {
    const Engine::Color to = reward.isBest ? bestRewardColor : unlockedColor;
    background->Sequence({background->Delay(0.8f), background->Color(0.2f, to)});
  }
}

void ChestButton::SetRewardInfo() {
  const Reward& reward = GetReward();
  const bool coins = reward.type == Reward::Type::Coins;
  // Exactly one of the two faces is switched on, which also clears the one left from an earlier
  // reward.
  if (receivedRewardCoinParent) receivedRewardCoinParent->object().SetActive(coins);
  if (receivedRewardSkinParent) receivedRewardSkinParent->object().SetActive(!coins);
  if (coins && rewardCoinsAmountText) rewardCoinsAmountText->SetData({reward.amount});
}

void ChestButton::OnChestTokensCountChanged() {
  // An opened chest keeps its reward colour however many keys remain.
  if (isReceived || !background || !object().activeInHierarchy()) return;
  background->Sequence({background->Color(0.2f, KeysManager::GetKeysCount() == 0 ? unavaliableColor : defaultColor)});
}

}  // namespace Kestro::Application::Entities
