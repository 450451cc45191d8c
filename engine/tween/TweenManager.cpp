/*
 * Makes tweens, steps them and recycles them when they end. The factories take an object from a
 * free list or add a new one to owned_, configure it and append it to running_. TweenStep moves
 * the playhead of each top-level tween, kills finished ones and then calls Sweep, which pools the
 * killed tweens and drops nested ones from running_. Kill itself removes nothing, so entries keep
 * their index while callbacks run; the bulk controls and the destruction handling depend on that
 * as they walk the list.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace Engine::Tweening {

namespace {
// End values of all kinds share one vec4, so a quaternion is stored as x, y, z, w. glm's own
// quaternion constructor takes w first, which matters when converting back.
glm::vec4 QuatAsVec4(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
}  // namespace

TweenManager::TweenManager(World& world) : world_(&world) {}
TweenManager::~TweenManager() = default;

// ---- making tweens ---------------------------------------------------------------------------

Tweener& TweenManager::NewTweener(TweenTarget target, float duration) {
  Tweener* t;
  if (freeTweeners_.empty()) {
    auto owned = std::make_unique<Tweener>(*this);
    t = owned.get();
    // owned_ holds the object; running_ and the free lists keep bare pointers to it. Nothing here
    // removes from owned_, so a handle can still read the generation of a pooled tween.
    owned_.push_back(std::move(owned));
  } else {
    t = freeTweeners_.back();
    freeTweeners_.pop_back();
    t->pooled_ = false;
  }
  // A negative duration becomes 0, and such a tween completes on the first step that passes its
  // delay.
  t->duration_ = std::max(0.0f, duration);
  t->SetEase(defaultEase_);
  t->SetTarget(target);
  // New tweens must go at the end: loops over running_ fix their count beforehand and so leave out
  // tweens added by callbacks.
  running_.push_back(t);
  return *t;
}

Sequence& TweenManager::NewSequence() {
  Sequence* s;
  if (freeSequences_.empty()) {
    auto owned = std::make_unique<Sequence>(*this);
    s = owned.get();
    owned_.push_back(std::move(owned));
  } else {
    s = freeSequences_.back();
    freeSequences_.pop_back();
    s->pooled_ = false;
  }
  // A newly built sequence still has the base class's OutQuad, so Linear is set here for new and
  // recycled ones alike.
  s->SetEase(Ease::Linear);
  running_.push_back(s);
  return *s;
}

// The shared path for tweens that write to a Transform. The Transform also becomes the target, so
// the tween can be found by it and is killed when it is destroyed.
Tweener& TweenManager::TransformTweener(Transform& t, Tweener::Kind kind, const glm::vec4& end, float duration) {
  Tweener& tw = NewTweener(TweenTarget(t), duration);
  tw.kind_ = kind;
  tw.transform_ = &t;
  tw.end_ = end;
  return tw;
}

Tweener& TweenManager::Move(Transform& t, const glm::vec3& to, float duration) {
  return TransformTweener(t, Tweener::Kind::Position, glm::vec4(to, 0), duration);
}
Tweener& TweenManager::MoveLocal(Transform& t, const glm::vec3& to, float duration) {
  return TransformTweener(t, Tweener::Kind::LocalPosition, glm::vec4(to, 0), duration);
}
Tweener& TweenManager::MoveBy(Transform& t, const glm::vec3& by, float duration) {
  Tweener& tw = TransformTweener(t, Tweener::Kind::Position, glm::vec4(by, 0), duration);
  // The kind is the same as for Move; this flag alone marks end_ as an offset instead of a
  // destination.
  tw.blendable_ = true;
  return tw;
}
Tweener& TweenManager::MoveLocalBy(Transform& t, const glm::vec3& by, float duration) {
  Tweener& tw = TransformTweener(t, Tweener::Kind::LocalPosition, glm::vec4(by, 0), duration);
  tw.blendable_ = true;
  return tw;
}
Tweener& TweenManager::Rotate(Transform& t, const glm::vec3& euler, float duration, RotateMode mode) {
  Tweener& tw = TransformTweener(t, Tweener::Kind::Euler, glm::vec4(euler, 0), duration);
  tw.rotateMode_ = mode;
  return tw;
}
Tweener& TweenManager::RotateLocal(Transform& t, const glm::vec3& euler, float duration, RotateMode mode) {
  Tweener& tw = TransformTweener(t, Tweener::Kind::LocalEuler, glm::vec4(euler, 0), duration);
  tw.rotateMode_ = mode;
  return tw;
}
Tweener& TweenManager::RotateQuaternion(Transform& t, const glm::quat& to, float duration) {
  return TransformTweener(t, Tweener::Kind::Rotation, QuatAsVec4(to), duration);
}
Tweener& TweenManager::RotateLocalQuaternion(Transform& t, const glm::quat& to, float duration) {
  return TransformTweener(t, Tweener::Kind::LocalRotation, QuatAsVec4(to), duration);
}
Tweener& TweenManager::RotateBy(Transform& t, const glm::vec3& euler, float duration) {
  Tweener& tw = TransformTweener(t, Tweener::Kind::Euler, glm::vec4(euler, 0), duration);
  tw.blendable_ = true;
  return tw;
}
Tweener& TweenManager::RotateLocalBy(Transform& t, const glm::vec3& euler, float duration) {
  Tweener& tw = TransformTweener(t, Tweener::Kind::LocalEuler, glm::vec4(euler, 0), duration);
  tw.blendable_ = true;
  return tw;
}
Tweener& TweenManager::Scale(Transform& t, const glm::vec3& to, float duration) {
  return TransformTweener(t, Tweener::Kind::LocalScale, glm::vec4(to, 0), duration);
}
Tweener& TweenManager::Scale(Transform& t, float to, float duration) { return Scale(t, glm::vec3(to), duration); }
Tweener& TweenManager::ScaleBy(Transform& t, const glm::vec3& by, float duration) {
  Tweener& tw = TransformTweener(t, Tweener::Kind::LocalScale, glm::vec4(by, 0), duration);
  tw.blendable_ = true;
  return tw;
}

Tweener& TweenManager::ShakePosition(Transform& t, float duration, const glm::vec3& strength, int vibrato,
                                     float randomness, bool fadeOut) {
  // A shake has no destination, so end_ is zero and its size travels in shakeStrength_.
  Tweener& tw = TransformTweener(t, Tweener::Kind::Shake, glm::vec4(0.0f), duration);
  // Replaces the default ease that NewTweener has just applied.
  tw.SetEase(Ease::Linear);
  tw.shakeStrength_ = strength;
  // Out-of-range settings are pulled in instead of rejected: a vibrato of 0 becomes 1, and a
  // randomness of 400 becomes 180.
  tw.vibrato_ = std::max(1, vibrato);
  tw.randomness_ = std::clamp(randomness, 0.0f, 180.0f);
  tw.fadeOut_ = fadeOut;
  tw.blendable_ = true;
  return tw;
}
Tweener& TweenManager::ShakeLocalPosition(Transform& t, float duration, const glm::vec3& strength, int vibrato,
                                          float randomness, bool fadeOut) {
  Tweener& tw = ShakePosition(t, duration, strength, vibrato, randomness, fadeOut);
  // The kind can be changed after the call because a new tween is not stepped until a later
  // TweenStep.
  tw.kind_ = Tweener::Kind::LocalShake;
  return tw;
}

Tweener& TweenManager::To(TweenTarget target, std::function<float()> get, std::function<void(float)> set, float to,
                          float duration) {
  Tweener& tw = NewTweener(target, duration);
  tw.kind_ = Tweener::Kind::Float;
  tw.getFloat_ = std::move(get);
  tw.setFloat_ = std::move(set);
  // Narrower values fill end_ from x upwards and leave the remaining components at zero.
  tw.end_ = glm::vec4(to, 0, 0, 0);
  return tw;
}
Tweener& TweenManager::To(TweenTarget target, std::function<glm::vec2()> get,
                          std::function<void(const glm::vec2&)> set, const glm::vec2& to, float duration) {
  Tweener& tw = NewTweener(target, duration);
  tw.kind_ = Tweener::Kind::Vec2;
  tw.getVec2_ = std::move(get);
  tw.setVec2_ = std::move(set);
  tw.end_ = glm::vec4(to, 0, 0);
  return tw;
}
Tweener& TweenManager::To(TweenTarget target, std::function<glm::vec3()> get,
                          std::function<void(const glm::vec3&)> set, const glm::vec3& to, float duration) {
  Tweener& tw = NewTweener(target, duration);
  tw.kind_ = Tweener::Kind::Vec3;
  tw.getVec3_ = std::move(get);
  tw.setVec3_ = std::move(set);
  tw.end_ = glm::vec4(to, 0);
  return tw;
}
Tweener& TweenManager::To(TweenTarget target, std::function<Color()> get, std::function<void(const Color&)> set,
                          const Color& to, float duration) {
  Tweener& tw = NewTweener(target, duration);
  tw.kind_ = Tweener::Kind::Color;
  tw.getColor_ = std::move(get);
  tw.setColor_ = std::move(set);
  tw.end_ = to.ToVec4();
  return tw;
}
Tweener& TweenManager::Fade(TweenTarget target, std::function<Color()> get, std::function<void(const Color&)> set,
                            float alpha, float duration) {
  Tweener& tw = NewTweener(target, duration);
  tw.kind_ = Tweener::Kind::Alpha;
  tw.getColor_ = std::move(get);
  tw.setColor_ = std::move(set);
  // Only the alpha goal is stored, in x. The accessors still handle whole colours, which is why
  // the kind differs from Color.
  tw.end_ = glm::vec4(alpha, 0, 0, 0);
  return tw;
}
Tweener& TweenManager::Float(float from, float to, float duration, std::function<void(float)> onValue,
                             TweenTarget target) {
  Tweener& tw = NewTweener(target, duration);
  tw.kind_ = Tweener::Kind::Float;
  tw.setFloat_ = std::move(onValue);
  // There is no getter to read a start value from, so the start is given here and flagged as
  // present.
  tw.hasFrom_ = true;
  tw.from_ = glm::vec4(from, 0, 0, 0);
  tw.end_ = glm::vec4(to, 0, 0, 0);
  return tw;
}

Sequence& TweenManager::CreateSequence() { return NewSequence(); }

Sequence& TweenManager::DelayedCall(float delay, Callback fn, bool ignoreTimeScale) {
  Sequence& s = NewSequence();
  // The interval sets the length and the callback sits at its end, so a delay of 2 fires at 2 and
  // completes in the same step. With a delay of 0 or less both fall on the first step.
  s.AppendInterval(delay).AppendCallback(std::move(fn)).SetIgnoreTimeScale(ignoreTimeScale);
  return s;
}

// ---- control ---------------------------------------------------------------------------------

void TweenManager::Act(Tween& tween, Action action) {
  switch (action) {
    case Action::Kill: tween.Kill(false); break;
    case Action::KillAndComplete: tween.Kill(true); break;
    case Action::Complete: tween.Complete(); break;
    case Action::Pause: tween.Pause(); break;
    case Action::Play: tween.Play(); break;
  }
}

// Returns how many tweens matched, whether or not the action changed them; pausing one already
// paused still counts. Indices are used because a callback that adds a tween can reallocate
// running_.
template <class Match> int TweenManager::ForEach(Match match, Action action) {
  // Callbacks fired here may add tweens (they are not matched) or kill others (skipped).
  int count = 0;
  const std::size_t n = running_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Tween* t = running_[i];
    // Nested tweens are controlled through their sequence, so killing a sequence of three tweens
    // counts as 1.
    if (t->Halted() || t->parent_ || !match(*t)) continue;
    ++count;
    Act(*t, action);
  }
  return count;
}

int TweenManager::Kill(TweenTarget target, bool complete) {
  // A target without a key matches nothing; otherwise it would hit every tween that was given no
  // target.
  return ForEach([&](const Tween& t) { return target.key && t.target_.key == target.key; },
                 complete ? Action::KillAndComplete : Action::Kill);
}
int TweenManager::KillById(std::string_view id, bool complete) {
  return ForEach([&](const Tween& t) { return t.id_ == id; }, complete ? Action::KillAndComplete : Action::Kill);
}
int TweenManager::KillAll(bool complete) {
  return ForEach([](const Tween&) { return true; }, complete ? Action::KillAndComplete : Action::Kill);
}
// Paused tweens are completed too, since Complete does not look at the pause flag.
int TweenManager::Complete(TweenTarget target) {
  return ForEach([&](const Tween& t) { return target.key && t.target_.key == target.key; }, Action::Complete);
}
int TweenManager::CompleteById(std::string_view id) {
  return ForEach([&](const Tween& t) { return t.id_ == id; }, Action::Complete);
}
int TweenManager::CompleteAll() {
  return ForEach([](const Tween&) { return true; }, Action::Complete);
}
int TweenManager::Pause(TweenTarget target) {
  return ForEach([&](const Tween& t) { return target.key && t.target_.key == target.key; }, Action::Pause);
}
int TweenManager::PauseById(std::string_view id) {
  return ForEach([&](const Tween& t) { return t.id_ == id; }, Action::Pause);
}
int TweenManager::PauseAll() {
  return ForEach([](const Tween&) { return true; }, Action::Pause);
}
int TweenManager::Play(TweenTarget target) {
  return ForEach([&](const Tween& t) { return target.key && t.target_.key == target.key; }, Action::Play);
}
int TweenManager::PlayById(std::string_view id) {
  return ForEach([&](const Tween& t) { return t.id_ == id; }, Action::Play);
}
int TweenManager::PlayAll() {
  return ForEach([](const Tween&) { return true; }, Action::Play);
}

// ---- queries ---------------------------------------------------------------------------------

bool TweenManager::IsTweening(TweenTarget target, bool alsoPaused) const {
  // Killed tweens stay in running_ until the next Sweep, so they must be filtered out. A tween
  // inside a sequence is not found by its own target; only the sequence's target is compared.
  return std::any_of(running_.begin(), running_.end(), [&](const Tween* t) {
    return !t->Halted() && !t->parent_ && target.key && t->target_.key == target.key && (alsoPaused || !t->paused_);
  });
}
bool TweenManager::IsTweeningId(std::string_view id, bool alsoPaused) const {
  return std::any_of(running_.begin(), running_.end(), [&](const Tween* t) {
    return !t->Halted() && !t->parent_ && t->id_ == id && (alsoPaused || !t->paused_);
  });
}
// Paused tweens are included here but not in PlayingCount.
int TweenManager::ActiveCount() const {
  return static_cast<int>(std::count_if(running_.begin(), running_.end(),
                                        [](const Tween* t) { return !t->Halted() && !t->parent_; }));
}
int TweenManager::PlayingCount() const {
  return static_cast<int>(std::count_if(running_.begin(), running_.end(),
                                        [](const Tween* t) { return !t->Halted() && !t->parent_ && t->IsPlaying(); }));
}

// ---- the step --------------------------------------------------------------------------------

void TweenManager::TweenStep(World& world) {
  const float scaled = world.time().deltaTime;
  const float unscaled = world.time().unscaledDeltaTime;
  // Tweens made by callbacks during this step sit beyond n and wait for the next one.
  const std::size_t n = running_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Tween* t = running_[i];
    if (t->Halted() || t->parent_) continue;
    // Tested before the pause flag, so a paused tween whose target is gone is still killed instead
    // of lingering.
    if (t->target_.IsDestroyed()) {
      t->Kill();
      continue;
    }
    if (t->paused_) continue;
    if (!t->begun_) {
      // The first step stays at time 0 whatever the frame time, so a tween made during a long
      // frame does not jump ahead.
      t->Goto(0.0, false);
    } else {
      // With an unscaled frame time of 0.02 and a tween time scale of 2, a tween that ignores the
      // world's scale advances by 0.04.
      const double dt = static_cast<double>(t->ignoreTimeScale_ ? unscaled : scaled) * t->timeScale_;
      // While time stands still Goto is skipped, so no update callbacks fire.
      if (dt > 0.0) t->Goto(t->position_ + dt, false);
    }
    if (t->Halted()) continue;
    if (t->completeRequested_) {
      // Goto has returned by now, so its depth is back to zero and Complete can act instead of
      // deferring again.
      t->completeRequested_ = false;
      t->Complete();
    } else if (t->complete_) {
      // Killing after Goto makes onKill follow the completion callbacks.
      t->Kill();
    }
  }
  // Sweeping waits until the loop is over, because it shifts entries and recycles objects the loop
  // still refers to.
  Sweep();
}

// Two passes are needed. Releasing a sequence also pools its children, some of which may still be
// listed here with parent_ already cleared; the pooled_ test keeps them from being released twice
// and lets the second pass drop them. Living nested tweens leave the list as well, since their
// sequence now steps them.
void TweenManager::Sweep() {
  for (Tween* t : running_)
    if (t->killed_ && !t->parent_ && !t->pooled_) Release(*t);
  std::erase_if(running_, [](const Tween* t) { return t->parent_ || t->pooled_; });
}

void TweenManager::Release(Tween& tween) {
  auto* sequence = tween.AsSequence();
  // Children go first, as Reset empties items_ and their pointers would be lost. Nested sequences
  // are released by the same recursion.
  if (sequence)
    for (auto& item : sequence->items_)
      if (item.tween) Release(*item.tween);
  tween.Reset();
  ++tween.generation_;  // handles to nested tweens die here, top-level ones died with Kill
  tween.pooled_ = true;
  // Each type has its own free list, which is what lets the factories reuse an object without
  // checking its type.
  if (sequence) freeSequences_.push_back(sequence);
  else freeTweeners_.push_back(static_cast<Tweener*>(&tween));
}

// ---- destruction -----------------------------------------------------------------------------

void TweenManager::LoseTarget(const Object* object, const Component* component) {
  // Every tween aimed at a component also watches the component's object, so one pass finds all.
  const std::size_t n = running_.size();
  for (std::size_t i = 0; i < n; ++i) {
    Tween* t = running_[i];
    if (t->Halted() || t->parent_) continue;
    const TweenTarget& target = t->target_;
    // A top-level tween aimed at the lost target is killed, running its onKill callback. A
    // sequence with a different target survives, and only its affected children are marked.
    // Nothing is swept here, so a destruction during TweenStep does not disturb that loop.
    if ((object && target.object == object) || (component && target.component == component)) t->Kill();
    else if (auto* s = t->AsSequence()) s->LoseTarget(object, component);
  }
}

// The null argument switches off the component half of the test, so tweens without a component are
// not matched by accident.
void TweenManager::OnObjectDestroyed(Object& object) { LoseTarget(&object, nullptr); }

void TweenManager::OnComponentDestroyed(Component& component) { LoseTarget(nullptr, &component); }

}  // namespace Engine::Tweening
