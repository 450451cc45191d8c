/*
 * Parses clips from YAML, samples their curves and writes the blended values to the transforms,
 * objects and graphics under a root. Sample maps playing time to clip time and hands each curve's
 * value to Pose::Add, which keeps weighted sums per path and property; Pose::Apply then finds the
 * objects and writes the results. Several clips can go into one pose before a single Apply, and
 * Clear must come before the next blend. Entries point into the clips' bindings, so the curves
 * must stay unchanged between sampling and applying.
 */
#include "engine/animation/AnimationClip.h"

#include <yaml-cpp/yaml.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/animation/detail/YamlErrors.h"

namespace Engine::Animation {

namespace {

constexpr std::pair<std::string_view, Property> propertyNames[] = {
    {"position.x", Property::PositionX}, {"position.y", Property::PositionY}, {"position.z", Property::PositionZ},
    {"rotation.x", Property::RotationX}, {"rotation.y", Property::RotationY}, {"rotation.z", Property::RotationZ},
    {"scale.x", Property::ScaleX},       {"scale.y", Property::ScaleY},       {"scale.z", Property::ScaleZ},
    {"color.r", Property::ColorR},       {"color.g", Property::ColorG},       {"color.b", Property::ColorB},
    {"color.a", Property::ColorA},       {"active", Property::Active}};

Transform* Target(Object& root, const std::string& path) {
  return path.empty() ? &root.transform() : root.transform().Find(path);
}

// Relies on the enum listing position, rotation and scale as x, y, z triples from PositionX on:
// RotationY is 4, and 4 % 3 gives axis 1. Colours have four channels and use their distance from
// ColorR instead.
int Axis(Property p) { return (static_cast<int>(p) - static_cast<int>(Property::PositionX)) % 3; }

float Read(Transform& t, Property p) {
  auto* rect = dynamic_cast<UI::RectTransform*>(&t);
  switch (p) {
    case Property::PositionX: case Property::PositionY: case Property::PositionZ:
      return (rect ? rect->anchoredPosition3D() : t.localPosition())[Axis(p)];
    case Property::RotationX: case Property::RotationY: case Property::RotationZ: {
      // Read back in (-180, 180] so blends toward small negative angles take the short way.
      float a = t.localEulerAngles()[Axis(p)];
      return a > 180.0f ? a - 360.0f : a;
    }
    case Property::ScaleX: case Property::ScaleY: case Property::ScaleZ:
      return t.localScale()[Axis(p)];
    case Property::Active:
      return t.object().activeSelf() ? 1.0f : 0.0f;
    default: {
      auto* g = t.object().GetComponent<UI::Graphic>();
      // Without a graphic there is no colour to blend with, so 0 stands in; Write then drops the
      // result.
      if (!g) return 0.0f;
      const glm::vec4 c = g->color().ToVec4();
      return c[static_cast<int>(p) - static_cast<int>(Property::ColorR)];
    }
  }
}

void Write(Transform& t, Property p, float v) {
  auto* rect = dynamic_cast<UI::RectTransform*>(&t);
  switch (p) {
    case Property::PositionX: case Property::PositionY: case Property::PositionZ: {
      glm::vec3 pos = rect ? rect->anchoredPosition3D() : t.localPosition();
      pos[Axis(p)] = v;
      if (rect) rect->SetAnchoredPosition3D(pos);
      else t.SetLocalPosition(pos);
      return;
    }
    case Property::RotationX: case Property::RotationY: case Property::RotationZ: {
      glm::vec3 e = t.localEulerAngles();
      e[Axis(p)] = v;
      t.SetLocalEulerAngles(e);
      return;
    }
    case Property::ScaleX: case Property::ScaleY: case Property::ScaleZ: {
      glm::vec3 s = t.localScale();
      s[Axis(p)] = v;
      t.SetLocalScale(s);
      return;
    }
    case Property::Active:
      t.object().SetActive(v > 0.5f);
      return;
    default: {
      auto* g = t.object().GetComponent<UI::Graphic>();
      if (!g) return;
      glm::vec4 c = g->color().ToVec4();
      c[static_cast<int>(p) - static_cast<int>(Property::ColorR)] = v;
      g->SetColor(Color(c));
      return;
    }
  }
}

}  // namespace

bool ParseProperty(std::string_view text, Property& out) {
  for (const auto& [name, p] : propertyNames)
    if (name == text) {
      out = p;
      return true;
    }
  return false;
}

namespace {

bool IsRotation(Property p) { return p == Property::RotationX || p == Property::RotationY || p == Property::RotationZ; }

// The angle plus or minus whole turns that lies within half a turn of `reference`.
float Near(float angle, float reference) { return angle - 360.0f * std::round((angle - reference) / 360.0f); }

}  // namespace

// Folds a value into the entry for the same path and property, or starts a new one. The three
// rotation axes share one entry keyed RotationX, each in its own vector component. Weights of zero
// or less are dropped, so an entry has a positive weight on at least one axis and Apply can divide
// by it.
void Pose::Add(const std::string& path, Property property, float value, float weight) {
  if (weight <= 0.0f) return;
  const bool rotation = IsRotation(property);
  const Property key = rotation ? Property::RotationX : property;
  const int axis = rotation ? Axis(property) : 0;
  // The address test settles repeats from the same binding without comparing text; the text test
  // joins different clips that animate the same path.
  for (auto& e : entries_)
    if (e.property == key && (e.path == &path || *e.path == path)) {
      // Moves the angle next to the mean so far. With 350 at weight 0.5 stored, a 10 of equal
      // weight becomes 370, and 175 + 185 = 360 is the same as 0; a plain average would give 180.
      if (rotation && e.weight[axis] > 0.0f) value = Near(value, e.weightedSum[axis] / e.weight[axis]);
      e.weightedSum[axis] += value * weight;
      e.weight[axis] += weight;
      return;
    }
  Entry e{&path, key};
  e.weightedSum[axis] = value * weight;
  e.weight[axis] = weight;
  entries_.push_back(e);
}

void Pose::Apply(Object& root) const {
  for (const auto& e : entries_) {
    Transform* t = Target(root, *e.path);
    if (!t) continue;
    if (e.property == Property::RotationX) {
      // All three axes at once: writing one axis at a time would go through a read-back that
      // folds angles beyond ±90 degrees into another triple.
      glm::vec3 angles = t->localEulerAngles();
      for (int a = 0; a < 3; ++a) {
        const float w = e.weight[a];
        // An axis without a curve keeps the angle it has now.
        if (w <= 0.0f) continue;
        const float mean = e.weightedSum[a] / w;
        // Weights of 1 or more are normalised by the mean; below 1 the current angle fills the
        // rest. For 90 at weight 0.25 over a current 350, Near turns 350 into -10, giving 22.5 +
        // 0.75 * -10 = 15.
        angles[a] = w >= 1.0f ? mean : e.weightedSum[a] + (1.0f - w) * Near(angles[a], mean);
      }
      t->SetLocalEulerAngles(angles);
      continue;
    }
    const float sum = e.weightedSum.x, weight = e.weight.x;
    float value;
    if (e.property == Property::Active) {
      // Flags do not blend: the sampled value wins once it carries most of the weight.
      if (weight < 0.5f) continue;
      value = sum / weight;
    } else if (weight >= 1.0f) {
      value = sum / weight;
    } else {
      // The missing share comes from the value the object has now: a scale of 2 at weight 0.25
      // over a current 1 gives 0.5 + 0.75 = 1.25.
      value = sum + (1.0f - weight) * Read(*t, e.property);
    }
    Write(*t, e.property, value);
  }
}

float AnimationClip::LocalTime(float time) const {
  if (length <= 0.0f) return 0.0f;
  if (loop) {
    const float t = std::fmod(time, length);
    // fmod keeps the sign of the time, so with length 1 a time of -0.25 is moved to 0.75. A time
    // of exactly one length wraps to 0, the start of the clip.
    return t < 0.0f ? t + length : t;
  }
  return std::clamp(time, 0.0f, length);
}

void AnimationClip::Sample(float time, Pose& pose, float weight) const {
  const float t = LocalTime(time);
  for (const auto& b : curves) pose.Add(b.path, b.property, b.curve.Evaluate(t), weight);
}

void AnimationClip::SampleAndApply(Object& root, float time) const {
  Pose pose;
  Sample(time, pose, 1.0f);
  pose.Apply(root);
}

void AnimationClip::EventsBetween(float from, float to, std::vector<const AnimationEvent*>& out) const {
  if (to <= from || events.empty()) return;
  if (!loop || length <= 0.0f) {
    for (const auto& e : events)
      if (e.time > from && e.time <= to) out.push_back(&e);
    return;
  }
  // Unroll the loops the interval covers.
  const float firstLoop = std::floor(from / length);
  // With length 1, an event at 0.25 and the interval (0.9, 2.3], k runs through 0, 1 and 2: 0.25
  // is too early, 1.25 and 2.25 are reported.
  for (float k = firstLoop; k * length <= to; k += 1.0f)
    for (const auto& e : events) {
      const float at = k * length + e.time;
      if (at > from && at <= to) out.push_back(&e);
    }
}

namespace {

using detail::As;
using detail::Fail;

// Takes a number only when it uses up the whole text: "3" is an int, "3.5" leaves ".5" after the
// int and becomes a float, "3x" stays a string. A failed conversion throws and falls through to
// the next kind, so an integer too large for int becomes a float.
Value ParseArgument(const YAML::Node& node) {
  const std::string text = node.Scalar();
  if (node.Tag() == "!") return text;  // quoted: always a string
  if (text == "true" || text == "false") return text == "true";
  try {
    std::size_t used = 0;
    const int i = std::stoi(text, &used);
    if (used == text.size()) return static_cast<std::int32_t>(i);
  } catch (...) {
  }
  try {
    std::size_t used = 0;
    const float f = std::stof(text, &used);
    if (used == text.size()) return f;
  } catch (...) {
  }
  return text;
}

}  // namespace

AnimationClip AnimationClip::FromYaml(std::string_view text, const std::string& source) {
  const YAML::Node root = detail::Parse(text, source);
  if (!root.IsMap()) Fail(source, root, "clip", "expected a mapping");
  AnimationClip clip;
  clip.name = std::filesystem::path(source).stem().string();
  bool hasLength = false;
  for (const auto& kv : root) {
    const std::string key = kv.first.Scalar();
    const YAML::Node& v = kv.second;
    if (key == "name") clip.name = As<std::string>(source, v, key);
    else if (key == "length") { clip.length = As<float>(source, v, key); hasLength = true; }
    else if (key == "loop") clip.loop = As<bool>(source, v, key);
    else if (key == "curves") {
      if (!v.IsSequence()) Fail(source, v, key, "expected a list");
      for (const auto& c : v) {
        if (!c.IsMap()) Fail(source, c, key, "expected a mapping");
        CurveBinding b;
        bool hasProperty = false;
        for (const auto& ckv : c) {
          const std::string ck = ckv.first.Scalar();
          const YAML::Node& cv = ckv.second;
          if (ck == "path") b.path = cv.IsNull() ? "" : As<std::string>(source, cv, ck);
          else if (ck == "property") {
            if (!ParseProperty(As<std::string>(source, cv, ck), b.property)) Fail(source, cv, ck, "unknown property '" + cv.Scalar() + "'");
            hasProperty = true;
          } else if (ck == "interpolation") {
            const auto mode = As<std::string>(source, cv, ck);
            if (mode == "linear") b.curve.interpolation = Interpolation::Linear;
            else if (mode == "step") b.curve.interpolation = Interpolation::Step;
            else if (mode == "smooth") b.curve.interpolation = Interpolation::Smooth;
            else Fail(source, cv, ck, "unknown interpolation '" + mode + "'");
          } else if (ck == "keys") {
            if (!cv.IsSequence()) Fail(source, cv, ck, "expected a list of [time, value] pairs");
            for (const auto& k : cv) {
              if (!k.IsSequence() || k.size() != 2) Fail(source, k, ck, "expected a [time, value] pair");
              const Keyframe key{As<float>(source, k[0], ck), As<float>(source, k[1], ck)};
              // Equal times pass, so two keys may share one time; only a step backwards is an
              // error.
              if (!b.curve.keys.empty() && key.time < b.curve.keys.back().time) Fail(source, k, ck, "keys out of time order");
              b.curve.keys.push_back(key);
            }
          } else {
            Fail(source, ckv.first, ck, "unknown key");
          }
        }
        // The property field has a usable default, so only the flag can tell that the key was
        // absent.
        if (!hasProperty) Fail(source, c, "property", "missing");
        if (b.curve.keys.empty()) Fail(source, c, "keys", "missing");
        clip.curves.push_back(std::move(b));
      }
    } else if (key == "events") {
      if (!v.IsSequence()) Fail(source, v, key, "expected a list");
      for (const auto& e : v) {
        AnimationEvent ev;
        if (!e.IsMap() || !e["time"] || !e["function"]) Fail(source, e, key, "an event needs time and function");
        for (const auto& ekv : e) {
          const std::string ek = ekv.first.Scalar();
          if (ek == "time") ev.time = As<float>(source, ekv.second, ek);
          else if (ek == "function") ev.function = As<std::string>(source, ekv.second, ek);
          else if (ek == "argument") ev.argument = ParseArgument(ekv.second);
          else Fail(source, ekv.first, ek, "unknown key");
        }
        clip.events.push_back(std::move(ev));
      }
      // The sort is stable, so events at the same time keep their file order; EventsBetween
      // reports them in this order within a loop.
      std::stable_sort(clip.events.begin(), clip.events.end(),
                       [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
    } else {
      Fail(source, kv.first, key, "unknown key");
    }
  }
  // Event times do not count here, so a clip with events but no curves has length 0 unless the
  // length is written.
  if (!hasLength)
    for (const auto& b : clip.curves) clip.length = std::max(clip.length, b.curve.endTime());
  // Only a written length can be negative, since the derived one starts from 0 and can only grow.
  if (clip.length < 0.0f) Fail(source, root["length"], "length", "must not be negative");
  return clip;
}

AnimationClip AnimationClip::LoadFile(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error(fmt::format("{}: cannot open", path));
  std::stringstream buffer;
  buffer << in.rdbuf();
  return FromYaml(buffer.str(), path);
}

}  // namespace Engine::Animation
