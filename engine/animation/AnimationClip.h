#pragma once
// An animation clip: curves on child objects found by path, and events at key times. Properties:
// position.x/y/z (a layout rectangle's anchored position, else the local position), rotation.x/y/z
// (local Euler angles, degrees), scale.x/y/z, color.r/g/b/a (the object's canvas graphic) and
// active (> 0.5 is active). Clip assets are YAML:
//
//   name: popup.show          # optional; defaults to the file's name
//   length: 0.5               # seconds; optional, defaults to the last key's time
//   loop: false
//   curves:
//     - path: panel/title     # child path from the animated object; "" or absent for itself
//       property: scale.x
//       interpolation: smooth # linear (default), step or smooth
//       keys: [[0, 0], [0.3, 1.1], [0.5, 1]]   # [time, value] pairs in time order
//   events:
//     - time: 0.5
//       function: OnShown     # a method registered on a component of the animated object
//       argument: 3           # optional: bool, int, float or string
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/animation/Curve.h"
#include "engine/core/Fwd.h"
#include "engine/core/Value.h"

namespace Engine::Animation {

enum class Property {
  PositionX, PositionY, PositionZ, RotationX, RotationY, RotationZ, ScaleX, ScaleY, ScaleZ,
  ColorR, ColorG, ColorB, ColorA, Active
};

struct CurveBinding {
  std::string path;
  Property property = Property::PositionX;
  Curve curve;
};

struct AnimationEvent {
  float time = 0.0f;
  std::string function;
  Value argument;
};

// Values sampled from one or more clips, blended by weight, then written to the objects. Entries
// point at their path (a clip's own binding path), so a reused pose allocates nothing. Angles
// blend the short way round (350 and 10 meet at 0), and an object's three rotation axes are
// written together, so keyed turns beyond ±90 degrees (a somersault) come out as keyed.
class Pose {
 public:
  void Clear() { entries_.clear(); }
  // `path` must outlive the pose's next Apply (clips pass their bindings' paths).
  void Add(const std::string& path, Property property, float value, float weight);
  // Writes each value; a property whose weights add up to less than 1 keeps that share of its
  // current value.
  void Apply(Object& root) const;

 private:
  struct Entry {
    const std::string* path;
    Property property;  // RotationX stands for all three axes of a rotation
    glm::vec3 weightedSum{0.0f};  // per axis for rotations, in x otherwise
    glm::vec3 weight{0.0f};
  };
  std::vector<Entry> entries_;
};

class AnimationClip {
 public:
  std::string name;
  float length = 0.0f;
  bool loop = false;
  std::vector<CurveBinding> curves;
  std::vector<AnimationEvent> events;  // time order

  // Clip-local time of a playing time (wrapped when looping, held at the end otherwise).
  float LocalTime(float time) const;
  void Sample(float time, Pose& pose, float weight) const;
  // Samples at full weight and writes the result at once.
  void SampleAndApply(Object& root, float time) const;
  // Events whose time lies in (from, to] of playing time, with loops unrolled, in order.
  void EventsBetween(float from, float to, std::vector<const AnimationEvent*>& out) const;

  // Parses a clip; errors throw std::runtime_error with "<source>:<line>: <key>: <reason>".
  static AnimationClip FromYaml(std::string_view text, const std::string& source);
  static AnimationClip LoadFile(const std::string& path);
};

// "position.x" -> Property::PositionX; false when unknown.
bool ParseProperty(std::string_view text, Property& out);

}  // namespace Engine::Animation
