/*
 * Runs the finish screen's reward widget from reveal to claim. ShowContent reads the unlock
 * progress and the player's place, then picks the skin ring or the coin chest; skinRewardCell
 * records that choice, and OpenChest and ReceiveReward branch on it. On the ring, ShowSkin adds
 * the percents after a delay, and the LuckyBoxProgressUpdated event leads to UpdateProgress, which
 * animates from currentProgress to the new value and calls OpenChest when the skin is complete. On
 * the chest, OpenChest is left to the caller. ShowContent has to come first, because it fills
 * percentsToAdd, the starting progress and the picture that the later steps use.
 */
#include "game/ui/widgets/LuckyBox.h"

#include <algorithm>
#include <string>

#include "engine/render/Texture.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "framework/scene/ui/Text.h"
#include "game/core/ApplicationSettings.h"
#include "game/core/Events.h"
#include "game/core/SettingsManager.h"
#include "game/rewards/CounterManager.h"
#include "game/rewards/LuckyBoxManager.h"
#include "game/rewards/store/ItemsManager.h"
#include "game/rewards/store/ModelsRendererManager.h"
#include "game/runners/CharactersManager.h"

namespace Kestro::Application::Entities {

using Engine::Tweening::Ease;
using Managers::LuckyBoxManager;

KESTRO_TYPE(LuckyBox, "Kestro.Application.Entities.LuckyBox", Kestro::Entities::Node)

void LuckyBox::Reflect(Engine::TypeBuilder<LuckyBox>& t) {
  // A pointer that the template does not set stays null, so the methods test these fields before
  // using them.
  t.field("luckyBoxHint", &LuckyBox::luckyBoxHint)
      .field("luckyBoxHintText", &LuckyBox::luckyBoxHintText)
      .field("chest", &LuckyBox::chest)
      .field("chestCap", &LuckyBox::chestCap)
      .field("character", &LuckyBox::character)
      .field("skinParent", &LuckyBox::skinParent)
      .field("skinOutline", &LuckyBox::skinOutline)
      .field("skinBackground", &LuckyBox::skinBackground)
      .field("skinFill", &LuckyBox::skinFill)
      .field("coinRewardParent", &LuckyBox::coinRewardParent)
      .field("coinImage", &LuckyBox::coinImage)
      .field("coinRewardText", &LuckyBox::coinRewardText)
      .field("percentsText", &LuckyBox::percentsText)
      .field("rawImage", &LuckyBox::rawImage)
      .field("characterImage", &LuckyBox::characterImage);
}

std::int32_t LuckyBox::percentsForPlace(int place) {
  const auto& percents = Managers::SettingsManager::application().skinPercentsForPlace;
  // Places count from 1 and the list from 0: with three entries, place 3 reads index 2, while
  // places 0 and 4 give 0.
  if (place < 1 || place > static_cast<int>(percents.size())) return 0;
  return percents[static_cast<std::size_t>(place - 1)];
}

void LuckyBox::Awake() {
  Node::Awake();
  previewTexture_ = Engine::Render::Texture::RenderTarget(previewTextureSize, previewTextureSize, 24, "lucky.box");
  // Until DrawPreview has a picture for them, the picture faces draw nothing rather than white.
  for (Engine::UI::RawImage* face : {rawImage, characterImage})
    if (face) face->SetEnabled(false);
  // A widget inside a screen is not subscribed by it; it listens for its whole life and acts only
  // while shown.
  Subscribe();
}

void LuckyBox::OnDestroy() {
  // Leaves the event before the base tears the node down, so the event keeps no subscriber that
  // points to a destroyed widget.
  Unsubscribe();
  Node::OnDestroy();
}

// Puts both faces back to their hidden start on each enable. The zero scales matter as well as the
// deactivation: ShowSkin only tweens the ring and the percent text up to 1, so they would not grow
// in from any other start.
void LuckyBox::OnEnable() {
  Node::OnEnable();
  for (Kestro::Entities::Node* n : {luckyBoxHint, character, coinRewardParent, chest})
    if (n) n->Deactivate();
  if (percentsText) percentsText->SetScale(0.0f);
  if (skinParent) skinParent->SetScale(0.0f);
}

void LuckyBox::Subscribe() {
  Node::Subscribe();
  // The flag keeps one add matched by one remove, however often Subscribe and Unsubscribe are
  // called; the base versions still run every time.
  if (subscribed_) return;
  subscribed_ = true;
  Events::LuckyBoxProgressUpdated() += Subscriber(this, &LuckyBox::OnLuckyBoxProgressUpdated);
}

void LuckyBox::Unsubscribe() {
  Node::Unsubscribe();
  if (!subscribed_) return;
  subscribed_ = false;
  Events::LuckyBoxProgressUpdated() -= Subscriber(this, &LuckyBox::OnLuckyBoxProgressUpdated);
}

void LuckyBox::OnLuckyBoxProgressUpdated() {
  // A hidden widget skips the update and keeps its old currentProgress; the next ShowContent reads
  // the value afresh when there is a skin to unlock.
  if (object().activeInHierarchy() && enabled()) UpdateProgress();
}

void LuckyBox::ShowContent() {
  const std::int32_t p = LuckyBoxManager::GetCurrentUnlockingSkinProgress();
  const std::int32_t a = percentsForPlace(Managers::CharactersManager::GetPlayerPosition());
  percentsToAdd = a;
  awaitingProgress_ = false;
  UpdateCurrentSkinReward();
  // A skin that this race completes goes before a lucky box. With fullProgress at 100, progress 80
  // and a share of 25 show the skin even when a box is available; progress 40 with the same share
  // gives way to the box. With neither a skin nor a box, nothing is shown.
  if (skinRewardCell && (p + a >= LuckyBoxManager::fullProgress || p >= LuckyBoxManager::fullProgress)) ShowSkin();
  else if (LuckyBoxManager::IsLuckyBoxAvailable()) ShowChest();
  else if (skinRewardCell) ShowSkin();
}

void LuckyBox::UpdateCurrentSkinReward() {
  skinRewardCell = LuckyBoxManager::GetCurrentUnlockingSkin();
  if (!skinRewardCell) return;
  DrawPreview();
  // Dims the ring while the skin is locked; OpenChest fades it up to 1 at the reveal.
  if (skinFill) skinFill->SetFade(0.6f);
  SetCurrentProgress();
}

void LuckyBox::DrawPreview() {
  if (!skinRewardCell || !previewTexture_) return;
  // A failed render leaves the earlier picture, if there is one, on the faces.
  if (!Managers::ModelsRendererManager::RenderItemToTexture(*previewTexture_, skinRewardCell->data)) return;
  Engine::Render::Image image = Managers::ModelsRendererManager::ReadPicture(*previewTexture_);
  if (image.empty()) return;  // no graphics device: the ring shows without the picture
  // The version carries on from the picture being replaced (1, then 2), although each picture is a
  // new object, so two successive ones never share a number.
  image.version = picture_ ? picture_->version + 1 : 1;
  picture_ = std::make_shared<Engine::Render::Image>(std::move(image));
  // Both faces show the one picture; an image without a texture would draw a white card.
  for (Engine::UI::RawImage* face : {rawImage, characterImage}) {
    if (!face) continue;
    face->texture = picture_;
    face->SetEnabled(true);
  }
}

// Sets the starting point that UpdateProgress later counts from. Progress is in whole percents and
// the ring takes a fraction, so 40 fills it to 0.4.
void LuckyBox::SetCurrentProgress() {
  currentProgress = LuckyBoxManager::GetCurrentUnlockingSkinProgress();
  if (percentsText) percentsText->SetData({currentProgress});
  SetFillAmount(static_cast<float>(currentProgress) / 100.0f);
}

void LuckyBox::SetFillAmount(float amount) {
  if (!skinFill) return;
  if (auto* image = skinFill->GetComponent<Engine::UI::Image>()) image->SetFillAmount(amount);
}

void LuckyBox::ShowSkin() {
  if (skinParent) {
    Kestro::Entities::Node& s = *skinParent;
    s.Activate();
    s.Sequence({s.Scale(0.2f, 1.0f).SetEase(Ease::OutQuad)});
  }
  awaitingProgress_ = true;
  // The wait lets the ring (0.2 s) and the percent text (0.2 s delay plus 0.3 s growth) reach full
  // size before the number starts to move. The flag above is set first, so the update that follows
  // is known to be the awaited one.
  Sequence({Delay(0.7f), Finish([this] { LuckyBoxManager::AddPercents(percentsToAdd); })});
  if (percentsText) {
    Kestro::Entities::Node& t = *percentsText;
    t.Sequence({t.Delay(0.2f), t.Scale(0.3f, 1.0f).SetEase(Ease::InQuad)});
  }
}

// Ends the wait when there is no count to animate. The flag is cleared at once, not after the
// delay, so another update in the meantime does not schedule a second finish event.
void LuckyBox::FinishProgress(float delay) {
  awaitingProgress_ = false;
  Sequence({Delay(delay), Finish([] { Events::SkinUnlockProgressAnimationFinished().Call(); })});
}

void LuckyBox::UpdateProgress() {
  const std::int32_t old = currentProgress;
  const std::int32_t now = LuckyBoxManager::GetCurrentUnlockingSkinProgress();
  // Stored before any tween starts, so a further update compares with this target and not with a
  // half-counted number; the tweens below start from `old`.
  currentProgress = now;
  // Zero is also what a reset skin reports, and the ring must not run backwards from 100 to 0 for
  // it.
  if (now == 0 || now == old) {
    // Nothing to count up (a place worth 0 %, or a skin already complete): the finish screen still
    // waits for the end of the animation to show its buttons.
    if (awaitingProgress_) {
      if (now == LuckyBoxManager::fullProgress) OpenChest();
      FinishProgress(0.4f);
    }
    return;
  }
  awaitingProgress_ = false;
  if (chest && chest->object().activeSelf()) {
    Kestro::Entities::Node& c = *chest;
    c.Sequence({c.Scale(0.05f, 1.2f).SetEase(Ease::OutQuad), c.Scale(0.2f, 1.0f).SetEase(Ease::InQuad)});
  }
  if (percentsText) {
    Kestro::Entities::Text& t = *percentsText;
    // The cast drops the fraction, so 40.9 shows as 40. The callback refers to the text itself,
    // not to the local alias, and runs in that text's own sequence after this method has returned.
    t.Sequence({t.Value(0.2f, static_cast<float>(old), static_cast<float>(now),
                        [&t](float v) { t.SetData({static_cast<std::int32_t>(v)}); })
                    .SetEase(Ease::InQuad)});
  }
  // The 0.2 s count is over before this acts. Going from 80 to 100, the reveal starts at 0.4 s and
  // the finish event follows at 0.6 s. `now` is captured by value because OpenChest resets the
  // manager's progress.
  Sequence({Delay(0.4f), Finish([this, now] {
              if (now == LuckyBoxManager::fullProgress) OpenChest();
            }),
            Delay(0.2f), Finish([] { Events::SkinUnlockProgressAnimationFinished().Call(); })});
  if (skinFill) {
    Kestro::Entities::Node& f = *skinFill;
    const float from = static_cast<float>(old) / 100.0f;
    f.Sequence({f.Value(0.2f, from, static_cast<float>(now) / 100.0f, [this](float v) { SetFillAmount(v); })
                    .SetEase(Ease::InQuad)});
  }
  // Sent at once with the final fraction, while the ring and the text are still moving towards it.
  Events::LuckyBoxProgressChanged().Call(static_cast<float>(now) / 100.0f);
}

// Clearing the cell is what turns the reward into coins: IsSkinReward becomes false, even if
// UpdateCurrentSkinReward has just found a skin in progress.
void LuckyBox::AssignReward() {
  skinRewardCell = nullptr;
  if (coinRewardText) coinRewardText->SetData({coinRewardAmount});
}

void LuckyBox::ShowChest() {
  if (percentsText) percentsText->SetScale(0.0f);
  if (luckyBoxHint) {
    Kestro::Entities::Node& h = *luckyBoxHint;
    h.Activate();
    h.SetScale(0.0f);
    h.Sequence({h.Scale(0.3f, 1.0f).SetEase(Ease::OutBack)});
    h.SetWidth(hintWidthChest);
  }
  if (luckyBoxHintText) luckyBoxHintText->SetText("LUCKY BOX!");
  AssignReward();
  if (chest) {
    Kestro::Entities::Node& c = *chest;
    c.Activate();
    if (chestCap) chestCap->SetRotation(0.0f, 0.0f, 0.0f);
    c.SetRotation(9.0f, 0.0f, 0.0f);
    c.SetScale(0.0f);
    // The finish event comes at 0.6 s, when the chest is at its largest, and the shaking starts at
    // 0.8 s. The turn below also ends at 0.8 s (0.3 + 0.5), so the pose AnimateChestShake sets,
    // scale 1 and y 180, matches where both tweens arrive.
    c.Sequence({c.Delay(0.3f), c.Scale(0.3f, 1.2f).SetEase(Ease::OutSine),
                c.Finish([] { Events::SkinUnlockProgressAnimationFinished().Call(); }),
                c.Scale(0.2f, 1.0f).SetEase(Ease::InSine), c.Finish([this] { AnimateChestShake(); })});
    c.Sequence({c.Delay(0.3f), c.Rotate(0.5f, glm::vec3(9.0f, 180.0f, 0.0f), true).SetEase(Ease::InOutQuad)});
  }
  Events::LuckyBoxShown().Call();
}

void LuckyBox::AnimateChestShake() {
  if (!chest) return;
  Kestro::Entities::Node& c = *chest;
  // The scale loop and the wobble loop share this name, one call for each. Stopping them keeps a
  // repeated call from stacking loops, and the pose is then reset because a loop may stop halfway
  // through a move.
  c.StopTween(chestAnimationName, false);
  c.StopTween(chestAnimationName, false);
  c.SetScale(1.0f);
  c.SetRotationY(180.0f);
  c.Sequence({c.Scale(0.1f, 1.07f).SetEase(Ease::OutSine), c.Scale(0.1f, 1.0f).SetEase(Ease::InSine),
              c.Scale(0.1f, 1.07f).SetEase(Ease::OutSine), c.Scale(0.1f, 1.0f).SetEase(Ease::InSine), c.Delay(1.5f),
              c.Loops(), c.Name(chestAnimationName)});
  // The wobble turns about z on the flat canvas, where a turn about y would only narrow it.
  c.Sequence({c.RotateBy(0.1f, 0.0f, 0.0f, 12.0f).SetEase(Ease::OutSine),
              c.RotateBy(0.1f, 0.0f, 0.0f, -12.0f).SetEase(Ease::InSine),
              c.RotateBy(0.1f, 0.0f, 0.0f, -12.0f).SetEase(Ease::OutSine),
              c.RotateBy(0.1f, 0.0f, 0.0f, 12.0f).SetEase(Ease::InSine), c.Delay(1.5f), c.Loops(),
              c.Name(chestAnimationName)});
}

void LuckyBox::OpenChest() {
  if (chest && chest->object().activeSelf()) {
    Kestro::Entities::Node& c = *chest;
    // The endless loops also drive scale and rotation and would fight the opening tweens.
    c.StopTween(chestAnimationName, false);
    c.StopTween(chestAnimationName, false);
    c.Sequence({c.Scale(0.3f, 1.2f).SetEase(Ease::OutCubic), c.Scale(0.4f, 0.0f).SetEase(Ease::InCubic)});
    c.Sequence({c.Rotate(0.2f, glm::vec3(30.0f, 180.0f, 0.0f), true).SetEase(Ease::OutSine),
                c.Rotate(0.3f, glm::vec3(0.0f, 180.0f, 0.0f), true).SetEase(Ease::InSine)});
    if (chestCap) {
      // The lid swings open on its hinge; on the canvas that is a turn about z.
      Kestro::Entities::Node& cap = *chestCap;
      cap.Sequence({cap.Delay(0.3f), cap.Rotate(0.5f, glm::vec3(0.0f, 0.0f, 50.0f), true).SetEase(Ease::OutCubic)});
    }
  }
  // The skin face normally arrives here with its chest inactive, since OnEnable hides it and only
  // ShowChest activates it, so the reveal must not depend on the block above.
  if (IsSkinReward()) {
    if (skinFill) {
      Kestro::Entities::Node& f = *skinFill;
      f.Sequence({f.Delay(0.3f), f.Fade(0.4f, 1.0f).SetEase(Ease::OutQuad)});
    }
    if (percentsText) {
      Kestro::Entities::Node& t = *percentsText;
      t.Sequence({t.Scale(0.2f, 0.0f).SetEase(Ease::InQuad)});
    }
    if (character) {
      Kestro::Entities::Node& ch = *character;
      ch.Activate();
      ch.SetScale(0.0f);
      ch.SetRotation(0.0f, 0.0f, 0.0f);
      ch.Sequence({ch.Delay(0.3f), ch.Scale(0.4f, 1.2f).SetEase(Ease::InSine), ch.Scale(0.3f, 1.0f).SetEase(Ease::OutSine)});
      // The picture cannot turn round; it rocks once instead.
      ch.Sequence({ch.Delay(0.5f), ch.RotateBy(0.25f, 0.0f, 0.0f, 10.0f).SetEase(Ease::OutCubic),
                   ch.RotateBy(0.25f, 0.0f, 0.0f, -10.0f).SetEase(Ease::InCubic)});
    }
    Events::LuckyBoxSkinShown().Call();
    // The next race starts a new skin at 0 %; the revealed one stays here for ReceiveReward.
    LuckyBoxManager::ResetCurrentUnlockingSkin();
    return;
  }
  if (luckyBoxHintText) {
    Kestro::Entities::Text& t = *luckyBoxHintText;
    // The words change while the text is at scale 0, so the swap is not seen.
    t.Sequence({t.Scale(0.1f, 0.0f).SetEase(Ease::InQuad), t.Finish([&t] { t.SetText("REWARD"); }),
                t.Scale(0.1f, 1.0f).SetEase(Ease::OutQuad)});
  }
  if (luckyBoxHint) {
    Kestro::Entities::Node& h = *luckyBoxHint;
    h.Sequence({h.Size(0.2f, hintWidthReward, h.GetHeight()).SetEase(Ease::OutQuad)});
  }
  if (coinRewardParent) {
    Kestro::Entities::Node& r = *coinRewardParent;
    r.Activate();
    r.SetScale(0.0f);
    // LuckyBoxCoinsShown is raised 1.1 s after opening (0.5 + 0.3 + 0.3), once the coins have
    // settled at their normal size.
    r.Sequence({r.Delay(0.5f), r.Scale(0.3f, 1.2f).SetEase(Ease::InSine), r.Scale(0.3f, 1.0f).SetEase(Ease::OutSine),
                r.Finish([] { Events::LuckyBoxCoinsShown().Call(); })});
  }
  // Reached for coins only; a skin returns earlier and raises LuckyBoxSkinShown instead.
  Events::LuckyBoxOpened().Call();
}

void LuckyBox::ReceiveReward() {
  if (skinRewardCell) {
    Managers::ItemsManager::UnlockItem(*skinRewardCell);
    Managers::ItemsManager::SetItemSelected(*skinRewardCell);
    return;
  }
  // Won now (saved as on the way), credited when the coin lands.
  Managers::CounterManager::PromiseCurrency(coinRewardAmount);
  Managers::CounterManager::Save();
  // The callback captures nothing from the widget, so the credit does not need it to exist when
  // the coin lands. It must add the same amount that was promised above. Without a coin image, the
  // coin starts from the widget itself.
  Events::CoinsParticleNodeRequest().Call(coinImage ? coinImage : this, Callback([] {
                                            Managers::CounterManager::AddPromisedCurrency(coinRewardAmount);
                                          }));
}

}  // namespace Kestro::Application::Entities
