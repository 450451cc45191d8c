#pragma once
// The tutorial card's button: an extended button that bounces twice every 1.5 s while idle and
// holds still while pressed.
#include "engine/tween/TweenHandle.h"
#include "game/ui/widgets/ExtendedButton.h"

namespace Kestro::Application::Entities {

class TutorialButton : public ExtendedButton {
  KESTRO_REFLECTED(TutorialButton)

 public:
  static constexpr const char* idleAnimationTweenName = "IdleButtonAnimaton";
  static constexpr float scaleUpTime = 0.07f;
  static constexpr float scaleDownTime = 0.07f;
  static constexpr float delayBetweenScale = 0.1f;
  static constexpr float delay = 1.5f;

  Handle idleSequence;

  void AnimateIdle() override;
  void ButtonDown() override;
  void ButtonUp() override;
  void ButtonExit() override;
};

}  // namespace Kestro::Application::Entities
