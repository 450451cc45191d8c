#pragma once
// The standard easing curves. Evaluate maps normalised time t in [0, 1] to progress: 0 at t = 0
// and 1 at t = 1 for every curve; back and elastic overshoot in between.

namespace Engine::Tweening {

enum class Ease {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InQuart, OutQuart, InOutQuart,
  InQuint, OutQuint, InOutQuint,
  InExpo, OutExpo, InOutExpo,
  InCirc, OutCirc, InOutCirc,
  InBack, OutBack, InOutBack,
  InElastic, OutElastic, InOutElastic,
  InBounce, OutBounce, InOutBounce,
};

// t outside [0, 1] is clamped.
float Evaluate(Ease ease, float t);

// The curve's name as written here ("OutBack"); nullptr-free: unknown values give "Linear".
const char* EaseName(Ease ease);

}  // namespace Engine::Tweening
