#pragma once
// The menu's gear: a click unfolds a column of nested buttons under it (the sound, music and
// vibration switches, the privacy settings, the social pages) and a second click folds it away.
// Only available buttons take a place in the column: a switch whose service the device lacks is
// left out, and the background grows with the buttons it holds.
#include <vector>

#include "engine/core/Color.h"
#include "framework/scene/ui/Button.h"

namespace Kestro::Application::Entities {

class SettingsButton : public Kestro::Entities::Button {
  KESTRO_REFLECTED(SettingsButton)

 public:
  enum class State { Closed = 0, Opened = 1 };

  static constexpr int backgroundOpenedHeightMin = 70;
  static constexpr int backgroundButtonPadding = 90;
  static constexpr int finishButtonPadding = 50;
  static constexpr int finishElementsCountPadding = 0;
  static constexpr float firstButtonOffset = 160.0f;
  static constexpr float animationTime = 0.2f;
  static constexpr float tiltMax = 15.0f;

  Kestro::Entities::Node* icon = nullptr;
  Kestro::Entities::Node* background = nullptr;
  Kestro::Entities::Node* foreground = nullptr;
  std::vector<Kestro::Entities::Node*> buttons;  // top to bottom
  Engine::Color foregroundColorClosed{1, 1, 1, 1};
  Engine::Color foregroundColorOpened{1, 1, 1, 1};
  int backgroundHeightClosed = 74;
  State state = State::Closed;

  // Available nested buttons x 90 + 120.
  int backgroundHeightOpened() const;
  int AvailableButtonsCount() const;
  static bool IsAvailable(const Kestro::Entities::Node* button);
  // The y of each available button in the opened column, in `buttons` order (unavailable: none).
  std::vector<float> Layout() const;

  void UpdateView(bool animated);

  void OnEnable() override;
  void OnPointerClick() override;
  using Button::OnPointerClick;

 private:
  void Open(bool animated);
  void Close(bool animated);
};

}  // namespace Kestro::Application::Entities
