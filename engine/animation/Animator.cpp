/*
 * Runs a controller's layers as state machines and writes the sampled pose to the object. The
 * controller is only read here; playing times, fades, layer weights and parameters live in the
 * animator and are rebuilt by Bind, which EnsureBound calls on the next use after the controller
 * changed. Play, the fades and the setters only change that state; the pose itself is written in
 * Step. Step takes transitions, advances times and fires events for all layers first, and after
 * that samples and applies each layer in turn.
 */
#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/core/World.h"

namespace Engine::Animation {

KESTRO_TYPE(Animator, "Engine.Animation.Animator", Behaviour)
void Animator::Reflect(TypeBuilder<Animator>& t) {
  t.field("speed", &Animator::speed).field("controller", &Animator::controllerAsset);
}

void Animator::SetController(std::shared_ptr<AnimatorController> controller) {
  owned_ = std::move(controller);
  controllerAsset = owned_.get();
  // Binds even when the pointer is unchanged, so setting the same controller again restarts its
  // layers and resets its parameters.
  Bind();
}

// Drops all layer and parameter state, including values set before the controller changed, and
// starts over from the controller's defaults. bound_ is set first because FindState reads it. A
// null controller leaves no layers, and Step then does nothing.
void Animator::Bind() {
  bound_ = controllerAsset;
  layers_.clear();
  parameters_.clear();
  pose_.Clear();
  if (!bound_) return;
  for (const auto& p : bound_->parameters) parameters_[p.name] = p.defaultValue;
  for (std::size_t i = 0; i < bound_->layers.size(); ++i) {
    const auto& layer = bound_->layers[i];
    LayerState s;
    // The bottom layer starts at full weight whatever its data says.
    s.weight = i == 0 ? 1.0f : layer.weight;
    // The first state is the fallback when no default is named or the name is not found; -1 marks
    // a layer with nothing to play.
    s.current.state = layer.states.empty() ? -1 : 0;
    if (!layer.defaultState.empty()) {
      const int found = FindState(static_cast<int>(i), layer.defaultState);
      if (found >= 0) s.current.state = found;
    }
    layers_.push_back(s);
  }
}

int Animator::FindState(int layer, std::string_view state) const {
  if (!bound_ || layer < 0 || layer >= static_cast<int>(bound_->layers.size())) return -1;
  const auto& states = bound_->layers[static_cast<std::size_t>(layer)].states;
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].name == state) return static_cast<int>(i);
  return -1;
}

bool Animator::HasState(int layer, std::string_view state) const {
  EnsureBound();
  return FindState(layer, state) >= 0;
}

// A negative layer asks for the first one that has the state; a given layer is only checked. Both
// yield -1 on failure, also when the layer is out of range.
int Animator::ResolveLayer(std::string_view state, int layer) const {
  EnsureBound();
  if (layer >= 0) return FindState(layer, state) >= 0 ? layer : -1;
  for (int i = 0; i < static_cast<int>(layers_.size()); ++i)
    if (FindState(i, state) >= 0) return i;
  return -1;
}

float Animator::StateLength(int layer, int state) const {
  if (state < 0) return 0.0f;
  const auto& s = bound_->layers[static_cast<std::size_t>(layer)].states[static_cast<std::size_t>(state)];
  return s.clip ? s.clip->length : 0.0f;
}

void Animator::Play(std::string_view state, int layer, float normalizedTime) {
  const int l = ResolveLayer(state, layer);
  if (l < 0) {
    world().log().Warning(fmt::format("Animator on '{}': no state '{}'", name(), state));
    return;
  }
  LayerState& s = layers_[static_cast<std::size_t>(l)];
  s.current.state = FindState(l, state);
  s.current.time = normalizedTime * StateLength(l, s.current.state);
  s.fading = false;
  s.next = Playing{};
}

void Animator::StartFade(int l, int state, float seconds, float normalizedOffset) {
  LayerState& s = layers_[static_cast<std::size_t>(l)];
  // No time to fade means a plain switch, which also keeps fadeDuration above zero for the
  // division in Step.
  if (seconds <= 0.0f) {
    s.current = Playing{state, normalizedOffset * StateLength(l, state)};
    s.fading = false;
    return;
  }
  if (s.fading) s.current = s.next;  // a new fade starts from where the last one was going
  s.next = Playing{state, normalizedOffset * StateLength(l, state)};
  s.fading = true;
  s.fadeElapsed = 0.0f;
  s.fadeDuration = seconds;
}

void Animator::CrossFade(std::string_view state, float normalizedDuration, int layer, float normalizedTimeOffset) {
  const int l = ResolveLayer(state, layer);
  if (l < 0) {
    world().log().Warning(fmt::format("Animator on '{}': no state '{}'", name(), state));
    return;
  }
  const LayerState& s = layers_[static_cast<std::size_t>(l)];
  // The share is of the current state's length: 0.25 of a 2 second clip fades for 0.5 seconds. A
  // current state without a clip gives 0, which switches at once.
  StartFade(l, FindState(l, state), normalizedDuration * StateLength(l, s.current.state), normalizedTimeOffset);
}

