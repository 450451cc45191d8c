#pragma once
// A weak reference to a tween. References returned by the factories stay valid until the tween is
// killed (which includes finishing); tweens are pooled and reused afterwards, so keep a handle,
// not a reference or pointer, when you may look at a tween after it ended. Get() is nullptr then.
// Handles must not outlive the TweenManager (the World) that made them.
#include <cstdint>

#include "engine/tween/Fwd.h"

namespace Engine::Tweening {

class TweenHandle {
 public:
  TweenHandle() = default;
  TweenHandle(Tween* tween, std::uint32_t generation) : tween_(tween), generation_(generation) {}

  Tween* Get() const;
  bool IsActive() const { return Get() != nullptr; }
  explicit operator bool() const { return IsActive(); }
  // No-ops on a tween that is gone.
  void Kill(bool complete = false) const;
  void Complete() const;
  void Pause() const;
  void Play() const;
  bool IsPlaying() const;

 private:
  Tween* tween_ = nullptr;
  std::uint32_t generation_ = 0;
};

}  // namespace Engine::Tweening
