#pragma once
// Makes, runs and controls the world's tweens; add it with world.AddSubsystem<TweenManager>(world).
// Tweens advance in the frame's tween step (after Update and routines, before LateUpdate) by the
// frame's deltaTime, or its unscaledDeltaTime for tweens that ignore the time scale.
//
//   auto& t = tweens.Move(transform, {0, 2, 0}, 0.5f).SetEase(Ease::OutBack).SetDelay(0.2f)
//                 .SetLoops(2, LoopType::Yoyo).SetId("jump").OnComplete([] { ... });
//   Sequence& s = tweens.CreateSequence();
//   s.Append(tweens.Scale(transform, 1.2f, 0.1f)).Join(tweens.Fade(...)).AppendInterval(0.1f)
//    .AppendCallback([] { ... });
//
// The returned references are valid until the tween is killed (finishing kills it); keep a
// TweenHandle (tween.handle()) to refer to a tween beyond that. Callbacks run inside the step and
// may make, kill or complete tweens: new tweens wait for the next step, killed ones never run again.
// Operations by id, by target and "all" act on the tweens the manager runs, not on tweens nested
// in sequences. A tween whose target object or component is destroyed is killed (its OnKill runs);
// a nested one just stops touching its target while its sequence goes on.
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Color.h"
#include "engine/core/Subsystem.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweener.h"

namespace Engine::Tweening {

class TweenManager final : public Subsystem {
 public:
  using Callback = Tween::Callback;

  explicit TweenManager(World& world);
  ~TweenManager() override;
  TweenManager(const TweenManager&) = delete;
  TweenManager& operator=(const TweenManager&) = delete;

  World& world() const { return *world_; }
  // The ease new tweeners get (sequences and shakes start linear).
  Ease defaultEase() const { return defaultEase_; }
  void SetDefaultEase(Ease ease) { defaultEase_ = ease; }

  // ---- transforms (the transform is the target) ---------------------------------------------
  Tweener& Move(Transform& t, const glm::vec3& to, float duration);        // world position
  Tweener& MoveLocal(Transform& t, const glm::vec3& to, float duration);
  // Blendable: adds `by` over the duration, on top of whatever else moves the transform.
  Tweener& MoveBy(Transform& t, const glm::vec3& by, float duration);      // world
  Tweener& MoveLocalBy(Transform& t, const glm::vec3& by, float duration);
  Tweener& Rotate(Transform& t, const glm::vec3& eulerDegrees, float duration, RotateMode mode = RotateMode::Fast);
  Tweener& RotateLocal(Transform& t, const glm::vec3& eulerDegrees, float duration, RotateMode mode = RotateMode::Fast);
  Tweener& RotateQuaternion(Transform& t, const glm::quat& to, float duration);   // world, shortest arc
  Tweener& RotateLocalQuaternion(Transform& t, const glm::quat& to, float duration);
  // Blendable turns by an amount in degrees (any size): world axes, or the transform's own axes.
  Tweener& RotateBy(Transform& t, const glm::vec3& eulerDegrees, float duration);
  Tweener& RotateLocalBy(Transform& t, const glm::vec3& eulerDegrees, float duration);
  Tweener& Scale(Transform& t, const glm::vec3& to, float duration);       // local scale
  Tweener& Scale(Transform& t, float to, float duration);
  Tweener& ScaleBy(Transform& t, const glm::vec3& by, float duration);     // blendable
  // Shakes the position about where it is and returns there; strength per axis, vibrato points
  // per second, randomness in degrees (0..180). Blendable, so it works on a moving transform.
  // Draws its path from the world's Random when it starts.
  Tweener& ShakePosition(Transform& t, float duration, const glm::vec3& strength, int vibrato = 10,
                         float randomness = 90.0f, bool fadeOut = true);
  Tweener& ShakeLocalPosition(Transform& t, float duration, const glm::vec3& strength, int vibrato = 10,
                              float randomness = 90.0f, bool fadeOut = true);

  // ---- anything through a getter and a setter ----------------------------------------------
  // The target identifies the tween (and, for objects and components, ends it with them). This is
  // how colours, alpha, field of view, volume, pitch and UI anchored positions are tweened.
  Tweener& To(TweenTarget target, std::function<float()> get, std::function<void(float)> set, float to, float duration);
  Tweener& To(TweenTarget target, std::function<glm::vec2()> get, std::function<void(const glm::vec2&)> set,
              const glm::vec2& to, float duration);
  Tweener& To(TweenTarget target, std::function<glm::vec3()> get, std::function<void(const glm::vec3&)> set,
              const glm::vec3& to, float duration);
  Tweener& To(TweenTarget target, std::function<Color()> get, std::function<void(const Color&)> set,
              const Color& to, float duration);
  // Only the alpha of a colour.
  Tweener& Fade(TweenTarget target, std::function<Color()> get, std::function<void(const Color&)> set, float alpha,
                float duration);
  // A value with no getter: from `from` to `to`, handed to onValue every step.
  Tweener& Float(float from, float to, float duration, std::function<void(float)> onValue, TweenTarget target = {});

  // ---- sequences ---------------------------------------------------------------------------
  Sequence& CreateSequence();
  // Calls fn after `delay` seconds (a sequence with an interval and a callback).
  Sequence& DelayedCall(float delay, Callback fn, bool ignoreTimeScale = false);

  // ---- control: each returns how many tweens it acted on ------------------------------------
  int Kill(TweenTarget target, bool complete = false);
  int KillById(std::string_view id, bool complete = false);
  int KillAll(bool complete = false);
  int Complete(TweenTarget target);
  int CompleteById(std::string_view id);
  int CompleteAll();
  int Pause(TweenTarget target);
  int PauseById(std::string_view id);
  int PauseAll();
  int Play(TweenTarget target);
  int PlayById(std::string_view id);
  int PlayAll();

  // ---- queries -----------------------------------------------------------------------------
  bool IsTweening(TweenTarget target, bool alsoPaused = false) const;
  bool IsTweeningId(std::string_view id, bool alsoPaused = false) const;
  int ActiveCount() const;   // live tweens the manager runs (playing or paused)
  int PlayingCount() const;

  // ---- Subsystem ---------------------------------------------------------------------------
  void TweenStep(World& world) override;
  void OnObjectDestroyed(Object& object) override;
  void OnComponentDestroyed(Component& component) override;

 private:
  enum class Action { Kill, KillAndComplete, Complete, Pause, Play };

  Tweener& NewTweener(TweenTarget target, float duration);
  Tweener& TransformTweener(Transform& t, Tweener::Kind kind, const glm::vec4& end, float duration);
  Sequence& NewSequence();
  template <class Match> int ForEach(Match match, Action action);
  static void Act(Tween& tween, Action action);
  void LoseTarget(const Object* object, const Component* component);
  void Release(Tween& tween);
  void Sweep();

  World* world_;
  Ease defaultEase_ = Ease::OutQuad;
  std::vector<std::unique_ptr<Tween>> owned_;  // every tween ever made; pooled, never freed
  std::vector<Tweener*> freeTweeners_;
  std::vector<Sequence*> freeSequences_;
  std::vector<Tween*> running_;  // top level, in the order they were made
};

}  // namespace Engine::Tweening
