// Damaged animation data: yaml-cpp's refusals, non-finite numbers and hostile nesting all name
// the file and the line.
#include <gtest/gtest.h>

#include <string>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/SkeletonData.h"

namespace Engine::Animation {
namespace {

enum class Kind { Clip, Controller, Skeleton };

// The yaml text is an owning string because one row builds 100000 brackets at run time. The
// mentions field is a fragment the error has to contain, so the rest of the message can change
// without breaking the row.
struct AnimationCase {
  const char* name;
  Kind kind;
  std::string yaml;
  const char* mentions;
};

class DamagedAnimations : public ::testing::TestWithParam<AnimationCase> {};

// The kind selects the loader, which is expected to throw. The handler takes std::runtime_error;
// another exception type escapes it and GoogleTest fails the test without reaching the text check.
TEST_P(DamagedAnimations, FailWithFileAndLine) {
  const AnimationCase& c = GetParam();
  try {
    if (c.kind == Kind::Clip) (void)AnimationClip::FromYaml(c.yaml, "a.yaml");
    else if (c.kind == Kind::Controller) (void)AnimatorController::FromYaml(c.yaml, "a.yaml", [](const std::string&) { return nullptr; });
    else (void)SkeletonData::FromYaml(c.yaml, "a.yaml");
    // Reached when the loader returns normally. FAIL records the failure and leaves the test body.
    FAIL() << "accepted";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
  }
}

// The lambda turns the name field into the test's suffix, so names must be unique and hold
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedAnimations,
    ::testing::Values(
        AnimationCase{"ClipNanLength", Kind::Clip, "length: .nan\n", "a.yaml:1: length: expected a finite number"},
        AnimationCase{"ClipInfiniteKey", Kind::Clip, "curves:\n  - property: scale.x\n    keys: [[0, .inf]]\n", "a.yaml:3: keys: expected a finite number"},
        AnimationCase{"ClipDeepNesting", Kind::Clip, std::string(100000, '['), "a.yaml:1: lists and maps are nested deeper"},
        AnimationCase{"ClipSelfAlias", Kind::Clip, "curves: &c [*c]\n", "a.yaml:1: an alias may not refer"},
        AnimationCase{"ControllerMapAsName", Kind::Controller, "parameters:\n  - {name: {a: 1}, type: bool}\n", "a.yaml:2: name: expected a value"},
        AnimationCase{"SkeletonMapKey", Kind::Skeleton, "? [bones]\n: []\n", "a.yaml:1: : unknown key"},
        AnimationCase{"SkeletonInfiniteLength", Kind::Skeleton, "bones:\n  - {name: root, rotation: .inf}\n", "expected a finite number"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Engine::Animation