void Animator::CrossFadeInFixedTime(std::string_view state, float seconds, int layer, float normalizedTimeOffset) {
  const int l = ResolveLayer(state, layer);
  if (l < 0) {
    world().log().Warning(fmt::format("Animator on '{}': no state '{}'", name(), state));
    return;
  }
  StartFade(l, FindState(l, state), seconds, normalizedTimeOffset);
}

float& Animator::Parameter(std::string_view name) {
  EnsureBound();
  // Found without building a key: setting a known parameter every frame allocates nothing.
  if (auto it = parameters_.find(name); it != parameters_.end()) return it->second;
  return parameters_[std::string(name)];
}

const float* Animator::FindParameter(std::string_view name) const {
  EnsureBound();
  auto it = parameters_.find(name);
  return it == parameters_.end() ? nullptr : &it->second;
}

void Animator::SetBool(std::string_view n, bool v) { Parameter(n) = v ? 1.0f : 0.0f; }
void Animator::SetFloat(std::string_view n, float v) { Parameter(n) = v; }
void Animator::SetInteger(std::string_view n, int v) { Parameter(n) = static_cast<float>(v); }
void Animator::SetTrigger(std::string_view n) { Parameter(n) = 1.0f; }
void Animator::ResetTrigger(std::string_view n) { Parameter(n) = 0.0f; }
bool Animator::GetBool(std::string_view n) const {
  const float* p = FindParameter(n);
  return p && *p != 0.0f;
}
float Animator::GetFloat(std::string_view n) const {
  const float* p = FindParameter(n);
  return p ? *p : 0.0f;
}
int Animator::GetInteger(std::string_view n) const { return static_cast<int>(std::lround(GetFloat(n))); }

// All conditions must hold, and an empty list holds. A parameter that was neither declared nor set
// reads as 0, so IfNot passes on it.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
  for (const auto& c : t.conditions) {
    const float v = GetFloat(c.parameter);
    bool ok = false;
    switch (c.mode) {
      case ConditionMode::If: ok = v != 0.0f; break;
      case ConditionMode::IfNot: ok = v == 0.0f; break;
      case ConditionMode::Greater: ok = v > c.threshold; break;
      case ConditionMode::Less: ok = v < c.threshold; break;
      case ConditionMode::Equals: ok = v == c.threshold; break;
      case ConditionMode::NotEqual: ok = v != c.threshold; break;
    }
    if (!ok) return false;
  }
  return true;
}

// The stored values are plain floats, so the controller's declarations tell which conditions are
// on triggers; other parameters keep their value.
void Animator::ConsumeTriggers(const AnimatorTransition& t) {
  for (const auto& c : t.conditions)
    for (const auto& p : bound_->parameters)
      if (p.name == c.parameter && p.type == ParameterType::Trigger) Parameter(p.name) = 0.0f;
}

void Animator::CheckTransitions(int l) {
  LayerState& s = layers_[static_cast<std::size_t>(l)];
  if (s.fading || s.current.state < 0) return;
  const auto& layer = bound_->layers[static_cast<std::size_t>(l)];
  const std::string& currentName = layer.states[static_cast<std::size_t>(s.current.state)].name;
  const float length = StateLength(l, s.current.state);
  // Whole loops are not taken off, so an exit time of 1.5 waits for half of the second loop. A
  // state without length counts as finished, which lets exit times up to 1 pass.
  const float normalized = length > 0.0f ? s.current.time / length : 1.0f;
  for (const auto& t : layer.transitions) {
    if (t.from != "any" && t.from != currentName) continue;
    if (t.from == "any" && t.to == currentName) continue;  // do not restart the state every frame
    if (t.hasExitTime && normalized < t.exitTime) continue;
    if (!t.hasExitTime && t.conditions.empty()) continue;  // would fire forever
    if (!ConditionsHold(t)) continue;
    const int target = FindState(l, t.to);
    if (target < 0) continue;
    // Used up only once the target is known to exist, so a transition to an unknown state leaves
    // its triggers set for later ones in the list.
    ConsumeTriggers(t);
    StartFade(l, target, t.fixedDuration ? t.duration : t.duration * length, 0.0f);
    return;
  }
}

// A speed parameter that is missing reads as 0 and holds the state still.
float Animator::StateSpeed(const AnimatorState& st) const {
  if (st.speedParameter.empty()) return st.speed;
  const float* p = FindParameter(st.speedParameter);
  return st.speed * (p ? *p : 0.0f);
}

