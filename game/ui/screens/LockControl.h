#pragma once
// An invisible screen over the whole canvas that swallows input while the store runs its random
// unlock: shown on LockControlRequest, hidden on UnlockControlRequest.
#include "game/ui/screens/Screen.h"

namespace Kestro::Application::Screens {

class LockControl : public Screen {
  KESTRO_REFLECTED(LockControl)

 public:
  void Subscribe() override;
  void Unsubscribe() override;

 private:
  void OnLockControlRequest() { Show(); }
  void OnUnlockControlRequest() { Hide(); }
  bool subscribed_ = false;
};

}  // namespace Kestro::Application::Screens
