/*
 * Connects game events to fixed vibration strengths. Boot runs Initialize, which adds one
 * stateless handler per event; when an event is raised, its handler passes the strength to the
 * Vibration facade. Nothing in this class removes the handlers again.
 */
#include "game/audio/VibrationManager.h"

#include "framework/core/BootTable.h"
#include "game/core/Events.h"

namespace Kestro::Application::Managers {

namespace {

using Kestro::Services::Vibration;
using Style = VibrationManager::Style;

// The strength is a template argument, so each one yields a plain function whose address can be
// subscribed without captured state.
template <Style S>
void Vibrate() {
  Vibration::Vibrate(S);
}
// For events that carry a payload: T must match the event's argument, which is ignored.
template <Style S, class T>
void VibrateWith(T) {
  Vibration::Vibrate(S);
}
// Gives an event an explicit row in the table with no haptic effect.
void Nothing() {}

}  // namespace

void VibrationManager::Initialize() { Subscribe(); }

// The haptic table, in order. Turning vibration on is felt; turning it off has nothing to feel.
void VibrationManager::Subscribe() {
  Events::VibrationEnabled() += Subscriber(&Vibrate<Style::Heavy>);
  Events::VibrationDisabled() += Subscriber(&Nothing);
  Events::PlayerJumped() += Subscriber(&Vibrate<Style::Medium>);
  Events::PlayerLanded() += Subscriber(&Vibrate<Style::Medium>);
  Events::PlayerCollidedObstacle() += Subscriber(&VibrateWith<Style::Medium, Generation::ObstacleBase*>);
  Events::PlayerStickCollidedObstacle() += Subscriber(&VibrateWith<Style::Medium, Generation::ObstacleBase*>);
  Events::PlayerCoinCollected() += Subscriber(&Vibrate<Style::Light>);
  Events::KeyFlewToPlayer() += Subscriber(&Vibrate<Style::Medium>);
  Events::ButtonClicked() += Subscriber(&Vibrate<Style::Medium>);
  Events::FinishPlaceTextAnimationFinished() += Subscriber(&Vibrate<Style::Medium>);
  Events::CoinToCounterFinish() += Subscriber(&Vibrate<Style::Medium>);
  Events::FinishCoinPulsed() += Subscriber(&Vibrate<Style::Light>);
  Events::StoreButtonPulsed() += Subscriber(&Vibrate<Style::Light>);
  Events::RingCollected() += Subscriber(&Vibrate<Style::Light>);
  Events::KeyToCounterFinish() += Subscriber(&Vibrate<Style::Light>);
  Events::StarShaked() += Subscriber(&Vibrate<Style::Light>);
  Events::StoreItemRandomStep() += Subscriber(&VibrateWith<Style::Medium, float>);
}

}  // namespace Kestro::Application::Managers

// Registers Initialize under the boot key; no code in this file calls it directly.
KESTRO_CLASS_INITIALISER(Kestro::Application::Managers::VibrationManager::bootKey,
                         &Kestro::Application::Managers::VibrationManager::Initialize)
