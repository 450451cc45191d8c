/*
 * Turns elapsed time into a value and writes it to a transform or through a setter. Startup fixes
 * the start and the change, or builds a shake's path; Apply eases the time into a progress and
 * works from those, so Startup has to run first. Plain tweens overwrite the value, while blendable
 * ones and shakes remember in applied_ what they have added and write only the difference. Once
 * the target is found destroyed, targetLost_ turns later steps into no-ops until Reset.
 */
#include "engine/tween/Tweener.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"

namespace Engine::Tweening {

namespace {

// Signed short way round, within -180..180: from 350 to 10, fmod gives -340, and adding 360 makes
// it +20.
float DeltaAngle(float from, float to) {
  float d = std::fmod(to - from, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d < -180.0f) d += 360.0f;
  return d;
}

// Uniform over the unit sphere, because equal slices of z cover equal areas.
glm::vec3 RandomDirection(Random& random) {
  const float z = random.Range(-1.0f, 1.0f);
  const float phi = random.Range(0.0f, 2.0f * std::numbers::pi_v<float>);
  // Rounding could push 1 - z * z just below zero, and sqrt would then give NaN.
  const float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
  return {r * std::cos(phi), r * std::sin(phi), z};
}

}  // namespace

Tweener& Tweener::SetRelative(bool relative) {
  relative_ = relative;
  return *this;
}

void Tweener::WatchTarget(TweenTarget& target) const {
  // A transform tween given another identity still ends when its transform goes.
  if (!transform_) return;
  // The key stays as given, so calls by target still match the other identity.
  target.object = &transform_->object();
  target.component = transform_;
}

void Tweener::Reset() {
  Tween::Reset();
  kind_ = Kind::Float;
  relative_ = blendable_ = hasFrom_ = targetLost_ = false;
  rotateMode_ = RotateMode::Fast;
  transform_ = nullptr;
  from_ = end_ = start_ = change_ = applied_ = glm::vec4(0.0f);
  startRotation_ = endRotation_ = glm::quat(1, 0, 0, 0);
  // Clearing the callbacks also releases what they captured, which a pooled tweener would
  // otherwise keep alive.
  getFloat_ = nullptr;
  setFloat_ = nullptr;
  getVec2_ = nullptr;
  setVec2_ = nullptr;
  getVec3_ = nullptr;
  setVec3_ = nullptr;
  getColor_ = nullptr;
  setColor_ = nullptr;
  shakeStrength_ = glm::vec3(0.0f);
  vibrato_ = 10;
  randomness_ = 90.0f;
  fadeOut_ = true;
  // The span may point into the vector, so both are emptied together; the vector keeps its
  // capacity for the next long shake.
  shakePoints_ = {};
  longShakePoints_.clear();
}

// ---- reading and writing the value ---------------------------------------------------------

glm::vec4 Tweener::Read() const {
  switch (kind_) {
    case Kind::Float: return {getFloat_ ? getFloat_() : 0.0f, 0, 0, 0};
    case Kind::Vec2: return {getVec2_ ? getVec2_() : glm::vec2(0.0f), 0, 0};
    case Kind::Vec3: return {getVec3_ ? getVec3_() : glm::vec3(0.0f), 0};
    case Kind::Color: return getColor_ ? getColor_().ToVec4() : glm::vec4(1.0f);
    case Kind::Alpha: return {getColor_ ? getColor_().a : 1.0f, 0, 0, 0};
    case Kind::Position: return {transform_->position(), 0};
    case Kind::LocalPosition: return {transform_->localPosition(), 0};
    case Kind::LocalScale: return {transform_->localScale(), 0};
    case Kind::Euler: return {transform_->eulerAngles(), 0};
    case Kind::LocalEuler: return {transform_->localEulerAngles(), 0};
    default: return glm::vec4(0.0f);
  }
}

void Tweener::Write(const glm::vec4& v) const {
  switch (kind_) {
    case Kind::Float:
      if (setFloat_) setFloat_(v.x);
      break;
    case Kind::Vec2:
      if (setVec2_) setVec2_(glm::vec2(v));
      break;
    case Kind::Vec3:
      if (setVec3_) setVec3_(glm::vec3(v));
      break;
    case Kind::Color:
      if (setColor_) setColor_(Engine::Color(v));
      break;
    case Kind::Alpha:
      if (setColor_ && getColor_) {
        // Reads the colour afresh on each write, so changes others make to red, green and blue
        // survive the fade.
        Engine::Color c = getColor_();
        c.a = v.x;
        setColor_(c);
      }
      break;
    case Kind::Position: transform_->SetPosition(glm::vec3(v)); break;
    case Kind::LocalPosition: transform_->SetLocalPosition(glm::vec3(v)); break;
    case Kind::LocalScale: transform_->SetLocalScale(glm::vec3(v)); break;
    case Kind::Euler: transform_->SetEulerAngles(glm::vec3(v)); break;
    case Kind::LocalEuler: transform_->SetLocalEulerAngles(glm::vec3(v)); break;
    default: break;
  }
}

glm::quat Tweener::ReadRotation() const {
  const bool world = kind_ == Kind::Euler || kind_ == Kind::Rotation;
  return world ? transform_->rotation() : transform_->localRotation();
}

void Tweener::WriteRotation(const glm::quat& q) const {
  const bool world = kind_ == Kind::Euler || kind_ == Kind::Rotation;
  if (world) transform_->SetRotation(q);
  else transform_->SetLocalRotation(q);
}

// ---- start values --------------------------------------------------------------------------

void Tweener::Startup() {
  if (targetLost_ || target().IsDestroyed()) {
    targetLost_ = true;
    return;
  }
  applied_ = glm::vec4(0.0f);
  if (kind_ == Kind::Shake || kind_ == Kind::LocalShake) {
    BuildShake();
    return;
  }
  if (blendable_) {  // works on its own change only: from nothing to the amount
    start_ = glm::vec4(0.0f);
    change_ = end_;
    return;
  }
  if (kind_ == Kind::Rotation || kind_ == Kind::LocalRotation) {
    startRotation_ = ReadRotation();
    // end_ holds the quaternion as (x, y, z, w).
    const glm::quat given(end_.w, end_.x, end_.y, end_.z);
    // Multiplying on the right turns about the start rotation's own axes, even for the world kind.
    endRotation_ = relative_ ? startRotation_ * given : given;
    return;
  }
  start_ = hasFrom_ ? from_ : Read();
  // A relative change is taken as written, so an Euler turn of 720 stays two full spins in either
  // rotate mode.
  if (relative_) {
    change_ = end_;
  } else if ((kind_ == Kind::Euler || kind_ == Kind::LocalEuler) && rotateMode_ == RotateMode::Fast) {
    // From 350 to 10 this turns by +20, where the plain subtraction below would turn by -340.
    change_ = glm::vec4(DeltaAngle(start_.x, end_.x), DeltaAngle(start_.y, end_.y), DeltaAngle(start_.z, end_.z), 0);
  } else {
    change_ = end_ - start_;
  }
}

void Tweener::BuildShake() {
  // Points of the path; the first and last are the start itself, so the shake ends where it began.
  Random& random = manager().world().random();
  // A vibrato of 10 over 0.5 s gives 5 segments and 6 points. At least 2 segments are needed for
  // one point between the fixed ends, or a very short shake would not move.
  const int segments = std::max(2, static_cast<int>(std::lround(static_cast<float>(vibrato_) * duration_)));
  const std::size_t count = static_cast<std::size_t>(segments) + 1;
  if (count <= kInlineShakePoints) {
    shakePoints_ = std::span<glm::vec3>(inlineShakePoints_.data(), count);
  } else {
    longShakePoints_.resize(count);
    shakePoints_ = std::span<glm::vec3>(longShakePoints_);
  }
  std::fill(shakePoints_.begin(), shakePoints_.end(), glm::vec3(0.0f));
  glm::vec3 direction = RandomDirection(random);
  // Skips the first and last points, which stay at zero from the fill.
  for (int i = 1; i < segments; ++i) {
    if (i > 1) {
      // Mostly back the other way, turned by up to `randomness` about a random axis.
      const float angle = glm::radians(random.Range(-randomness_, randomness_));
      // With zero randomness the angle is 0 and the shake swings back and forth along one line.
      direction = glm::angleAxis(angle, RandomDirection(random)) * -direction;
    }
    // With 5 segments the inner points get 0.8, 0.6, 0.4 and 0.2 of the strength.
    const float fade = fadeOut_ ? 1.0f - static_cast<float>(i) / static_cast<float>(segments) : 1.0f;
    shakePoints_[static_cast<std::size_t>(i)] = direction * shakeStrength_ * fade;
  }
}

// Straight line between neighbouring points: with 5 segments, progress 0.5 gives s = 2.5, halfway
// from point 2 to point 3. The clamp keeps eases that overshoot inside the path.
glm::vec3 Tweener::ShakeOffset(float progress) const {
  const int segments = static_cast<int>(shakePoints_.size()) - 1;
  if (segments < 1) return glm::vec3(0.0f);
  const float s = std::clamp(progress, 0.0f, 1.0f) * static_cast<float>(segments);
  // At progress 1, s equals segments; capping i keeps i + 1 in range and lands exactly on the last
  // point.
  const int i = std::min(static_cast<int>(s), segments - 1);
  const auto a = shakePoints_[static_cast<std::size_t>(i)];
  const auto b = shakePoints_[static_cast<std::size_t>(i) + 1];
  return a + (b - a) * (s - static_cast<float>(i));
}

// ---- one step ------------------------------------------------------------------------------

void Tweener::Apply(int loop, float time, float, bool, bool) {
  if (targetLost_) return;
  if (target().IsDestroyed()) {  // nested tweens: the sequence carries on without this one
    targetLost_ = true;
    return;
  }
  // A zero duration jumps straight to the end instead of dividing by zero.
  const float p = duration_ > 0.0f ? Evaluate(ease(), time / duration_) : 1.0f;
  const bool incremental = loopType() == LoopType::Incremental;

  if (kind_ == Kind::Shake || kind_ == Kind::LocalShake) {
    const glm::vec3 offset = ShakeOffset(p);
    // Only the move since the last step is added, so the shake rides on whatever else moves the
    // transform and takes its own offset back at the end.
    const glm::vec3 delta = offset - glm::vec3(applied_);
    applied_ = glm::vec4(offset, 0);
    if (kind_ == Kind::Shake) transform_->SetPosition(transform_->position() + delta);
    else transform_->SetLocalPosition(transform_->localPosition() + delta);
    return;
  }
  if (kind_ == Kind::Rotation || kind_ == Kind::LocalRotation) {
    WriteRotation(glm::slerp(startRotation_, endRotation_, p));
    return;
  }

  // Incremental loops start where the last one ended: with a change of 2, loop 1 at p = 0.5 gives
  // start + 3. Other loop types ignore the loop number.
  const glm::vec4 value = start_ + change_ * ((incremental ? static_cast<float>(loop) : 0.0f) + p);
  if (!blendable_) {
    Write(value);
    return;
  }
  if (kind_ == Kind::Euler || kind_ == Kind::LocalEuler) {
    // Turn by what this tween turned since its last step: world turns go before the rotation,
    // local ones after it.
    const glm::quat before = Transform::EulerToQuat(glm::vec3(applied_));
    // Both rotations come from the total angles so far, because Euler turns about several axes
    // can't be combined by subtracting their angles.
    const glm::quat now = Transform::EulerToQuat(glm::vec3(value));
    if (kind_ == Kind::Euler) transform_->SetRotation(now * glm::inverse(before) * transform_->rotation());
    else transform_->SetLocalRotation(transform_->localRotation() * glm::inverse(before) * now);
  } else {
    // If 0.6 was added before and the value is now 1.0, this adds 0.4 to whatever the current
    // value is.
    Write(Read() + (value - applied_));
  }
  // Has to follow the writes above, which still need the previous step's amount.
  applied_ = value;
}

}  // namespace Engine::Tweening
