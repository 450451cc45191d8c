#pragma once
// A timeline of tweens, intervals and callbacks. Tweens added to a sequence belong to it: they
// play when the sequence's playhead reaches them and end with it. Build a sequence in the frame
// it is made, before its first step; tweens added must not have started either, and their
// settings (delay, loops, duration) are read when they are added. The sequence's ease bends its
// whole timeline.
#include <vector>

#include "engine/tween/Tween.h"

namespace Engine::Tweening {

class Sequence final : public Tween {
 public:
  // Made with room for a typical timeline and name: a recycled sequence is refilled without
  // growing (a sound's two small sequences, an effect's few steps).
  explicit Sequence(TweenManager& manager) : Tween(manager) {
    items_.reserve(8);
    ReserveId(32);
  }

  // At the end of the timeline.
  Sequence& Append(Tween& tween);
  // At the start of the most recently appended (or joined) tween.
  Sequence& Join(Tween& tween);
  // At a time on the timeline (seconds), which may lie beyond the end.
  Sequence& Insert(float time, Tween& tween);
  Sequence& AppendInterval(float seconds);
  // Pushes everything already in the sequence later.
  Sequence& PrependInterval(float seconds);
  Sequence& AppendCallback(Callback fn);
  Sequence& InsertCallback(float time, Callback fn);

  // ---- the chainable settings of Tween, returning Sequence& -------------------------------
  Sequence& SetDelay(float s) { return Self(Tween::SetDelay(s)); }
  Sequence& SetLoops(int n, LoopType type = LoopType::Restart) { return Self(Tween::SetLoops(n, type)); }
  Sequence& SetEase(Ease e) { return Self(Tween::SetEase(e)); }
  Sequence& SetId(std::string_view id) { return Self(Tween::SetId(id)); }
  Sequence& SetTarget(TweenTarget t) { return Self(Tween::SetTarget(t)); }
  Sequence& SetTimeScale(float s) { return Self(Tween::SetTimeScale(s)); }
  Sequence& SetIgnoreTimeScale(bool i = true) { return Self(Tween::SetIgnoreTimeScale(i)); }
  Sequence& SetPaused(bool p) { return Self(Tween::SetPaused(p)); }
  Sequence& OnStart(Callback fn) { return Self(Tween::OnStart(std::move(fn))); }
  Sequence& OnUpdate(Callback fn) { return Self(Tween::OnUpdate(std::move(fn))); }
  Sequence& OnStepComplete(Callback fn) { return Self(Tween::OnStepComplete(std::move(fn))); }
  Sequence& OnComplete(Callback fn) { return Self(Tween::OnComplete(std::move(fn))); }
  Sequence& OnKill(Callback fn) { return Self(Tween::OnKill(std::move(fn))); }

 private:
  friend class TweenManager;

  struct Item {
    float start = 0.0f;
    Tween* tween = nullptr;  // or a callback
    Callback callback;
  };

  Sequence& Self(Tween&) { return *this; }
  void Add(float start, Tween* tween, Callback fn);
  void CheckOpen() const;
  void Apply(int loop, float time, float previousTime, bool includeStart, bool silent) override;
  void Reset() override;
  bool ContinuesAcrossLoops() const override { return false; }
  Sequence* AsSequence() override { return this; }
  // Marks nested tweens aimed at a destroyed object or component; they stop touching it.
  void LoseTarget(const Object* object, const Component* component);

  std::vector<Item> items_;  // by start time, then by the order they were added
  float lastStart_ = 0.0f;
};

}  // namespace Engine::Tweening
