#pragma once
// What a button shows at each moment of a touch: sprites (by resource path; empty means none) and
// scale animations (a scale of 0 means no animation for that moment).
#include <string>

#include "engine/core/Reflection.h"

namespace Kestro::Entities {

struct ButtonSprites {
  KESTRO_RECORD(ButtonSprites)

  std::string onPointerEnter;
  std::string onPointerExit;
  std::string onPointerDown;
  std::string onPointerUp;
  std::string onPointerClick;
  std::string onSelect;
  std::string onDisabled;
  std::string onEnabled;
};

struct ButtonScaleParameter {
  KESTRO_RECORD(ButtonScaleParameter)

  float scale = 0.0f;  // target uniform scale; 0: no animation
  float time = 0.0f;   // seconds
};

struct ButtonScale {
  KESTRO_RECORD(ButtonScale)

  ButtonScaleParameter onPointerEnter;
  ButtonScaleParameter onPointerExit;
  ButtonScaleParameter onPointerDown;
  ButtonScaleParameter onPointerUp;
  ButtonScaleParameter onPointerClick;
  ButtonScaleParameter onSelect;
};

}  // namespace Kestro::Entities
