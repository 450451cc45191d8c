/*
 * Holds the settings and the playhead logic shared by all tweens. Goto is the centre: it clamps a
 * position on the whole timeline, runs Startup once when the delay is passed, splits the move into
 * loops and hands each piece through RenderLoop to the virtual Apply. Callbacks run in the middle
 * of this and may kill the tween, so Goto checks Halted or the result of Fire after them and stops
 * early. Kill only marks the tween and makes its handles stale; Complete jumps to the end through
 * Goto and then kills.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Engine::Tweening {

namespace {
// A tiny loop against a long frame would otherwise run thousands of loops in one step.
constexpr int kMaxLoopsPerStep = 256;

// Goto has many early returns, and the destructor lowers the depth on each of them. Complete reads
// the depth to tell whether it was called from inside a step.
struct DepthGuard {
  int& depth;
  explicit DepthGuard(int& d) : depth(d) { ++depth; }
  ~DepthGuard() { --depth; }
};
}  // namespace

// ---- settings --------------------------------------------------------------------------------

Tween::~Tween() = default;

Tween& Tween::SetDelay(float seconds) {
  delay_ = std::max(0.0f, seconds);
  return *this;
}
Tween& Tween::SetLoops(int loops, LoopType type) {
  loops_ = loops < 0 ? -1 : std::max(1, loops);
  loopType_ = type;
  return *this;
}
Tween& Tween::SetEase(Ease ease) {
  ease_ = ease;
  return *this;
}
Tween& Tween::SetId(std::string_view id) {
  id_.assign(id.data(), id.size());  // into the recycled tween's own storage
  return *this;
}
Tween& Tween::SetTarget(TweenTarget target) {
  // WatchTarget receives the target by reference and may add to it, so it runs before the target
  // is stored.
  WatchTarget(target);
  target_ = target;
  return *this;
}
Tween& Tween::SetTimeScale(float scale) {
  timeScale_ = std::max(0.0f, scale);
  return *this;
}
Tween& Tween::SetIgnoreTimeScale(bool ignore) {
  ignoreTimeScale_ = ignore;
  return *this;
}
Tween& Tween::SetPaused(bool paused) {
  paused_ = paused;
  return *this;
}
Tween& Tween::OnStart(Callback fn) {
  onStart_ = std::move(fn);
  return *this;
}
Tween& Tween::OnUpdate(Callback fn) {
  onUpdate_ = std::move(fn);
  return *this;
}
Tween& Tween::OnStepComplete(Callback fn) {
  onStepComplete_ = std::move(fn);
  return *this;
}
Tween& Tween::OnComplete(Callback fn) {
  onComplete_ = std::move(fn);
  return *this;
}
Tween& Tween::OnKill(Callback fn) {
  onKill_ = std::move(fn);
  return *this;
}

// ---- control ---------------------------------------------------------------------------------

void Tween::Kill(bool complete) {
  if (Halted() || parent_) return;
  if (complete) {
    Complete();
    return;
  }
  // Set before onKill_ runs, so a Kill or Complete made from that callback returns at once.
  killed_ = true;
  ++generation_;  // handles see it gone at once; the object waits for the pool until the step ends
  if (onKill_) onKill_();
}

void Tween::Complete() {
  if (Halted() || parent_) return;
  if (gotoDepth_ > 0) {  // called from one of its own callbacks: finish once that step is done
    completeRequested_ = true;
    return;
  }
  // An endless tween has no end to jump to, so it is cut off after its current loop: with 3 loops
  // completed, loops_ becomes 4.
  if (loops_ < 0) loops_ = completedLoops_ + 1;
  if (!complete_) Goto(TotalDuration(), false);
  Kill();
}

// ---- queries ---------------------------------------------------------------------------------

double Tween::TotalDuration() const {
  const int loops = EffectiveLoops();
  if (loops < 0) return std::numeric_limits<double>::infinity();
  return static_cast<double>(delay_) + static_cast<double>(duration_) * loops;
}

// A zero-length tween counts as one loop even when set to repeat forever, which keeps its total
// finite and lets it complete.
int Tween::EffectiveLoops() const { return duration_ <= 0.0f ? 1 : loops_; }

float Tween::Elapsed(bool includeLoops) const {
  const double played = std::max(0.0, position_ - delay_);
  if (includeLoops || duration_ <= 0.0f) return static_cast<float>(played);
  // After the last loop completedLoops_ equals the loop count, so the index is capped. With three
  // loops of 2 s finished, played is 6 and loop is 2, giving 2 rather than 0.
  const int loop = std::min(completedLoops_, EffectiveLoops() < 0 ? completedLoops_ : EffectiveLoops() - 1);
  return static_cast<float>(played - static_cast<double>(duration_) * loop);
}

float Tween::Duration(bool includeLoops) const {
  if (!includeLoops) return duration_;
  const int loops = EffectiveLoops();
  return loops < 0 ? std::numeric_limits<float>::infinity() : duration_ * static_cast<float>(loops);
}

bool Tween::Fire(const Callback& fn) {
  if (fn) fn();
  return !Halted();
}

// generation_ and pooled_ are left alone here; the manager changes them when it releases or reuses
// the tween.
void Tween::Reset() {
  parent_ = nullptr;
  id_.clear();
  target_ = {};
  onStart_ = onUpdate_ = onStepComplete_ = onComplete_ = onKill_ = nullptr;
  position_ = 0.0;
  duration_ = delay_ = 0.0f;
  timeScale_ = 1.0f;
  loops_ = 1;
  completedLoops_ = 0;
  gotoDepth_ = 0;
  loopType_ = LoopType::Restart;
  ease_ = Ease::OutQuad;
  ignoreTimeScale_ = paused_ = begun_ = started_ = complete_ = killed_ = completeRequested_ = false;
}

// ---- the playhead ----------------------------------------------------------------------------

void Tween::RenderLoop(int loop, float local, float previousLocal, bool includeStart, bool silent) {
  if (loopType_ == LoopType::Yoyo && loop % 2 == 1) {
    // Odd loops are mirrored: with duration 2, a move from 0 to 0.5 becomes 2 to 1.5. Time then
    // falls, which is how a sequence knows to play backwards.
    Apply(loop, duration_ - local, duration_ - previousLocal, false, silent);
  } else {
    Apply(loop, local, previousLocal, includeStart, silent);
  }
}

bool Tween::EndLoop(int loop, bool silent) {
  // Stored before the callback so that it sees the new count.
  completedLoops_ = loop + 1;
  return silent || Fire(onStepComplete_);
}

void Tween::Goto(double position, bool silent) {
  DepthGuard guard(gotoDepth_);
  const double total = TotalDuration();
  const double target = std::clamp(position, 0.0, total);
  double previous = begun_ ? position_ : 0.0;
  begun_ = true;
  position_ = target;
  // Moving back below the end clears the flag, so a nested tween can complete again in the next
  // pass of its sequence.
  if (target < total) complete_ = false;

  const float d = duration_;
  const int loops = EffectiveLoops();
  if (target < delay_) {
    // Only a sequence playing backwards brings a tween back into its delay: show the start.
    if (started_ && previous >= delay_) {
      completedLoops_ = 0;
      RenderLoop(0, 0.0f, std::min(static_cast<float>(previous - delay_), d), false, silent);
    }
    return;
  }
  bool includeStart = false;
  if (!started_) {
    started_ = true;
    Startup();
    includeStart = true;
    // Only time past the delay counts as played: with delay 1 and a first landing at 1.25, the
    // move rendered is 0 to 0.25.
    previous = delay_;
    if (!silent && !Fire(onStart_)) return;
  }

  const double t = target - delay_;
  const double pt = std::max(0.0, previous - delay_);
  // A boundary belongs to the next loop, except the very last one. With three loops of 2 s, 4
  // gives loop 2, and 6 gives 3, capped to 2, so the final frame shows the end of the last loop.
  auto loopOf = [&](double x) {
    if (d <= 0.0f) return 0;
    int k = static_cast<int>(std::floor(x / d));
    if (loops > 0) k = std::min(k, loops - 1);
    return k;
  };
  const int current = loopOf(t);
  int last = loopOf(pt);
  const auto localIn = [&](double x, int k) { return static_cast<float>(x - static_cast<double>(d) * k); };

  if (current == last) {
    RenderLoop(current, localIn(t, current), localIn(pt, last), includeStart, silent);
  } else if (current > last) {
    // The old loop is played out to its end first, so callbacks and end values near the boundary
    // are not skipped.
    RenderLoop(last, d, localIn(pt, last), includeStart, silent);
    if (Halted() || !EndLoop(last, silent)) return;
    // Going from loop 0 to 1000, last becomes 744 and 256 loops are run. The skipped ones fire no
    // callbacks, but completedLoops_ stays right because EndLoop derives it from the loop index.
    if (current - last > kMaxLoopsPerStep) last = current - kMaxLoopsPerStep;
    for (int k = last + 1; k <= current; ++k) {
      const bool rewinds = loopType_ == LoopType::Restart || (loopType_ == LoopType::Incremental && !ContinuesAcrossLoops());
      // A silent pass back to the start, so nested tweens replay from their beginning without
      // callbacks firing in reverse.
      if (rewinds) RenderLoop(k, 0.0f, d, false, true);
      const float to = k == current ? localIn(t, k) : d;
      // After a rewind, items at time 0 must be reached again. A yoyo loop has just passed them on
      // its way back, so it leaves them out.
      RenderLoop(k, to, 0.0f, rewinds, silent);
      if (Halted()) return;
      if (k < current && !EndLoop(k, silent)) return;
    }
  } else {
    // A backward jump renders only the loop it lands in, coming from that loop's end.
    completedLoops_ = current;
    RenderLoop(current, localIn(t, current), d, false, silent);
  }
  if (Halted()) return;
  if (!silent && !Fire(onUpdate_)) return;

  // Comparing with previous makes completion fire once, on the step that crosses the end. A
  // zero-length tween has previous equal to total on its first step, so it needs the branch below.
  if (target >= total && previous < total) {
    complete_ = true;
    if (!EndLoop(loops - 1, silent)) return;
    if (!silent) Fire(onComplete_);
  } else if (target >= total && d <= 0.0f && includeStart) {
    // A zero-length tween completes at its first step.
    complete_ = true;
    if (!EndLoop(0, silent)) return;
    if (!silent) Fire(onComplete_);
  }
}

}  // namespace Engine::Tweening
