/*
 * Opens and closes a column of buttons under a toggle. A click flips the state, UpdateView plays
 * the matching Open or Close, and an event then reports the new state. Availability is asked for
 * again on each opening, so a button whose service has come or gone is placed or hidden the next
 * time the panel opens. The buttons, background, foreground and icon run their own sequences side
 * by side.
 */
#include "game/ui/widgets/SettingsButton.h"

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/tween/Ease.h"
#include "game/core/Events.h"
#include "game/ui/widgets/StatesButton.h"

namespace Kestro::Application::Entities {

using Engine::Tweening::Ease;

KESTRO_TYPE(SettingsButton, "Kestro.Application.Entities.SettingsButton", Kestro::Entities::Button)

void SettingsButton::Reflect(Engine::TypeBuilder<SettingsButton>& t) {
  t.field("icon", &SettingsButton::icon)
      .field("background", &SettingsButton::background)
      .field("foreground", &SettingsButton::foreground)
      .field("buttons", &SettingsButton::buttons)
      .field("foregroundColorClosed", &SettingsButton::foregroundColorClosed)
      .field("foregroundColorOpened", &SettingsButton::foregroundColorOpened)
      .field("backgroundHeightClosed", &SettingsButton::backgroundHeightClosed);
}

// Null entries count as unavailable, a StatesButton is asked about its service, and any other node
// is available.
bool SettingsButton::IsAvailable(const Kestro::Entities::Node* button) {
  if (!button) return false;
  if (const auto* states = dynamic_cast<const StatesButton*>(button)) return const_cast<StatesButton*>(states)->IsServiceAvailable();
  return true;
}

int SettingsButton::AvailableButtonsCount() const {
  int n = 0;
  for (const Kestro::Entities::Node* b : buttons) n += IsAvailable(b) ? 1 : 0;
  return n;
}

int SettingsButton::backgroundHeightOpened() const { return AvailableButtonsCount() * backgroundButtonPadding + 120; }

// Returns one y for each available button, in list order and with no gap for the others. Open
// builds its own list with the same test and order, so index i means the same button in both.
std::vector<float> SettingsButton::Layout() const {
  const int n = AvailableButtonsCount();
  std::vector<float> ys;
  float p = firstButtonOffset;
  int k = 0;
  bool padded = false;
  for (const Kestro::Entities::Node* b : buttons) {
    ++k;
    if (!IsAvailable(b)) continue;
    // Offsets add up as positive numbers and are stored negated, which places the buttons below
    // the origin.
    ys.push_back(-p);
    p += static_cast<float>(backgroundButtonPadding);
    // The last group gets a wider gap under it, once.
    if (!padded && k == n + finishElementsCountPadding) {
      p += static_cast<float>(finishButtonPadding);
      padded = true;
    }
  }
  return ys;
}

void SettingsButton::OnEnable() {
  Button::OnEnable();
  // Set directly and shown without animation, so a panel left open before being disabled comes
  // back closed, with no closing event.
  state = State::Closed;
  UpdateView(false);
}

void SettingsButton::OnPointerClick() {
  Button::OnPointerClick();
  // Flipped before UpdateView, which reads the state to choose the direction.
  state = state == State::Closed ? State::Opened : State::Closed;
  UpdateView(true);
  if (state == State::Opened) Events::SettingPanelOpened().Call();
  else Events::SettingPanelClosed().Call();
}

void SettingsButton::UpdateView(bool animated) {
  if (state == State::Opened) Open(animated);
  else Close(animated);
}

void SettingsButton::Open(bool animated) {
  const int n = AvailableButtonsCount();
  const std::vector<float> ys = Layout();
  std::vector<Kestro::Entities::Node*> laid;
  for (Kestro::Entities::Node* b : buttons)
    if (IsAvailable(b)) laid.push_back(b);
  // Hidden explicitly, because a button shown by an earlier opening may have become unavailable
  // since.
  for (Kestro::Entities::Node* b : buttons)
    if (b && !IsAvailable(b)) b->Deactivate();
  for (std::size_t i = 0; i < laid.size(); ++i) {
    laid[i]->Activate();
    laid[i]->SetPositionY(ys[i]);
  }
  if (!animated) {
    if (foreground) foreground->SetColor(foregroundColorOpened);
    if (background) background->SetHeight(static_cast<float>(n * backgroundButtonPadding + 120));
    for (Kestro::Entities::Node* b : laid) {
      b->StopTweens(true, false);
      // An animated close leaves a button at scale 0 and tilted, so both are put back here.
      b->SetScale(1.0f);
      b->SetRotation(0.0f);
    }
    return;
  }
  Engine::Random& random = world().random();
  // The time step shrinks as buttons are added, so the whole cascade stays short. With 5 buttons d
  // is 0.02 s: button 4 starts growing at 0.16 s and is full size at 0.26 s, and its tilt
  // straightens from 0.18 s to 0.38 s. The check avoids a division by zero when none is available.
  const float d = n > 0 ? 0.1f / static_cast<float>(n) : 0.1f;
  for (std::size_t i = 0; i < laid.size(); ++i) {
    Kestro::Entities::Node& b = *laid[i];
    const float fi = static_cast<float>(i);
    // Stopped before the start values are set, so a closing still under way does not keep driving
    // the scale and tilt.
    b.StopTweens(true, false);
    b.SetScale(0.0f);
    b.SetRotation(random.Range(-tiltMax, tiltMax));
    b.Sequence({b.Delay(2.0f * fi * d), b.Scale(5.0f * d, 1.0f).SetEase(Ease::OutSine)});
    b.Sequence({b.Delay((2.0f * fi + 1.0f) * d), b.Rotate(10.0f * d, 0.0f).SetEase(Ease::OutSine)});
  }
  if (background) {
    background->StopTweens(true, false);
    background->Sequence({background->Size(animationTime, background->GetWidth(),
                                           static_cast<float>(n * backgroundButtonPadding + 140))
                              .SetEase(Ease::OutSine)});
  }
  if (foreground) foreground->Sequence({foreground->Color(animationTime, foregroundColorOpened)});
  // A full turn ends at the angle it began with, so the icon needs no reset; Close turns it the
  // other way.
  if (icon) icon->Sequence({icon->RotateBy(animationTime, 360.0f)});
}

void SettingsButton::Close(bool animated) {
  if (!animated) {
    if (foreground) foreground->SetColor(foregroundColorClosed);
    if (background) background->SetHeight(static_cast<float>(backgroundHeightClosed));
    for (Kestro::Entities::Node* b : buttons)
      if (b) {
        b->StopTweens(true, false);
        b->Deactivate();
      }
    return;
  }
  const int n = AvailableButtonsCount();
  const float d = n > 0 ? 0.1f / static_cast<float>(n) : 0.1f;
  Engine::Random& random = world().random();
  int i = 0;
  // Runs from the last button to the first, so the column folds up in the reverse of its opening
  // order. With 5 buttons the last shrinks at once and the first after 0.16 s.
  for (auto it = buttons.rbegin(); it != buttons.rend(); ++it) {
    if (!*it) continue;
    Kestro::Entities::Node& b = **it;
    const float fi = static_cast<float>(i++);
    b.StopTweens(true, false);
    // Deactivation waits for the shrink to end, or the button would vanish at once. The capture
    // refers to the node itself, not to a loop variable, so it stays valid after the loop.
    b.Sequence({b.Delay(2.0f * fi * d), b.Scale(d, 0.0f).SetEase(Ease::InSine), b.Finish([&b] { b.Deactivate(); })});
    b.Sequence({b.Delay((2.0f * fi + 1.0f) * d), b.Rotate(d, random.Range(-tiltMax, tiltMax)).SetEase(Ease::InSine)});
  }
  if (background) {
    background->StopTweens(true, false);
    background->Sequence({background->Size(animationTime, background->GetWidth(), static_cast<float>(backgroundHeightClosed))
                              .SetEase(Ease::InSine)});
  }
  if (foreground) foreground->Sequence({foreground->Color(animationTime, foregroundColorClosed)});
  if (icon) icon->Sequence({icon->RotateBy(animationTime, -360.0f)});
}

}  // namespace Kestro::Application::Entities
