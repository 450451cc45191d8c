#pragma once
// A tween of one value: a transform's position, rotation or scale, a position shake, or any value
// reached through a getter and a setter (colours, alpha, field of view, volume, pitch, anchored
// positions of UI rectangles). Made by the TweenManager's factories.
#include <array>
#include <functional>
#include <span>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Color.h"
#include "engine/tween/Tween.h"

namespace Engine::Tweening {

// How a tween to Euler angles turns.
enum class RotateMode {
  Fast,            // each angle the short way round (at most 180 degrees)
  FastBeyond360,   // from the current angles to the given numbers as written (spins of 720)
};

class Tweener final : public Tween {
 public:
  explicit Tweener(TweenManager& manager) : Tween(manager) {}

  // The end value is added to the start value read when the tween starts.
  Tweener& SetRelative(bool relative = true);
  // Blendable tweens add their own change since their last step to the value, so several of
  // them on one target add up (two moves by, a move by and a shake).
  bool IsBlendable() const { return blendable_; }

  // ---- the chainable settings of Tween, returning Tweener& --------------------------------
  Tweener& SetDelay(float s) { return Self(Tween::SetDelay(s)); }
  Tweener& SetLoops(int n, LoopType type = LoopType::Restart) { return Self(Tween::SetLoops(n, type)); }
  Tweener& SetEase(Ease e) { return Self(Tween::SetEase(e)); }
  Tweener& SetId(std::string_view id) { return Self(Tween::SetId(id)); }
  Tweener& SetTarget(TweenTarget t) { return Self(Tween::SetTarget(t)); }
  Tweener& SetTimeScale(float s) { return Self(Tween::SetTimeScale(s)); }
  Tweener& SetIgnoreTimeScale(bool i = true) { return Self(Tween::SetIgnoreTimeScale(i)); }
  Tweener& SetPaused(bool p) { return Self(Tween::SetPaused(p)); }
  Tweener& OnStart(Callback fn) { return Self(Tween::OnStart(std::move(fn))); }
  Tweener& OnUpdate(Callback fn) { return Self(Tween::OnUpdate(std::move(fn))); }
  Tweener& OnStepComplete(Callback fn) { return Self(Tween::OnStepComplete(std::move(fn))); }
  Tweener& OnComplete(Callback fn) { return Self(Tween::OnComplete(std::move(fn))); }
  Tweener& OnKill(Callback fn) { return Self(Tween::OnKill(std::move(fn))); }

 private:
  friend class TweenManager;
  friend class Sequence;

  enum class Kind : unsigned char {
    Float, Vec2, Vec3, Color, Alpha,                     // through getter and setter
    Position, LocalPosition, LocalScale,                 // transform vectors
    Euler, LocalEuler, Rotation, LocalRotation,          // transform rotations
    Shake, LocalShake,                                   // position shakes
  };

  Tweener& Self(Tween&) { return *this; }
  void Startup() override;
  void Apply(int loop, float time, float previousTime, bool includeStart, bool silent) override;
  void Reset() override;
  void WatchTarget(TweenTarget& target) const override;

  glm::vec4 Read() const;
  void Write(const glm::vec4& v) const;
  void WriteRotation(const glm::quat& q) const;
  glm::quat ReadRotation() const;
  void BuildShake();
  glm::vec3 ShakeOffset(float progress) const;

  Kind kind_ = Kind::Float;
  bool relative_ = false;
  bool blendable_ = false;
  bool hasFrom_ = false;
  bool targetLost_ = false;  // nested in a sequence whose tween target was destroyed
  RotateMode rotateMode_ = RotateMode::Fast;
  Transform* transform_ = nullptr;
  glm::vec4 from_{0.0f};    // a fixed start instead of reading the getter
  glm::vec4 end_{0.0f};     // as given (relative: the change)
  glm::vec4 start_{0.0f};
  glm::vec4 change_{0.0f};
  glm::vec4 applied_{0.0f};  // blendable: what this tween has added so far
  glm::quat startRotation_{1, 0, 0, 0};
  glm::quat endRotation_{1, 0, 0, 0};

  std::function<float()> getFloat_;
  std::function<void(float)> setFloat_;
  std::function<glm::vec2()> getVec2_;
  std::function<void(const glm::vec2&)> setVec2_;
  std::function<glm::vec3()> getVec3_;
  std::function<void(const glm::vec3&)> setVec3_;
  std::function<Engine::Color()> getColor_;
  std::function<void(const Engine::Color&)> setColor_;

  // Shake: strength per axis, points per second, how far each direction may stray from the
  // reverse of the last one (degrees), and whether the strength fades to nothing.
  glm::vec3 shakeStrength_{0.0f};
  int vibrato_ = 10;
  float randomness_ = 90.0f;
  bool fadeOut_ = true;
  // The path's points. A shake starts often (camera kicks, hits) and is short: its points fit in
  // place; only a long one takes them from the heap.
  static constexpr std::size_t kInlineShakePoints = 32;
  std::array<glm::vec3, kInlineShakePoints> inlineShakePoints_{};
  std::vector<glm::vec3> longShakePoints_;
  std::span<glm::vec3> shakePoints_;
};

}  // namespace Engine::Tweening