void Animator::Advance(Playing& p, int l, float seconds) {
  if (p.state < 0) return;
  const auto& st = bound_->layers[static_cast<std::size_t>(l)].states[static_cast<std::size_t>(p.state)];
  const float from = p.time;
  // Moved on before the events run, so when a receiver calls Play, the time it sets is not
  // overwritten here.
  p.time += seconds * StateSpeed(st);
  if (!st.clip || st.clip->events.empty()) return;
  fired_.clear();
  st.clip->EventsBetween(from, p.time, fired_);
  for (std::size_t i = 0; i < fired_.size(); ++i) {
    const AnimationEvent* e = fired_[i];
    bool received = false;
    // Receivers may add or remove components; walk a copy.
    receivers_.clear();
    for (const auto& c : object().components()) receivers_.push_back(c.get());
    for (Component* c : receivers_) {
      if (c->IsDestroyed() || !c->IsActiveAndEnabled()) continue;
      if (const MethodInfo* m = c->GetType().FindMethod(e->function)) {
        const Value args[1] = {e->argument};
        m->invoke(c, std::span<const Value>(args, static_cast<std::size_t>(m->arity)));
        received = true;
      }
    }
    if (!received)
      world().log().Warning(fmt::format("Animation event '{}' on '{}' has no receiver", e->function, name()));
  }
}

void Animator::Step(float seconds) {
  EnsureBound();
  if (!bound_) return;
  for (int l = 0; l < static_cast<int>(layers_.size()); ++l) {
    // Transitions look at the time reached in the previous step, and the state they start is
    // advanced by this step's seconds.
    CheckTransitions(l);
    LayerState& s = layers_[static_cast<std::size_t>(l)];
    Advance(s.current, l, seconds);
    // Read after the current state's events have run, so a fade started by one of them already
    // advances in this step.
    if (s.fading) {
      Advance(s.next, l, seconds);
      s.fadeElapsed += seconds;
      if (s.fadeElapsed >= s.fadeDuration) {
        s.current = s.next;
        s.next = Playing{};
        s.fading = false;
      }
    }
  }
  // Sample and write, layer by layer: each layer blends over what the layers below wrote.
  Pose& pose = pose_;
  for (int l = 0; l < static_cast<int>(layers_.size()); ++l) {
    const LayerState& s = layers_[static_cast<std::size_t>(l)];
    const auto& states = bound_->layers[static_cast<std::size_t>(l)].states;
    pose.Clear();
    const float fade = s.fading ? std::clamp(s.fadeElapsed / s.fadeDuration, 0.0f, 1.0f) : 0.0f;
    auto sample = [&](const Playing& p, float w) {
      if (p.state < 0 || w <= 0.0f) return;
      const auto& st = states[static_cast<std::size_t>(p.state)];
      // Layer and fade weights multiply: in a layer of weight 0.5 with the fade at 0.25, the
      // states get 0.375 and 0.125, and Apply takes the other 0.5 from what is already on the
      // object. A layer of weight 0 writes nothing but still advances and fires events.
      if (st.clip) st.clip->Sample(p.time, pose, w * s.weight);
    };
    sample(s.current, 1.0f - fade);
    if (s.fading) sample(s.next, fade);
    pose.Apply(object());
  }
}

void Animator::LateUpdate() { Step(world().time().deltaTime * speed); }

AnimatorStateInfo Animator::Info(int l, const Playing& p) const {
  AnimatorStateInfo info;
  if (p.state < 0) return info;
  const auto& st = bound_->layers[static_cast<std::size_t>(l)].states[static_cast<std::size_t>(p.state)];
  info.name = st.name;
  info.length = st.clip ? st.clip->length : 0.0f;
  info.loop = st.clip && st.clip->loop;
  // A state without a clip reports 0 here, while CheckTransitions treats it as finished.
  info.normalizedTime = info.length > 0.0f ? p.time / info.length : 0.0f;
  return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
  EnsureBound();
  if (layer < 0 || layer >= static_cast<int>(layers_.size())) return {};
  return Info(layer, layers_[static_cast<std::size_t>(layer)].current);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) const {
  EnsureBound();
  if (layer < 0 || layer >= static_cast<int>(layers_.size()) || !layers_[static_cast<std::size_t>(layer)].fading) return {};
  return Info(layer, layers_[static_cast<std::size_t>(layer)].next);
}

bool Animator::IsInTransition(int layer) const {
  EnsureBound();
  return layer >= 0 && layer < static_cast<int>(layers_.size()) && layers_[static_cast<std::size_t>(layer)].fading;
}

float Animator::GetLayerWeight(int layer) const {
  EnsureBound();
  return layer >= 0 && layer < static_cast<int>(layers_.size()) ? layers_[static_cast<std::size_t>(layer)].weight : 0.0f;
}

// The weight is stored unclamped and is replaced when the animator binds again; a layer out of
// range is ignored.
void Animator::SetLayerWeight(int layer, float weight) {
  EnsureBound();
  if (layer >= 0 && layer < static_cast<int>(layers_.size())) layers_[static_cast<std::size_t>(layer)].weight = weight;
}

}  // namespace Engine::Animation
