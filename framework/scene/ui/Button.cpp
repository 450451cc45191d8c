/*
 * Handles a touch in two layers. The engine overloads, which take event data, keep the press state
 * and test interactable, then call the overloads without parameters, which run the bound callbacks
 * and the sprite, scale and content feedback. active lasts from press to release, wherever the
 * pointer goes, while isPressed ends as soon as it leaves; Update reads active to repeat the hold
 * callbacks. On press, release and click the framework event comes last, after the button's own
 * handlers.
 */
#include "framework/scene/ui/Button.h"

#include <fmt/format.h>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Graphic.h"
#include "framework/core/Events.h"

namespace Kestro::Entities {

namespace {
// Walks up the parents, putting each name in front: an object Play under Menu under Canvas gives
// "Canvas/Menu/Play".
std::string PathOf(const Engine::Object& object) {
  std::string path = object.name();
  for (const Engine::Object* p = object.parent(); p; p = p->parent()) path = p->name() + "/" + path;
  return path;
}
}  // namespace

KESTRO_TYPE(Button, "Kestro.Entities.Button", Node)
void Button::Reflect(Engine::TypeBuilder<Button>& t) {
  t.field("disableStaticHandlers", &Button::disableStaticHandlers)
      .field("useCustomSounds", &Button::useCustomSounds)
      .field("pointerDownSound", &Button::pointerDownSound)
      .field("pointerUpSound", &Button::pointerUpSound)
      .field("pointerClickSound", &Button::pointerClickSound)
      .field("buttonSprites", &Button::buttonSprites)
      .field("buttonScale", &Button::buttonScale)
      .field("targetGraphic", &Button::targetGraphic)
      .field("normalColor", &Button::normalColor)
      .field("pressedColor", &Button::pressedColor)
      .field("fadeDuration", &Button::fadeDuration)
      .field("pointerClick", &Button::pointerClick)
      .field("pointerUp", &Button::pointerUp)
      .field("pointerDown", &Button::pointerDown)
      .field("pointerMove", &Button::pointerMove)
      .field("isDependentContent", &Button::isDependentContent)
      .field("contentOffset", &Button::contentOffset)
      .field("interactable", &Button::interactable)
      .method("EnableInteractions", &Button::EnableInteractions)
      .method("DisableInteractions", &Button::DisableInteractions)
      .method("SetInteractions", &Button::SetInteractions);
}

// ---- engine callbacks ----------------------------------------------------------------------

void Button::Awake() {
  Node::Awake();
  active = false;
  ReportUnboundCallbacks();
}

// A template that names a method nobody has would otherwise fail silently at the first tap.
void Button::ReportUnboundCallbacks() const {
  // The keys repeat the template's field names, so that an error such as pointerClick[0] leads
  // straight to the entry.
  const std::pair<const char*, const ButtonCallbacks*> lists[] = {
      {"pointerClick", &pointerClick}, {"pointerUp", &pointerUp}, {"pointerDown", &pointerDown}, {"pointerMove", &pointerMove}};
  for (const auto& [key, list] : lists)
    for (std::size_t i = 0; i < list->size(); ++i) {
      const ButtonCallback& callback = (*list)[i];
      if (HasReceiver(callback)) continue;
      const std::string where = fmt::format("Button \"{}\" {}[{}]", PathOf(object()), key, i);
      if (!callback.target)
        world().log().Error(fmt::format("{}: no target for \"{}\"", where, callback.method));
      else
        world().log().Error(
            fmt::format("{}: \"{}\" has no method \"{}\"", where, PathOf(*callback.target), callback.method));
    }
}

void Button::OnPointerDown(Engine::UI::PointerEventData&) {
  // Set before the interactable test: a button enabled while the finger is already down starts
  // getting hold callbacks from Update.
  active = true;
  if (!interactable) return;
  isPressed = true;
  FadeTargetGraphic(pressedColor, fadeDuration);
  OnPointerDown();
  if (!disableStaticHandlers) Events::ButtonDown().Call();
}

void Button::OnPointerUp(Engine::UI::PointerEventData&) {
  // Cleared even when interactions are off, or Update would go on calling pointerMove after the
  // release once the button was enabled again.
  active = false;
  if (!interactable) return;
  isPressed = false;
  FadeTargetGraphic(normalColor, fadeDuration);
  OnPointerUp();
  if (!disableStaticHandlers) Events::ButtonUp().Call();
}

void Button::OnPointerClick(Engine::UI::PointerEventData&) {
  if (!interactable) return;
  OnPointerClick();
  if (!disableStaticHandlers) Events::ButtonClicked().Call();
}

void Button::OnPointerEnter(Engine::UI::PointerEventData&) {
  // A pointer that slides in from elsewhere is ignored: active is set only by a press on this
  // button.
  if (active && interactable) OnPointerEnter();
}

void Button::OnPointerExit(Engine::UI::PointerEventData&) {
  if (!active || !interactable) return;
  // active stays set, so the hold callbacks go on outside the button until the release.
  isPressed = false;
  OnPointerExit();
}

void Button::OnSelect(Engine::UI::PointerEventData&) {
  if (interactable) OnSelect();
}

void Button::Update() {
  Node::Update();
  // Runs once per frame while held, whether or not the pointer has moved.
  if (active && interactable) OnPointerMove();
}

void Button::OnApplicationFocus(bool hasFocus) {
  Node::OnApplicationFocus(hasFocus);
  if (hasFocus || !isPressed) return;
  // The release may never come: put the button back as it rests.
  FadeTargetGraphic(normalColor, 0.0f);
  // Stopped before the scale is set, since a tween still running would write its own value over
  // the 1.
  StopTween(buttonScaleAnimationTweenName, false);
  SetScale(1.0f);
  isPressed = false;
}

// ---- moments -------------------------------------------------------------------------------

void Button::OnPointerDown() {
  InvokeCallbacks(pointerDown);
  OnPointerDownSprites();
  OnPointerDownScale();
  if (isDependentContent) MoveContent();
}

void Button::OnPointerUp() {
  InvokeCallbacks(pointerUp);
  OnPointerUpSprites();
  OnPointerUpScale();
  MoveContentBack();
}

void Button::OnPointerClick() {
  InvokeCallbacks(pointerClick);
  OnPointerClickSprites();
  OnPointerClickScale();
}

void Button::OnPointerEnter() {
  OnPointerEnterSprites();
  OnPointerEnterScale();
}

void Button::OnPointerExit() {
  OnPointerExitSprites();
  OnPointerExitScale();
  MoveContentBack();
}

void Button::OnPointerMove() { InvokeCallbacks(pointerMove); }

void Button::OnMove() {
  if (interactable) OnPointerMove();
}

// ---- feedback ------------------------------------------------------------------------------

void Button::ApplySprite(const std::string& sprite) {
  // An empty name keeps the sprite now shown.
  if (!sprite.empty()) SetSprite(sprite);
}

void Button::SetSprite(const std::string& sprite) {
  buttonSprites.onEnabled = sprite;
  Node::SetSprite(sprite);
}

void Button::ApplyScale(const ButtonScaleParameter& parameter) {
  // Returns before the stop below, so a moment without an animation lets the one in progress
  // finish.
  if (parameter.scale == 0.0f) return;
  // Successive moments share one tween name, so a quick release replaces the press animation and
  // the two never drive the scale together. OnApplicationFocus finds the tween by the same name.
  StopTween(buttonScaleAnimationTweenName, false);
  Scale(parameter.time, parameter.scale);
  Name(buttonScaleAnimationTweenName);
  Sequence({});
}

void Button::FadeTargetGraphic(const Engine::Color& color, float duration) {
  if (!targetGraphic) return;
  // Killed before the duration is looked at: an earlier fade would otherwise keep overwriting a
  // colour that was set at once.
  colorFade_.Kill();
  if (duration <= 0.0f) {
    targetGraphic->SetColor(color);
    return;
  }
  // The lambdas outlive this call, so they capture the graphic itself; changing targetGraphic
  // later does not redirect a running fade.
  Engine::UI::Graphic* graphic = targetGraphic;
  auto& fade = Tweens().To(
      *graphic, [graphic] { return graphic->color(); }, [graphic](const Engine::Color& c) { graphic->SetColor(c); },
      color, duration);
  // The fade must still play while the game's time scale is zero, as in a paused menu.
  fade.SetIgnoreTimeScale(true);
  colorFade_ = fade.handle();
}

void Button::MoveContent() {
  for (Engine::Transform* child : transform().children())
    child->SetLocalPosition(child->localPosition() + contentOffset);
  isContentMoved = true;
}

void Button::MoveContentBack() {
  // Leaving and releasing both come here, and the flag makes the second call do nothing. With an
  // offset of -4, a child at 10 goes to 6 on the press and back to 10 on leaving; without the flag
  // the release would push it to 14.
  if (!isDependentContent || !isContentMoved) return;
  for (Engine::Transform* child : transform().children())
    child->SetLocalPosition(child->localPosition() - contentOffset);
  isContentMoved = false;
}

// ---- interactions --------------------------------------------------------------------------

void Button::OnInteractionsEnable() {
  // SetSprite assigns this same string to itself, which leaves a std::string unchanged.
  if (!buttonSprites.onEnabled.empty()) SetSprite(buttonSprites.onEnabled);
  interactable = true;
}

void Button::OnInteractionsDisable() {
  // Calls the base version on purpose: the override would store the disabled sprite as onEnabled,
  // and enabling the button would then show it.
  if (!buttonSprites.onDisabled.empty()) Node::SetSprite(buttonSprites.onDisabled);
  interactable = false;
}

void Button::EnableInteractions() {
  // Set before the virtual hook, so the flag holds even if an override does not call the base, and
  // the hook already sees the new state.
  interactable = true;
  OnInteractionsEnable();
}

void Button::DisableInteractions() {
  interactable = false;
  OnInteractionsDisable();
}

void Button::SetInteractions(bool value) {
  // Goes through the virtual pair, so subclasses that override either one are respected here too.
  if (value) EnableInteractions();
  else DisableInteractions();
}

}  // namespace Kestro::Entities
