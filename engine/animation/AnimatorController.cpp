/*
 * Builds an animator's state machine from YAML text and answers lookups by name on the result.
 * FromYaml reads the parameters first and then each layer, because speed parameters and conditions
 * are checked against the parameters already stored. Within a layer the states come before the
 * default state and the transitions, which name them. Any bad key, value or reference ends in Fail
 * with the source and the node concerned, so a caller receives a complete controller or none at
 * all.
 */
#include "engine/animation/AnimatorController.h"

#include "engine/animation/detail/YamlErrors.h"

namespace Engine::Animation {

using detail::As;
using detail::Fail;

// Reflect lists no fields: parameters and layers are filled by FromYaml or directly by code.
KESTRO_TYPE(AnimatorController, "Engine.Animation.AnimatorController", void)
void AnimatorController::Reflect(TypeBuilder<AnimatorController>&) {}

// The first match wins. The pointer refers into the parameters vector, so adding or removing
// parameters can leave it dangling; FindLayer and FindState have the same limit for their own
// vectors.
const AnimatorParameter* AnimatorController::FindParameter(std::string_view name) const {
  for (const auto& p : parameters)
    if (p.name == name) return &p;
  return nullptr;
}

const AnimatorLayer* AnimatorController::FindLayer(std::string_view name) const {
  for (const auto& l : layers)
    if (l.name == name) return &l;
  return nullptr;
}

// Searches layer by layer in order, so when two layers each have a state called Idle, the one on
// the earlier layer is returned.
const AnimatorState* AnimatorController::FindState(std::string_view name) const {
  for (const auto& l : layers)
    for (const auto& s : l.states)
      if (s.name == name) return &s;
  return nullptr;
}

namespace {

// The spellings YAML accepts, matched exactly and case-sensitively by Lookup. A new ParameterType
// needs a row here before a file can use it.
constexpr std::pair<std::string_view, ParameterType> parameterTypes[] = {
    {"bool", ParameterType::Bool}, {"float", ParameterType::Float}, {"int", ParameterType::Int},
    {"trigger", ParameterType::Trigger}};
constexpr std::pair<std::string_view, ConditionMode> conditionModes[] = {
    {"if", ConditionMode::If},         {"ifNot", ConditionMode::IfNot},   {"greater", ConditionMode::Greater},
    {"less", ConditionMode::Less},     {"equals", ConditionMode::Equals}, {"notEqual", ConditionMode::NotEqual}};

// Turns a word in the YAML into its enum value by scanning the table, so "ifNot" gives
// ConditionMode::IfNot while "IfNot" is refused. The table size N is deduced from the array, which
// lets one function serve both tables.
template <class E, std::size_t N>
E Lookup(const std::pair<std::string_view, E> (&table)[N], const std::string& source, const YAML::Node& node,
         std::string_view key) {
  const auto text = As<std::string>(source, node, key);
  for (const auto& [name, value] : table)
    if (name == text) return value;
  Fail(source, node, key, "unknown value '" + text + "'");
}

// Rejects anything that is not a mapping, and any key outside the list. A misspelt optional key
// such as "treshold" is therefore an error instead of a silent fall back to the default value.
void ExpectKeys(const std::string& source, const YAML::Node& map, std::initializer_list<std::string_view> keys,
                std::string_view what) {
  if (!map.IsMap()) Fail(source, map, what, "expected a mapping");
  for (const auto& kv : map) {
    const std::string k = kv.first.Scalar();
    bool known = false;
    for (auto allowed : keys) known = known || allowed == k;
    if (!known) Fail(source, kv.first, k, "unknown key");
  }
}

}  // namespace

std::shared_ptr<AnimatorController> AnimatorController::FromYaml(
    std::string_view text, const std::string& source,
    const std::function<std::shared_ptr<AnimationClip>(const std::string&)>& loadClip) {
  const YAML::Node root = detail::Parse(text, source);
  ExpectKeys(source, root, {"parameters", "layers"}, "controller");
  auto controller = std::make_shared<AnimatorController>();
  // The parameters section is optional; a controller without it simply cannot use conditions or
  // speedParameter.
  if (const auto params = root["parameters"]) {
    for (const auto& p : params) {
      ExpectKeys(source, p, {"name", "type", "default"}, "parameters");
      AnimatorParameter param;
      param.name = As<std::string>(source, p["name"], "name");
      param.type = Lookup(parameterTypes, source, p["type"], "type");
      // A default is stored as a float whatever the type: for bool and trigger, true becomes 1 and
      // false 0, while int and float are read as numbers. The type must be known by now, since it
      // decides how the text is parsed.
      if (p["default"]) {
        param.defaultValue = param.type == ParameterType::Bool || param.type == ParameterType::Trigger
                                 ? (As<bool>(source, p["default"], "default") ? 1.0f : 0.0f)
                                 : As<float>(source, p["default"], "default");
      }
      controller->parameters.push_back(param);
    }
  }
  const auto layers = root["layers"];
  // Unlike parameters, layers must be present and must be a list, though an empty list passes.
  if (!layers || !layers.IsSequence()) Fail(source, root, "layers", "expected a list of layers");
  for (const auto& l : layers) {
    ExpectKeys(source, l, {"name", "weight", "default", "states", "transitions"}, "layers");
    AnimatorLayer layer;
    layer.name = l["name"] ? As<std::string>(source, l["name"], "name") : "";
    if (l["weight"]) layer.weight = As<float>(source, l["weight"], "weight");
    if (l["default"]) layer.defaultState = As<std::string>(source, l["default"], "default");
    // A layer without states or transitions just skips the matching loop, as iterating an absent
    // node yields nothing.
    for (const auto& s : l["states"]) {
      ExpectKeys(source, s, {"name", "clip", "speed", "speedParameter"}, "states");
      AnimatorState state;
      state.name = As<std::string>(source, s["name"], "name");
      if (s["clip"]) {
        const auto clipName = As<std::string>(source, s["clip"], "clip");
        // An exception from the loader is turned into a Fail at the clip's node, so the message
        // points to the place in this file that asked for the clip. A loader that returns null is
        // reported separately below.
        try {
          state.clip = loadClip(clipName);
        } catch (const std::exception& e) {
          Fail(source, s["clip"], "clip", e.what());
        }
        if (!state.clip) Fail(source, s["clip"], "clip", "no clip named '" + clipName + "'");
      }
      if (s["speed"]) state.speed = As<float>(source, s["speed"], "speed");
      if (s["speedParameter"]) {
        state.speedParameter = As<std::string>(source, s["speedParameter"], "speedParameter");
        // Checked at load time so that a state cannot name a missing or non-float multiplier. The
        // type test below dereferences p, which relies on Fail not returning.
        const AnimatorParameter* p = controller->FindParameter(state.speedParameter);
        if (!p) Fail(source, s["speedParameter"], "speedParameter", "no parameter '" + state.speedParameter + "'");
        if (p->type != ParameterType::Float)
          Fail(source, s["speedParameter"], "speedParameter", "'" + state.speedParameter + "' is not a float");
      }
      layer.states.push_back(std::move(state));
    }
    // Looks only at the states of the layer being read, so a transition cannot lead to another
    // layer. It is used after the states loop has finished, which lets transitions name states in
    // any order.
    auto known = [&](const std::string& n) {
      for (const auto& st : layer.states)
        if (st.name == n) return true;
      return false;
    };
    // An unset default is allowed and stays empty in the layer; only a name that was given has to
    // exist.
    if (!layer.defaultState.empty() && !known(layer.defaultState))
      Fail(source, l["default"], "default", "no state '" + layer.defaultState + "'");
    for (const auto& t : l["transitions"]) {
      ExpectKeys(source, t, {"from", "to", "duration", "fixedDuration", "hasExitTime", "exitTime", "conditions"},
                 "transitions");
      AnimatorTransition tr;
      tr.from = As<std::string>(source, t["from"], "from");
      tr.to = As<std::string>(source, t["to"], "to");
      // "any" is accepted only as a source. As a target it gets no special treatment and would
      // have to be the name of a real state.
      if (tr.from != "any" && !known(tr.from)) Fail(source, t["from"], "from", "no state '" + tr.from + "'");
      if (!known(tr.to)) Fail(source, t["to"], "to", "no state '" + tr.to + "'");
      // Each absent option keeps the default from AnimatorTransition: a duration of 0.25 as a
      // share of the source length, and no exit time.
      if (t["duration"]) tr.duration = As<float>(source, t["duration"], "duration");
      if (t["fixedDuration"]) tr.fixedDuration = As<bool>(source, t["fixedDuration"], "fixedDuration");
      if (t["hasExitTime"]) tr.hasExitTime = As<bool>(source, t["hasExitTime"], "hasExitTime");
      if (t["exitTime"]) tr.exitTime = As<float>(source, t["exitTime"], "exitTime");
      for (const auto& c : t["conditions"]) {
        ExpectKeys(source, c, {"parameter", "mode", "threshold"}, "conditions");
        AnimatorCondition cond;
        cond.parameter = As<std::string>(source, c["parameter"], "parameter");
        // A condition may use a parameter of any type; only its existence is checked here, not
        // whether the mode suits it.
        bool declared = false;
        for (const auto& p : controller->parameters) declared = declared || p.name == cond.parameter;
        if (!declared) Fail(source, c["parameter"], "parameter", "no parameter '" + cond.parameter + "'");
        cond.mode = Lookup(conditionModes, source, c["mode"], "mode");
        // Without a threshold the condition compares against 0, the default in AnimatorCondition.
        if (c["threshold"]) cond.threshold = As<float>(source, c["threshold"], "threshold");
        tr.conditions.push_back(cond);
      }
      layer.transitions.push_back(std::move(tr));
    }
    controller->layers.push_back(std::move(layer));
  }
  return controller;
}

}  // namespace Engine::Animation
