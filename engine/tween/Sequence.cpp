/*
 * Keeps a sorted timeline of child tweens and callbacks and plays it by driving the children's
 * playheads. The building calls insert items or shift times, and CheckOpen refuses them once
 * playback has begun or the sequence is killed. After that the inherited Goto calls Apply, which
 * turns the sequence's time into a local position for the children it reaches and calls their
 * Goto, so nested sequences recurse in the same way. duration_ is the end of the timeline;
 * lastStart_ is where Join places its tween.
 */
#include "engine/tween/Sequence.h"

#include <algorithm>
#include <stdexcept>

#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweener.h"

namespace Engine::Tweening {

void Sequence::CheckOpen() const {
  if (Halted()) throw std::logic_error("A killed sequence cannot be changed");
  if (begun_) throw std::logic_error("A sequence cannot be changed once it has started playing");
}

// All checks on the tween run before parent_ is set, so a rejected tween stays independent and the
// timeline is unchanged.
void Sequence::Add(float start, Tween* tween, Callback fn) {
  CheckOpen();
  start = std::max(0.0f, start);
  float end = start;
  if (tween) {
    if (tween == this) throw std::invalid_argument("A sequence cannot contain itself");
    if (&tween->manager() != &manager()) throw std::invalid_argument("A tween of another manager cannot be nested");
    if (tween->Halted()) throw std::invalid_argument("A killed tween cannot be added to a sequence");
    if (tween->parent_) throw std::invalid_argument("The tween is already in a sequence");
    if (tween->begun_) throw std::invalid_argument("A tween that has started playing cannot be added to a sequence");
    if (tween->EffectiveLoops() < 0) throw std::invalid_argument("An endlessly looping tween cannot be nested");
    tween->parent_ = this;
    // The length is read once, delay and loops included: start 1 with delay 0.5 and two loops of 1
    // s ends at 3.5.
    end = start + static_cast<float>(tween->TotalDuration());
  }
  // upper_bound lands after items with an equal start, which keeps them in the order they were
  // added.
  const auto at = std::upper_bound(items_.begin(), items_.end(), start,
                                   [](float s, const Item& item) { return s < item.start; });
  items_.insert(at, Item{start, tween, std::move(fn)});
  duration_ = std::max(duration_, end);
}

Sequence& Sequence::Append(Tween& tween) {
  // Taken before Add, which moves duration_ to the end of the new tween.
  const float start = duration_;
  Add(start, &tween, nullptr);
  lastStart_ = start;
  return *this;
}

Sequence& Sequence::Join(Tween& tween) {
  Add(lastStart_, &tween, nullptr);
  return *this;
}

Sequence& Sequence::Insert(float time, Tween& tween) {
  Add(time, &tween, nullptr);
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  CheckOpen();
  duration_ += std::max(0.0f, seconds);
  return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
  CheckOpen();
  seconds = std::max(0.0f, seconds);
  // Shifting every start by the same amount keeps items_ sorted.
  for (Item& item : items_) item.start += seconds;
  duration_ += seconds;
  lastStart_ += seconds;
  return *this;
}

Sequence& Sequence::AppendCallback(Callback fn) {
  Add(duration_, nullptr, std::move(fn));
  return *this;
}

Sequence& Sequence::InsertCallback(float time, Callback fn) {
  Add(time, nullptr, std::move(fn));
  return *this;
}

// The base reset leaves OutQuad, which would bend the whole timeline, so Linear is put back.
void Sequence::Reset() {
  Tween::Reset();
  ease_ = Ease::Linear;
  items_.clear();
  lastStart_ = 0.0f;
}

void Sequence::LoseTarget(const Object* object, const Component* component) {
  for (Item& item : items_) {
    if (!item.tween) continue;
    if (auto* s = item.tween->AsSequence()) {
      s->LoseTarget(object, component);
      continue;
    }
    const TweenTarget& t = item.tween->target();
    // Nested tweens ignore Kill, so a flag is set instead and the rest of the sequence plays on.
    if ((object && t.object == object) || (component && t.component == component))
      static_cast<Tweener*>(item.tween)->targetLost_ = true;
  }
}

void Sequence::Apply(int, float time, float previousTime, bool includeStart, bool silent) {
  if (ease() != Ease::Linear && duration_ > 0.0f) {
    time = Evaluate(ease(), time / duration_) * duration_;
    previousTime = Evaluate(ease(), previousTime / duration_) * duration_;
  }
  // Items are visited in timeline order going forwards and in reverse going backwards, so tweens
  // of one target hand over to each other in the right order. Nothing is added once playing, so
  // the indices stay good while callbacks run.
  if (time >= previousTime) {
    for (std::size_t i = 0; i < items_.size(); ++i) {
      Item& item = items_[i];
      if (time < item.start) break;
      if (!item.tween) {
        // Going forwards the span excludes previousTime and includes time: a callback at 2 fires
        // on the step 1.9 to 2 and not again on 2 to 2.1.
        const bool reached = item.start > previousTime || (includeStart && item.start >= previousTime);
        if (!silent && reached && !Fire(item.callback)) return;
        continue;
      }
      Tween& child = *item.tween;
      const double at = std::min(static_cast<double>(time - item.start), child.TotalDuration());
      // A child that has not begun needs a Goto even at position 0, to start it. One already
      // resting at its end is skipped, so it does not overwrite later tweens of the same target.
      if (!child.begun_ || child.position_ != at) child.Goto(at, silent);
      if (Halted()) return;
    }
  } else {
    for (std::size_t i = items_.size(); i-- > 0;) {
      Item& item = items_[i];
      if (!item.tween) {
        // Going backwards the span includes time and excludes previousTime, so a callback at the
        // turning point of a yoyo does not fire twice.
        const bool reached = item.start >= time && item.start < previousTime;
        if (!silent && reached && !Fire(item.callback)) return;
        continue;
      }
      Tween& child = *item.tween;
      if (!child.begun_) continue;
      // A child lying wholly after the playhead is clamped to 0, which puts it back at its start.
      const double at = std::clamp(static_cast<double>(time - item.start), 0.0, child.TotalDuration());
      if (child.position_ != at) child.Goto(at, silent);
      if (Halted()) return;
    }
  }
}

}  // namespace Engine::Tweening
