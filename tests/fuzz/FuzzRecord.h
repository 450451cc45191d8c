#pragma once
// A reflected type with a field of every kind the data reader knows, so one fuzz input reaches
// every conversion of the reflection reader. It defines the type too: each fuzz program includes it
// from its one source file.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Color.h"
#include "engine/core/Reflection.h"

namespace Kestro::Fuzz {

enum class FuzzMood { Calm = 0, Angry = 3 };

struct FuzzPoint {
  KESTRO_RECORD(FuzzPoint)
  float x = 0.0f;
  int weight = 0;
  std::vector<std::string> tags;
};

class FuzzRecord : public Engine::Reflected {
  KESTRO_REFLECTED(FuzzRecord)
 public:
  bool flag = false;
  int count = 0;
  std::uint8_t small = 0;
  std::int64_t big = 0;
  float speed = 0.0f;
  double precise = 0.0;
  std::string label;
  glm::vec2 v2{0.0f};
  glm::vec3 v3{0.0f};
  glm::vec4 v4{0.0f};
  Engine::Color tint;
  glm::quat turn{1, 0, 0, 0};
  FuzzMood mood = FuzzMood::Calm;
  std::vector<int> numbers;
  std::vector<FuzzPoint> points;
  std::vector<std::vector<float>> grid;
  FuzzPoint origin;
};

}  // namespace Kestro::Fuzz

KESTRO_DECLARE_ENUM(Kestro::Fuzz::FuzzMood)
KESTRO_ENUM(Kestro::Fuzz::FuzzMood, "Kestro.Fuzz.Mood", {{"Calm", 0}, {"Angry", 3}})

namespace Kestro::Fuzz {

KESTRO_TYPE(FuzzPoint, "Kestro.Fuzz.Point", void)
void FuzzPoint::Reflect(Engine::TypeBuilder<FuzzPoint>& t) {
  t.field("x", &FuzzPoint::x).field("weight", &FuzzPoint::weight).field("tags", &FuzzPoint::tags);
}

KESTRO_TYPE(FuzzRecord, "Kestro.Fuzz.Record", void)
void FuzzRecord::Reflect(Engine::TypeBuilder<FuzzRecord>& t) {
  t.field("flag", &FuzzRecord::flag)
      .field("count", &FuzzRecord::count)
      .field("small", &FuzzRecord::small)
      .field("big", &FuzzRecord::big)
      .field("speed", &FuzzRecord::speed)
      .field("precise", &FuzzRecord::precise)
      .field("label", &FuzzRecord::label)
      .field("v2", &FuzzRecord::v2)
      .field("v3", &FuzzRecord::v3)
      .field("v4", &FuzzRecord::v4)
      .field("tint", &FuzzRecord::tint)
      .field("turn", &FuzzRecord::turn)
      .field("mood", &FuzzRecord::mood)
      .field("numbers", &FuzzRecord::numbers)
      .field("points", &FuzzRecord::points)
      .field("grid", &FuzzRecord::grid)
      .field("origin", &FuzzRecord::origin);
}

}  // namespace Kestro::Fuzz
