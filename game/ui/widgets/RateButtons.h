#pragma once
// The rate popup's own buttons: a star that lights when chosen (and blinks when the hand of the
// popup's animation taps it), and a close button that stays greyed until it may be used.
#include <string>

#include "engine/core/Color.h"
#include "game/ui/widgets/ExtendedButton.h"

namespace Kestro::Application::Entities {

class RateStarButton : public ExtendedButton {
  KESTRO_REFLECTED(RateStarButton)

 public:
  static constexpr const char* pressEventName = "Press";
  static constexpr float pressBlinkTime = 0.15f;

  std::string activeSprite;
  std::string inactiveSprite;
  bool isActive = false;

  void SetButtonActivation(bool active);

  void OnEnable() override;
  void Subscribe() override;
  void Unsubscribe() override;
  void ButtonDown() override;

 private:
  void ShowSprite(const std::string& sprite);
  void OnSkeletonEvent(const std::string& text);
  bool subscribed_ = false;
};

class RateCloseButton : public ExtendedButton {
  KESTRO_REFLECTED(RateCloseButton)

 public:
  Kestro::Entities::Node* background = nullptr;
  Engine::Color activeColor{1, 1, 1, 1};
  Engine::Color inactiveColor{0.6f, 0.6f, 0.6f, 1};

  void SetButtonActivation(bool active);
  void OnEnable() override;
};

}  // namespace Kestro::Application::Entities
