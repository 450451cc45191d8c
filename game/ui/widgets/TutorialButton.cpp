/*
 * Runs a looping double bounce on the button and pauses it during a press. AnimateIdle stores the
 * handle that the pointer methods pause and resume.
 */
#include "game/ui/widgets/TutorialButton.h"

namespace Kestro::Application::Entities {

KESTRO_TYPE(TutorialButton, "Kestro.Application.Entities.TutorialButton", ExtendedButton)

void TutorialButton::Reflect(Engine::TypeBuilder<TutorialButton>&) {}

void TutorialButton::AnimateIdle() {
  using Engine::Tweening::Ease;
  // The previous loop is stopped by name first, so two never scale the button together.
  StopTween(idleAnimationTweenName, false);
  // One round lasts 1.5 + 0.07 + 0.07 + 0.1 + 0.07 + 0.07 = 1.88 s.
  SequenceOf* made = Sequence({Delay(delay), Scale(scaleUpTime, 1.1f).SetEase(Ease::OutSine), Scale(scaleDownTime, 1.0f),
                               Delay(delayBetweenScale), Scale(scaleUpTime, 1.1f).SetEase(Ease::OutSine),
                               Scale(scaleDownTime, 1.0f), Loops(), Name(idleAnimationTweenName)});
  idleSequence = made ? made->handle() : Handle();
}

void TutorialButton::ButtonDown() {
  ExtendedButton::ButtonDown();
  idleSequence.Pause();
}

void TutorialButton::ButtonUp() {
  ExtendedButton::ButtonUp();
  idleSequence.Play();
}

// A pointer that slides off while pressed resumes the bounce too.
void TutorialButton::ButtonExit() {
  ExtendedButton::ButtonExit();
  idleSequence.Play();
}

}  // namespace Kestro::Application::Entities
