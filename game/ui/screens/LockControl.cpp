/*
 * Connects the two request events to the Show and Hide handlers defined in the class, with a flag
 * that keeps repeated Subscribe or Unsubscribe calls harmless. This class keeps no count of
 * requests, so each unlock request calls Hide however many locks came before.
 */
#include "game/ui/screens/LockControl.h"

#include "game/core/Events.h"

namespace Kestro::Application::Screens {

KESTRO_TYPE(LockControl, "Kestro.Application.Screens.LockControl", Screen)

void LockControl::Reflect(Engine::TypeBuilder<LockControl>&) {}

void LockControl::Subscribe() {
  Screen::Subscribe();
  if (subscribed_) return;
  subscribed_ = true;
  Events::LockControlRequest() += Subscriber(this, &LockControl::OnLockControlRequest);
  Events::UnlockControlRequest() += Subscriber(this, &LockControl::OnUnlockControlRequest);
}

void LockControl::Unsubscribe() {
  Screen::Unsubscribe();
  if (!subscribed_) return;
  subscribed_ = false;
  Events::LockControlRequest() -= Subscriber(this, &LockControl::OnLockControlRequest);
  Events::UnlockControlRequest() -= Subscriber(this, &LockControl::OnUnlockControlRequest);
}

}  // namespace Kestro::Application::Screens
