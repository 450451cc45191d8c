/*
 * Checks transform arithmetic in small worlds: values passed down a parent chain, reparenting,
 * Euler angles, change versions and lookup by path. Most tests set local values and read world
 * values back, or the other way round. Vectors are compared by component with a tolerance, because
 * rotations bring in small float errors.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "tests/support/ParamName.h"

namespace {

void ExpectVec(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(Transform, WorldValuesFollowTheParentChain) {
  Engine::World world;
  auto& parent = world.CreateObject("p").transform();
  auto& child = world.CreateObject("c", &parent).transform();
  parent.SetLocalPosition({10, 0, 0});
  parent.SetLocalEulerAngles({0, 90, 0});  // +z turns into +x
  parent.SetLocalScale({2, 2, 2});
  child.SetLocalPosition({0, 0, 1});
  // The child's offset (0, 0, 1) is scaled to (0, 0, 2), turned to (2, 0, 0) and then moved by the
  // parent's (10, 0, 0), which gives 12.
  ExpectVec(child.position(), {12, 0, 0});
  ExpectVec(child.forward(), {1, 0, 0});
  ExpectVec(child.lossyScale(), {2, 2, 2});
  ExpectVec(child.InverseTransformPoint(child.position()), {0, 0, 0});
  // Now the way back: the world offset from the parent is (0, 4, 0). The turn about y leaves it
  // alone and dividing by scale 2 gives (0, 2, 0).
  child.SetPosition({10, 4, 0});
  ExpectVec(child.localPosition(), {0, 2, 0});
}

TEST(Transform, ReparentingKeepsOrDropsTheWorldPlacement) {
  Engine::World world;
  auto& a = world.CreateObject("a").transform();
  auto& b = world.CreateObject("b").transform();
  auto& c = world.CreateObject("c").transform();
  a.SetLocalPosition({5, 0, 0});
  a.SetLocalEulerAngles({0, 0, 90});
  c.SetLocalPosition({1, 2, 3});
  // To stay in place the local position is rewritten: the offset (-4, 2, 3) from a, turned back by
  // 90 degrees about z, becomes (2, 4, 3).
  c.SetParent(&a);  // keeps
  ExpectVec(c.position(), {1, 2, 3});
  EXPECT_EQ(a.childCount(), 1);
  // The new parent b sits at the origin, unrotated and unscaled, so the kept local values are the
  // world values too.
  c.SetParent(&b, false);  // drops: local values stay
  ExpectVec(c.position(), c.localPosition());
  EXPECT_EQ(a.childCount(), 0);
  // c is a child of b by now, so this would close a loop in the hierarchy.
  EXPECT_THROW(b.SetParent(&c), std::invalid_argument);
}

struct EulerCase {
  glm::vec3 in;
  glm::vec3 readBack;
};

// GoogleTest finds this by its name and argument type and uses it to print the parameter.
void PrintTo(const EulerCase& c, std::ostream* os) { *os << "in " << c.in.x << ' ' << c.in.y << ' ' << c.in.z; }

class EulerReadBack : public ::testing::TestWithParam<EulerCase> {};

TEST_P(EulerReadBack, IsNormalisedWithPitchInRange) {
  Engine::World world;
  auto& t = world.CreateObject("t").transform();
  t.SetLocalEulerAngles(GetParam().in);
  ExpectVec(t.localEulerAngles(), GetParam().readBack, 0.01f);
}

// Angles read back within 0 to 360, so -10 becomes 350. Pitch 100 becomes 180 - 100 = 80, with yaw
// and roll each turned by 180 to describe the same rotation.
INSTANTIATE_TEST_SUITE_P(Angles, EulerReadBack,
                         ::testing::Values(EulerCase{{0, 0, 0}, {0, 0, 0}},
                                           EulerCase{{10, 20, 30}, {10, 20, 30}},
                                           EulerCase{{-10, -20, -30}, {350, 340, 330}},
                                           EulerCase{{0, 370, 0}, {0, 10, 0}},
                                           EulerCase{{0, -90, 0}, {0, 270, 0}},
                                           // pitch beyond 90 folds back: same rotation
                                           EulerCase{{100, 0, 0}, {80, 180, 180}},
                                           EulerCase{{-45, 180, 0}, {315, 180, 0}}),
                         Kestro::Testing::PrintedName());

TEST(Transform, EulerOrderIsZThenXThenY) {
  // Applying z then x then y to +x: z 90 turns it to +y, x 90 turns +y to +z, y 90 turns +z to +x.
  const glm::quat q = Engine::Transform::EulerToQuat({90, 90, 90});
  // After all three turns +x is back where it began; the single z turn below checks the first step
  // alone.
  ExpectVec(q * glm::vec3(1, 0, 0), {1, 0, 0});
  const glm::quat z = Engine::Transform::EulerToQuat({0, 0, 90});
  ExpectVec(z * glm::vec3(1, 0, 0), {0, 1, 0});
}

TEST(Transform, VersionMovesWithAncestors) {
  Engine::World world;
  auto& p = world.CreateObject("p").transform();
  auto& c = world.CreateObject("c", &p).transform();
  const auto before = c.version();
  p.SetLocalPosition({1, 0, 0});
  // The child's own local values were not touched, yet its version must rise, or world values
  // cached against it would go stale.
  EXPECT_GT(c.version(), before);
}

TEST(Transform, FindByPathAndSiblingOrder) {
  Engine::World world;
  auto& root = world.CreateObject("root").transform();
  auto& a = world.CreateObject("a", &root).transform();
  world.CreateObject("b", &root);
  auto& deep = world.CreateObject("deep", &a).transform();
  deep.object().SetActive(false);
  // Lookup by path also finds inactive objects, both from a transform and from the world.
  EXPECT_EQ(root.Find("a/deep"), &deep);
  EXPECT_EQ(root.Find("a/missing"), nullptr);
  EXPECT_EQ(world.Find("root/a/deep"), &deep.object());
  EXPECT_EQ(world.Find("deep"), nullptr);  // by name: active objects only
  // The order a, b becomes b, a, which puts a at index 1.
  a.SetAsLastSibling();
  EXPECT_EQ(root.GetChild(1), &a);
  EXPECT_EQ(a.GetSiblingIndex(), 1);
}

}  // namespace
