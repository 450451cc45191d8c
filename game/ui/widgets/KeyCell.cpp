/*
 * Switches a key icon on or off, either at once or with a pop and a white flash. An instant call
 * is applied whatever the current state, while an animated one runs only if the state changes, so
 * repeating it does not replay the sound or the pop.
 */
#include "game/ui/widgets/KeyCell.h"

#include "engine/tween/Ease.h"
#include "game/core/Events.h"

namespace Kestro::Application::Entities {

using Engine::Tweening::Ease;

KESTRO_TYPE(KeyCell, "Kestro.Application.Entities.KeyCell", Kestro::Entities::Node)
void KeyCell::Reflect(Engine::TypeBuilder<KeyCell>& t) {
  t.field("whiteSplash", &KeyCell::whiteSplash)
      .field("disabledIcon", &KeyCell::disabledIcon)
      .field("enabledIcon", &KeyCell::enabledIcon)
      .field("isEnabled", &KeyCell::isEnabled);
}

void KeyCell::SetEnabled(bool enabled, bool animated, bool sound) {
  if (whiteSplash) whiteSplash->SetFade(0.0f);
  if (!animated) {
    if (enabledIcon) {
      if (enabled) {
        enabledIcon->Activate();
        // An animated switch-off leaves the icon at scale 0, so activating it alone would show
        // nothing.
        enabledIcon->SetScale(1.0f);
      } else {
        enabledIcon->Deactivate();
      }
    }
  } else if (enabled != isEnabled) {
    if (enabled) {
      if (sound) Events::KeyActivated().Call();
      if (whiteSplash) {
        whiteSplash->StopTweens(true, false);
        whiteSplash->SetFade(1.0f);
        whiteSplash->Sequence({whiteSplash->Delay(0.2f), whiteSplash->Fade(0.1f, 0.0f)});
      }
      if (enabledIcon) {
        Kestro::Entities::Node& icon = *enabledIcon;
        icon.StopTweens(true, false);
        icon.Activate();
        icon.SetScale(0.0f);
        icon.Sequence({icon.Scale(0.2f, 1.4f).SetEase(Ease::OutSine), icon.Scale(0.1f, 1.0f).SetEase(Ease::InSine)});
      }
    } else if (enabledIcon) {
      Kestro::Entities::Node& icon = *enabledIcon;
      // Stops a pop still running, which would fight the shrink over the scale.
      icon.StopTweens(true, false);
      icon.Sequence({icon.Scale(0.3f, 0.0f).SetEase(Ease::InBack), icon.Finish([&icon] { icon.Deactivate(); })});
    }
  }
  // Written last, because the animated branch compares against the old state.
  isEnabled = enabled;
}

}  // namespace Kestro::Application::Entities
