#pragma once
// The common part of every tween (a Tweener moving a value, a Sequence of tweens and callbacks):
// delay, loops, ease, id, target, time scale, callbacks, and the playhead on its timeline.
//
// Timing (the TweenManager calls this from the frame's tween step): a tween made during a frame
// starts at the next tween step without advancing - whatever sits at time 0 runs then - and
// advances from the frame after. Start values are read when the playhead first passes the delay.
//
// Lifetime: a finished tween is killed. A reference to a tween stays valid until it is killed;
// after that the object is reused by the pool, so keep a TweenHandle to look at it later.
// Tweens nested in a sequence belong to it: kill, complete, pause and play act on the sequence.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/tween/Ease.h"
#include "engine/tween/Fwd.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenTarget.h"

namespace Engine::Tweening {

enum class LoopType {
  Restart,      // each loop starts again from the start
  Yoyo,         // every other loop plays backwards
  Incremental,  // each loop continues from where the last one ended (sequences, quaternion
                // rotations and shakes: as Restart)
};

class Tween {
 public:
  using Callback = std::function<void()>;

  virtual ~Tween();
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  // ---- settings (chainable; Tweener and Sequence return their own type) ----------------------
  Tween& SetDelay(float seconds);
  // loops < 0 repeats forever; 0 counts as 1.
  Tween& SetLoops(int loops, LoopType type = LoopType::Restart);
  Tween& SetEase(Ease ease);
  Tween& SetId(std::string_view id);
  Tween& SetTarget(TweenTarget target);
  Tween& SetTimeScale(float scale);
  // Advance by the unscaled frame time (menus while the game is paused or slowed).
  Tween& SetIgnoreTimeScale(bool ignore = true);
  Tween& SetPaused(bool paused);

  Tween& OnStart(Callback fn);         // the playhead first passed the delay
  Tween& OnUpdate(Callback fn);        // after every step that moved the playhead
  Tween& OnStepComplete(Callback fn);  // every finished loop
  Tween& OnComplete(Callback fn);      // the last loop finished
  Tween& OnKill(Callback fn);          // the tween ended: killed, completed or its target destroyed

  // ---- control ------------------------------------------------------------------------------
  // Ends the tween now; with complete, first jumps to the end like Complete().
  void Kill(bool complete = false);
  // Jumps to the end (an endless tween: the end of its current loop), firing the callbacks on the
  // way and the completion callbacks, then kills it.
  void Complete();
  void Pause() { SetPaused(true); }
  void Play() { SetPaused(false); }
  void TogglePause() { SetPaused(!paused_); }

  // ---- queries ------------------------------------------------------------------------------
  bool IsActive() const { return !Halted(); }
  bool IsPlaying() const { return IsActive() && !paused_ && !complete_; }
  bool IsPaused() const { return paused_; }
  bool IsComplete() const { return complete_; }
  bool IsNested() const { return parent_ != nullptr; }
  // Time played past the delay: across loops, or within the current loop.
  float Elapsed(bool includeLoops = true) const;
  // One loop, or all loops (infinite for endless tweens); the delay is not included.
  float Duration(bool includeLoops = true) const;
  int CompletedLoops() const { return completedLoops_; }
  float delay() const { return delay_; }
  int loops() const { return loops_; }
  LoopType loopType() const { return loopType_; }
  Ease ease() const { return ease_; }
  float timeScale() const { return timeScale_; }
  bool ignoresTimeScale() const { return ignoreTimeScale_; }
  const std::string& id() const { return id_; }
  const TweenTarget& target() const { return target_; }
  TweenHandle handle() { return TweenHandle(this, generation_); }
  TweenManager& manager() const { return *manager_; }

 protected:
  explicit Tween(TweenManager& manager) : manager_(&manager) {}
  // Room for an id of that length, so that naming the recycled tween later copies into it.
  void ReserveId(std::size_t length) { id_.reserve(length); }

  // The playhead first passed the delay: read start values.
  virtual void Startup() {}
  // Show the state at `time` within loop `loop` (already folded for yoyo), coming from
  // `previousTime`. includeStart: something sitting exactly at previousTime is reached too.
  // silent: a rewind; no callbacks.
  virtual void Apply(int loop, float time, float previousTime, bool includeStart, bool silent) = 0;
  // Back to a blank tween for the pool.
  virtual void Reset();
  virtual Sequence* AsSequence() { return nullptr; }
  // Lets a tween keep watching what it writes to whatever identifies it.
  virtual void WatchTarget(TweenTarget&) const {}
  // Sequences rewind each loop for Incremental too.
  virtual bool ContinuesAcrossLoops() const { return loopType_ == LoopType::Incremental; }

  // Runs fn if set; false when the tween (or its sequence) was killed by it.
  bool Fire(const Callback& fn);
  bool Halted() const { return killed_ || (parent_ && parent_->Halted()); }
  // Delay plus every loop; infinite for endless tweens.
  double TotalDuration() const;
  float duration_ = 0.0f;

 private:
  friend class TweenManager;
  friend class Sequence;
  friend class TweenHandle;

  void Goto(double position, bool silent);
  void RenderLoop(int loop, float local, float previousLocal, bool includeStart, bool silent);
  bool EndLoop(int loop, bool silent);
  int EffectiveLoops() const;

  TweenManager* manager_;
  Tween* parent_ = nullptr;
  std::string id_;
  TweenTarget target_;
  Callback onStart_, onUpdate_, onStepComplete_, onComplete_, onKill_;
  double position_ = 0.0;  // on the whole timeline, delay included
  float delay_ = 0.0f;
  float timeScale_ = 1.0f;
  int loops_ = 1;
  int completedLoops_ = 0;
  std::uint32_t generation_ = 1;
  int gotoDepth_ = 0;
  LoopType loopType_ = LoopType::Restart;
  Ease ease_ = Ease::OutQuad;
  bool ignoreTimeScale_ = false;
  bool paused_ = false;
  bool begun_ = false;    // had its first step
  bool started_ = false;  // passed the delay; start values read
  bool complete_ = false;
  bool killed_ = false;
  bool pooled_ = false;  // waiting in the pool for reuse
  bool completeRequested_ = false;  // Complete() from inside its own callbacks
};

}  // namespace Engine::Tweening
