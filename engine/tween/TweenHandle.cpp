/*
 * Forwards calls to a tween only while Get() still recognises it. Killing or recycling a tween
 * changes its generation, so an old handle cannot reach whatever later reuses the object.
 */
#include "engine/tween/TweenHandle.h"

#include "engine/tween/Tween.h"

namespace Engine::Tweening {

Tween* TweenHandle::Get() const {
  return tween_ && tween_->generation_ == generation_ && !tween_->Halted() ? tween_ : nullptr;
}
void TweenHandle::Kill(bool complete) const {
  if (Tween* t = Get()) t->Kill(complete);
}
void TweenHandle::Complete() const {
  if (Tween* t = Get()) t->Complete();
}
void TweenHandle::Pause() const {
  if (Tween* t = Get()) t->Pause();
}
void TweenHandle::Play() const {
  if (Tween* t = Get()) t->Play();
}
bool TweenHandle::IsPlaying() const {
  const Tween* t = Get();
  return t && t->IsPlaying();
}

}  // namespace Engine::Tweening
