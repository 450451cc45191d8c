/*
 * Shows and switches a device service through one shared click path. StatesButton owns the path: a
 * click toggles the service, redraws the icon from the state the service then reports, and raises
 * the event for the settings column. The subclasses only forward the questions to their service
 * and keep no copy of its state, so the icon is right as of the last enable or click.
 */
#include "game/ui/widgets/StatesButton.h"

#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "framework/resources/scenes/SpritesManager.h"
#include "framework/services/device/Music.h"
#include "framework/services/device/Permissions.h"
#include "framework/services/device/Sound.h"
#include "framework/services/device/Vibration.h"
#include "game/core/Events.h"

namespace Kestro::Application::Entities {

KESTRO_TYPE(StatesButton, "Kestro.Application.Entities.StatesButton", Kestro::Entities::Button)
KESTRO_TYPE(SoundButton, "Kestro.Application.Entities.SoundButton", StatesButton)
KESTRO_TYPE(MusicButton, "Kestro.Application.Entities.MusicButton", StatesButton)
KESTRO_TYPE(VibrationButton, "Kestro.Application.Entities.VibrationButton", StatesButton)
KESTRO_TYPE(GDPRButton, "Kestro.Application.Entities.GDPRButton", StatesButton)

void StatesButton::Reflect(Engine::TypeBuilder<StatesButton>& t) {
  t.field("icon", &StatesButton::icon)
      .field("enableIconSprite", &StatesButton::enableIconSprite)
      .field("disableIconSprite", &StatesButton::disableIconSprite);
}
void SoundButton::Reflect(Engine::TypeBuilder<SoundButton>&) {}
void MusicButton::Reflect(Engine::TypeBuilder<MusicButton>&) {}
void VibrationButton::Reflect(Engine::TypeBuilder<VibrationButton>&) {}
void GDPRButton::Reflect(Engine::TypeBuilder<GDPRButton>&) {}

void StatesButton::UpdateView() {
  if (!icon) return;
  // The state is asked of the service on each call. A missing icon, image or sprite name leaves
  // the current picture in place.
  const std::string& name = IsServiceEnabled() ? enableIconSprite : disableIconSprite;
  auto* image = icon->GetComponent<Engine::UI::Image>();
  if (!image || name.empty()) return;
  // The icon keeps its laid-out size: only the picture changes.
  image->sprite = Kestro::Managers::SpritesManager::LoadSprite(name);
}

void StatesButton::OnEnable() {
  // The service may have been switched elsewhere while this button was disabled, so the icon is
  // read afresh.
  Button::OnEnable();
  UpdateView();
}

void StatesButton::OnPointerClick() {
  Button::OnPointerClick();
  // The toggle must come before UpdateView, which would otherwise draw the old state.
  ToggleServiceState();
  UpdateView();
  Events::NestedInSettingsButtonClicked().Call();
}

void SoundButton::ToggleServiceState() { Services::Sound::ToggleState(); }
bool SoundButton::IsServiceEnabled() { return Services::Sound::IsEnabled(); }

void MusicButton::ToggleServiceState() { Services::Music::ToggleState(); }
bool MusicButton::IsServiceEnabled() { return Services::Music::IsEnabled(); }

void VibrationButton::ToggleServiceState() { Services::Vibration::ToggleState(); }
bool VibrationButton::IsServiceAvailable() { return Services::Vibration::IsAvailable(); }
bool VibrationButton::IsServiceEnabled() { return Services::Vibration::IsEnabled(); }

// Nothing is switched here: the click opens a screen. IsServiceEnabled is not overridden, so the
// base answer of true keeps the enabled sprite on the icon.
void GDPRButton::ToggleServiceState() { Services::Permissions::ShowPrivacySettings(); }
bool GDPRButton::IsServiceAvailable() { return Services::Permissions::IsPrivacySettingsAvailable(); }

}  // namespace Kestro::Application::Entities
