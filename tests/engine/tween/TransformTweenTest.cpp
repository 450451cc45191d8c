// Tweens of transforms and of values behind getters and setters; blending; shakes.
#include <cmath>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "tests/engine/tween/TweenFixture.h"

namespace Engine::Tweening::Testing {
namespace {

using TransformTweens = TweenTest;

// Compares each axis on its own with an absolute tolerance; the checks are non-fatal, so a miss on
// x still reports y and z.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The parent sits at x = 10, so a world target of (10, 4, 0) must read as (0, 4, 0) locally, while
// a local target of (0, 0, 2) must read as (10, 0, 2) in the world.
TEST_F(TransformTweens, WorldAndLocalMovesUnderAParent) {
  Transform& parent = NewTransform("parent");
  parent.SetPosition({10, 0, 0});
  Transform& child = world.CreateObject("child", &parent).transform();
  tweens.Move(child, {10, 4, 0}, 0.5f);
  Transform& other = world.CreateObject("other", &parent).transform();
  tweens.MoveLocal(other, {0, 0, 2}, 0.5f);
  // The first frame starts a tween at elapsed 0 and the other 30 play 30/60 = 0.5 s, which is why
  // frame counts here are written as 1 + n.
  Frames(1 + 30);
  ExpectNear(child.position(), {10, 4, 0});
  ExpectNear(child.localPosition(), {0, 4, 0});
  ExpectNear(other.position(), {10, 0, 2});
}

TEST_F(TransformTweens, RelativeMoveAddsToTheStart) {
  Transform& box = NewTransform();
  box.SetPosition({1, 1, 1});
  // SetRelative makes the value an offset from the start: (1, 1, 1) + (0, 2, 0) = (1, 3, 1).
  tweens.Move(box, {0, 2, 0}, 0.5f).SetRelative();
  Frames(1 + 30);
  ExpectNear(box.position(), {1, 3, 1});
}

TEST_F(TransformTweens, RotateToEulerAnglesTakesTheShortWayRound) {
  Transform& box = NewTransform();
  // From 350 to 30 is +40 or -320 degrees. Half way along the short way is 370, read as 10; the
  // long way would read 190.
  box.SetEulerAngles({0, 350, 0});
  tweens.Rotate(box, {0, 30, 0}, 1.0f);
  Frames(1 + 30);  // half of +40 degrees
  EXPECT_NEAR(box.eulerAngles().y, 10.0f, 1e-3f);
  Frames(30);
  EXPECT_NEAR(box.eulerAngles().y, 30.0f, 1e-3f);

  Transform& spinner = NewTransform("spinner");
  // Taken the short way, 720 would equal 0 and nothing would turn; this mode keeps both full
  // turns, so a quarter of the time gives 180.
  tweens.RotateLocal(spinner, {0, 0, 720}, 1.0f, RotateMode::FastBeyond360);
  Frames(1 + 15);  // a quarter: 180 degrees
  EXPECT_NEAR(spinner.localEulerAngles().z, 180.0f, 1e-2f);
}

TEST_F(TransformTweens, RotateToAQuaternionFollowsTheShortestArc) {
  Transform& box = NewTransform();
  tweens.RotateQuaternion(box, Transform::EulerToQuat({0, 90, 0}), 1.0f);
  Frames(1 + 30);
  EXPECT_NEAR(box.eulerAngles().y, 45.0f, 1e-3f);
  Frames(30);
  EXPECT_NEAR(box.eulerAngles().y, 90.0f, 1e-3f);
}

// Each tween must add its change since the last step instead of writing an absolute position, or
// the later one would overwrite the other.
TEST_F(TransformTweens, TwoRelativeMovesOnOneTransformAddUp) {
  Transform& box = NewTransform();
  tweens.MoveBy(box, {2, 0, 0}, 1.0f);
  tweens.MoveBy(box, {0, 1, 0}, 0.5f);
  Frames(1 + 15);
  // At 0.25 s the first is a quarter through (2 * 0.25 = 0.5) and the second half through (1 * 0.5
  // = 0.5).
  ExpectNear(box.position(), {0.5f, 0.5f, 0});
  box.SetPosition(box.position() + glm::vec3(0, 0, 3));  // game code moves it too
  // The clock reaches 1.0 s, so both have ended, and the 3 added on z from outside must still be
  // there.
  Frames(45);
  ExpectNear(box.position(), {2, 1, 3});
  EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST_F(TransformTweens, RelativeTurnsAndScalesAddUp) {
  Transform& box = NewTransform();
  tweens.RotateBy(box, {0, 90, 0}, 0.5f);
  tweens.RotateBy(box, {0, 270, 0}, 1.0f);  // 360 in all
  tweens.ScaleBy(box, {1, 0, 0}, 0.5f);
  tweens.ScaleBy(box, {1, 1, 0}, 1.0f);
  Frames(1 + 30);
  // At 0.5 s the first turn is whole (90) and the second half done (135). Scale x is 1 + 1 + 0.5 =
  // 2.5 and y is 1 + 0.5 = 1.5.
  EXPECT_NEAR(box.eulerAngles().y, 90.0f + 135.0f, 1e-2f);
  ExpectNear(box.localScale(), {2.5f, 1.5f, 1});
  Frames(30);
  // q and -q are the same rotation and an angle near 360 may read as 0, so the full turn is
  // checked by the size of w.
  const glm::quat q = box.rotation();
  EXPECT_NEAR(std::abs(q.w), 1.0f, 1e-4f);  // a full turn
  ExpectNear(box.localScale(), {3, 2, 1});
}

TEST_F(TransformTweens, ScaleToAValue) {
  Transform& box = NewTransform();
  // OutBack overshoots before it settles, so this checks that the last step lands on the target
  // itself.
  tweens.Scale(box, {2, 3, 4}, 0.25f).SetEase(Ease::OutBack);
  Frames(1 + 15);
  ExpectNear(box.localScale(), {2, 3, 4});
}

// Runs one shake in a world of its own, so that the seed alone decides the random numbers, and
// returns the offset from the resting place after each frame. Index i is i/60 s into the shake: 0
// is the starting step, 60 the end and 61 one frame beyond.
std::vector<glm::vec3> ShakePath(std::uint32_t seed, bool fadeOut, const glm::vec3& strength) {
  Engine::World world(seed);
  auto& tweens = world.AddSubsystem<TweenManager>(world);
  Transform& box = world.CreateObject("camera").transform();
  box.SetPosition({5, 5, 5});
  tweens.ShakePosition(box, 1.0f, strength, 10, 90.0f, fadeOut);
  std::vector<glm::vec3> path;
  for (int i = 0; i < 62; ++i) {
    world.Frame();
    path.push_back(box.position() - glm::vec3(5, 5, 5));
  }
  return path;
}

TEST_F(TransformTweens, ShakeIsTheSameForTheSameSeedAndEndsWhereItBegan) {
  const auto a = ShakePath(42, true, {1, 2, 0});
  const auto b = ShakePath(42, true, {1, 2, 0});
  const auto c = ShakePath(43, true, {1, 2, 0});
  // This is an exact float comparison, so any extra random draw or change in the order of draws
  // between runs would show.
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
  ExpectNear(a.back(), {0, 0, 0}, 1e-5f);
  // The bounds below would also hold for a box that stood still; the largest offset shows that it
  // really shook.
  float moved = 0;
  for (const auto& p : a) {
    EXPECT_LE(std::abs(p.x), 1.0f + 1e-4f);
    EXPECT_LE(std::abs(p.y), 2.0f + 1e-4f);
    EXPECT_FLOAT_EQ(p.z, 0.0f);  // no strength on z
    moved = std::fmax(moved, glm::length(p));
  }
  EXPECT_GT(moved, 0.3f);
}

TEST_F(TransformTweens, ShakeFadesOutUnlessToldNotTo) {
  // Largest offset length over the half-open range [from, to) of frames.
  auto peak = [](const std::vector<glm::vec3>& path, std::size_t from, std::size_t to) {
    float m = 0;
    for (std::size_t i = from; i < to; ++i) m = std::fmax(m, glm::length(path[i]));
    return m;
  };
  const auto faded = ShakePath(42, true, {1, 1, 1});
  const auto steady = ShakePath(42, false, {1, 1, 1});
  // The last fifth of a fading shake stays within a fifth of the strength (plus the interpolation).
  EXPECT_LT(peak(faded, 49, 62), std::sqrt(3.0f) * 0.25f);
  EXPECT_GT(peak(faded, 1, 13), peak(faded, 49, 62) * 2.0f);
  // The steady range stops before index 60, where the shake is over and the offset is back at
  // zero.
  EXPECT_GT(peak(steady, 49, 60), peak(faded, 49, 62) * 2.0f);
}

// The shake ends at 0.5 s with its offsets summing to zero, so the move alone decides the final
// position.
TEST_F(TransformTweens, ShakeAddsToAMovingTransform) {
  Transform& box = NewTransform();
  tweens.MoveBy(box, {10, 0, 0}, 1.0f);
  tweens.ShakePosition(box, 0.5f, {0, 1, 0});
  Frames(1 + 60);
  ExpectNear(box.position(), {10, 0, 0});
}

TEST_F(TransformTweens, GetterAndSetterTweensCoverColourAlphaAndUiPositions) {
  Engine::Color tint(1, 0, 0, 1);
  Engine::Color label(0.2f, 0.4f, 0.6f, 1.0f);
  glm::vec2 anchored(0, 0);
  float fieldOfView = 60;
  int rect = 0;  // stands in for a UI rectangle: identifies the tween
  tweens.To(&tint, [&] { return tint; }, [&](const Engine::Color& c) { tint = c; }, Engine::Color(0, 0, 1, 0), 1.0f);
  tweens.Fade(&label, [&] { return label; }, [&](const Engine::Color& c) { label = c; }, 0.0f, 1.0f);
  // The target pointer only identifies the tween; the value lives in anchored and is reached
  // through the two lambdas.
  tweens.To(&rect, [&] { return anchored; }, [&](const glm::vec2& p) { anchored = p; }, glm::vec2(100, -50), 1.0f);
  tweens.To(&fieldOfView, [&] { return fieldOfView; }, [&](float f) { fieldOfView = f; }, 90.0f, 1.0f);
  // Half way, each value is at its midpoint: the position is (50, -25) and the field of view is 60
  // + 15 = 75.
  Frames(1 + 30);
  EXPECT_NEAR(tint.r, 0.5f, 1e-4f);
  EXPECT_NEAR(tint.b, 0.5f, 1e-4f);
  EXPECT_NEAR(tint.a, 0.5f, 1e-4f);
  EXPECT_NEAR(label.a, 0.5f, 1e-4f);
  EXPECT_FLOAT_EQ(label.r, 0.2f);  // only alpha changes
  EXPECT_NEAR(anchored.x, 50.0f, 1e-3f);
  EXPECT_NEAR(anchored.y, -25.0f, 1e-3f);
  EXPECT_NEAR(fieldOfView, 75.0f, 1e-3f);
  // Kill returns how many tweens matched the address, and those aimed at other addresses run on.
  EXPECT_EQ(tweens.Kill(&rect), 1);
  EXPECT_TRUE(tweens.IsTweening(&tint));
}

}  // namespace
}  // namespace Engine::Tweening::Testing
