#pragma once
// The one seedable generator of a run. Float ranges include both ends, integer ranges exclude the
// upper end; the same seed gives the same draws on every machine.
#include <cstdint>
#include <random>

namespace Engine {

class Random {
 public:
  explicit Random(std::uint32_t seed = 0) : engine_(seed) {}

  void Seed(std::uint32_t seed) { engine_.seed(seed); }
  std::uint32_t NextUInt() { return static_cast<std::uint32_t>(engine_()); }

  float Value();                               // [0, 1]
  float Range(float min, float max);           // [min, max]
  int Range(int min, int max);                 // [min, max) ; min when max <= min

 private:
  std::mt19937 engine_;
};

}  // namespace Engine
