#pragma once
// The state machine an animator runs: parameters, and per layer its states (a clip each) and the
// transitions between them. Built in code or read from YAML:
//
//   parameters:
//     - {name: open, type: bool}          # bool, float, int or trigger; optional default:
//   layers:
//     - name: Base
//       weight: 1                         # layers above the first blend over it by weight
//       default: Idle                     # optional; the first state otherwise
//       states:
//         - {name: Idle, clip: Clips/idle, speed: 1}
//         - {name: Open, clip: Clips/open, speedParameter: openSpeed}  # speed × that float
//       transitions:
//         - from: Idle                    # "any" for every state
//           to: Open
//           duration: 0.25                # of the source state's length; fixedDuration: true for seconds
//           hasExitTime: false
//           exitTime: 0.9
//           conditions: [{parameter: open, mode: if}]   # if, ifNot, greater, less, equals, notEqual + threshold
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"
#include "engine/core/Reflection.h"

namespace Engine::Animation {

enum class ParameterType { Bool, Float, Int, Trigger };
enum class ConditionMode { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorParameter {
  std::string name;
  ParameterType type = ParameterType::Bool;
  float defaultValue = 0.0f;
};

struct AnimatorCondition {
  std::string parameter;
  ConditionMode mode = ConditionMode::If;
  float threshold = 0.0f;
};

struct AnimatorTransition {
  std::string from;  // "any": from every state
  std::string to;
  float duration = 0.25f;
  bool fixedDuration = false;  // duration in seconds instead of a share of the source length
  bool hasExitTime = false;
  float exitTime = 1.0f;       // normalised time of the source state
  std::vector<AnimatorCondition> conditions;
};

struct AnimatorState {
  std::string name;
  std::shared_ptr<AnimationClip> clip;  // may be empty: the state holds the pose
  float speed = 1.0f;
  std::string speedParameter;  // optional float parameter multiplying `speed` every step
};

struct AnimatorLayer {
  std::string name;
  float weight = 1.0f;
  std::string defaultState;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
};

// An asset: templates name it ("controller: Runner/runner.controller") and animators share it.
struct AnimatorController : Reflected {
  KESTRO_REFLECTED(AnimatorController)

 public:
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorLayer> layers;

  // Reads a controller; clip names are resolved through `loadClip`. Errors name source, line, key.
  static std::shared_ptr<AnimatorController> FromYaml(
      std::string_view text, const std::string& source,
      const std::function<std::shared_ptr<AnimationClip>(const std::string&)>& loadClip);

  const AnimatorParameter* FindParameter(std::string_view name) const;
  const AnimatorLayer* FindLayer(std::string_view name) const;
  const AnimatorState* FindState(std::string_view name) const;  // on any layer
};

}  // namespace Engine::Animation
