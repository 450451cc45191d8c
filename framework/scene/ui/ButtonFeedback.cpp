/*
 * Registers the button's feedback records so that templates can fill them in by key; a ButtonScale
 * holds one ButtonScaleParameter per moment, which is why that type is registered as well.
 */
#include "framework/scene/ui/ButtonFeedback.h"

namespace Kestro::Entities {

KESTRO_TYPE(ButtonSprites, "Kestro.Entities.ButtonSprites", void)
void ButtonSprites::Reflect(Engine::TypeBuilder<ButtonSprites>& t) {
  // The last two keys are not moments of a touch: they are read when the button's interactions are
  // switched off or on.
  t.field("onPointerEnter", &ButtonSprites::onPointerEnter)
      .field("onPointerExit", &ButtonSprites::onPointerExit)
      .field("onPointerDown", &ButtonSprites::onPointerDown)
      .field("onPointerUp", &ButtonSprites::onPointerUp)
      .field("onPointerClick", &ButtonSprites::onPointerClick)
      .field("onSelect", &ButtonSprites::onSelect)
      .field("onDisabled", &ButtonSprites::onDisabled)
      .field("onEnabled", &ButtonSprites::onEnabled);
}

KESTRO_TYPE(ButtonScaleParameter, "Kestro.Entities.ButtonScaleParameter", void)
void ButtonScaleParameter::Reflect(Engine::TypeBuilder<ButtonScaleParameter>& t) {
  // Giving only a time has no effect, because scale then stays 0 and the button skips the
  // animation before reading the time.
  t.field("scale", &ButtonScaleParameter::scale).field("time", &ButtonScaleParameter::time);
}

KESTRO_TYPE(ButtonScale, "Kestro.Entities.ButtonScale", void)
void ButtonScale::Reflect(Engine::TypeBuilder<ButtonScale>& t) {
  t.field("onPointerEnter", &ButtonScale::onPointerEnter)
      .field("onPointerExit", &ButtonScale::onPointerExit)
      .field("onPointerDown", &ButtonScale::onPointerDown)
      .field("onPointerUp", &ButtonScale::onPointerUp)
      .field("onPointerClick", &ButtonScale::onPointerClick)
      .field("onSelect", &ButtonScale::onSelect);
}

}  // namespace Kestro::Entities
