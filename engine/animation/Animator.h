#pragma once
// Plays an animator controller on its object: each layer has a current state and, while cross-
// fading, a next state whose weight grows linearly over the fade. Transitions fire on their
// conditions (triggers are used up), optionally only after the exit time. Clip events call the
// method of that name (registered with the type) on every component of the object. Advances by the
// world's deltaTime times `speed` in LateUpdate, after game code and tweens ran, so parameters set
// in Update take effect in the same frame. A state with a speed parameter plays at its speed times
// that float's current value. Templates name the controller asset (`controller: Runner/runner.controller`);
// the animator takes it up when it wakes or is first used. A step allocates nothing once the
// pose's entries exist.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/core/Component.h"

namespace Engine::Animation {

struct AnimatorStateInfo {
  std::string name;
  float normalizedTime = 0.0f;  // whole loops count: 1.5 is half-way through the second loop
  float length = 0.0f;
  bool loop = false;
};

class Animator : public Behaviour {
  KESTRO_REFLECTED(Animator)

 public:
  float speed = 1.0f;
  // The controller named by data (an asset owned elsewhere); SetController sets it too.
  AnimatorController* controllerAsset = nullptr;

  void SetController(std::shared_ptr<AnimatorController> controller);
  // The controller in use (the data's one once the animator has taken it up).
  AnimatorController* controller() const { return controllerAsset; }

  // Jumps to the state now (layer -1: the first layer that has it).
  void Play(std::string_view state, int layer = -1, float normalizedTime = 0.0f);
  // Fades to the state over a share of the current state's length, or over seconds.
  void CrossFade(std::string_view state, float normalizedDuration, int layer = -1, float normalizedTimeOffset = 0.0f);
  void CrossFadeInFixedTime(std::string_view state, float seconds, int layer = -1, float normalizedTimeOffset = 0.0f);

  void SetBool(std::string_view name, bool value);
  void SetFloat(std::string_view name, float value);
  void SetInteger(std::string_view name, int value);
  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  bool GetBool(std::string_view name) const;
  float GetFloat(std::string_view name) const;
  int GetInteger(std::string_view name) const;
  bool HasState(int layer, std::string_view state) const;

  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer) const;
  AnimatorStateInfo GetNextAnimatorStateInfo(int layer) const;  // empty name when not fading
  bool IsInTransition(int layer) const;
  float GetLayerWeight(int layer) const;
  void SetLayerWeight(int layer, float weight);

  // Advances by seconds and writes the pose (LateUpdate calls it with the frame's time).
  void Step(float seconds);
  void Awake() override { EnsureBound(); }
  void LateUpdate() override;

 private:
  struct Playing {
    int state = -1;
    float time = 0.0f;  // seconds of playing time
  };
  struct LayerState {
    Playing current, next;
    float fadeElapsed = 0.0f, fadeDuration = 0.0f;
    bool fading = false;
    float weight = 1.0f;
  };

  int FindState(int layer, std::string_view state) const;
  int ResolveLayer(std::string_view state, int layer) const;
  void StartFade(int layer, int state, float seconds, float normalizedOffset);
  bool ConditionsHold(const AnimatorTransition& t) const;
  void ConsumeTriggers(const AnimatorTransition& t);
  void CheckTransitions(int layer);
  void Advance(Playing& p, int layer, float seconds);
  float StateLength(int layer, int state) const;
  float StateSpeed(const AnimatorState& state) const;
  AnimatorStateInfo Info(int layer, const Playing& p) const;
  float& Parameter(std::string_view name);
  const float* FindParameter(std::string_view name) const;
  void Bind();  // builds the layers and parameters of controllerAsset
  // Binds when controllerAsset changed since (data set it, or code replaced it).
  void EnsureBound() const {
    if (bound_ != controllerAsset) const_cast<Animator*>(this)->Bind();
  }

  std::shared_ptr<AnimatorController> owned_;  // kept alive when given in code
  const AnimatorController* bound_ = nullptr;  // what layers_ and parameters_ were built for
  std::vector<LayerState> layers_;
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
  };
  std::unordered_map<std::string, float, NameHash, std::equal_to<>> parameters_;
  // Reused every step so that playing allocates nothing.
  Pose pose_;
  std::vector<const AnimationEvent*> fired_;
  std::vector<Component*> receivers_;
};

}  // namespace Engine::Animation
