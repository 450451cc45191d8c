/*
 * Checks the camera's projection both ways, from world points to the viewport or screen and from a
 * viewport point back to a ray. The cameras are components in a small World, placed through their
 * transforms, and nothing is drawn. The facing cases catch mirrored or flipped axes; the other
 * tests pin down a view like the game's and where the aspect ratio comes from.
 */
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Texture.h"
#include "tests/support/ParamName.h"

namespace {

using namespace Engine;
using namespace Engine::Render;

struct ViewCase {
  glm::vec3 euler;
};

void PrintTo(const ViewCase& c, std::ostream* os) { *os << "facing " << c.euler.x << ' ' << c.euler.y << ' ' << c.euler.z; }

class CameraProjection : public ::testing::TestWithParam<ViewCase> {};

// Whatever way the camera faces, its transform's right appears on the right of the screen and
// its up at the top, and the depth is the distance along its forward.
TEST_P(CameraProjection, RightIsRightAndUpIsUp) {
  World world;
  Object& o = world.CreateObject("camera");
  auto& camera = o.AddComponent<Camera>();
  camera.SetScreenSize(540, 960);
  o.transform().SetPosition({1.0f, 2.0f, 3.0f});
  o.transform().SetEulerAngles(GetParam().euler);
  const Transform& t = o.transform();
  // The point lies on the view axis, so it must land at (0.5, 0.5) with depth 10 whatever the
  // facing.
  const glm::vec3 ahead = t.position() + t.forward() * 10.0f;

  const glm::vec3 centre = camera.WorldToViewportPoint(ahead);
  EXPECT_NEAR(centre.x, 0.5f, 1e-4f);
  EXPECT_NEAR(centre.y, 0.5f, 1e-4f);
  EXPECT_NEAR(centre.z, 10.0f, 1e-3f);
  const glm::vec3 right = camera.WorldToViewportPoint(ahead + t.right());
  // A mirrored axis would put this below 0.5; the margin also asks for a clear shift, not a
  // rounding error.
  EXPECT_GT(right.x, 0.55f);
  EXPECT_NEAR(right.y, 0.5f, 1e-4f);
  const glm::vec3 up = camera.WorldToViewportPoint(ahead + t.up());
  EXPECT_GT(up.y, 0.55f);
  EXPECT_NEAR(up.x, 0.5f, 1e-4f);

  const Ray ray = camera.ViewportPointToRay({0.5f, 0.5f});
  EXPECT_NEAR(glm::dot(ray.direction, t.forward()), 1.0f, 1e-4f);
}

INSTANTIATE_TEST_SUITE_P(Facings, CameraProjection,
                         ::testing::Values(ViewCase{{0, 0, 0}}, ViewCase{{20, 0, 0}}, ViewCase{{0, 90, 0}},
                                           ViewCase{{10, 200, 0}}, ViewCase{{0, 0, 30}}),
                         Kestro::Testing::PrintedName());

TEST(CameraProjection, WorldPlusXIsOnTheRightForTheGameCamera) {
  // The game's camera looks along +z: the player at x = 4 is to the right of rivals at x = 0.
  World world;
  auto& camera = world.CreateObject("camera").AddComponent<Camera>();
  camera.transform().SetPosition({0, 5, -8});
  camera.transform().SetEulerAngles({20, 0, 0});
  const glm::vec3 player = camera.WorldToScreenPoint({4, 0, 10});
  const glm::vec3 rival = camera.WorldToScreenPoint({0, 0, 10});
  // Both points share y and z, so only x can part them. The camera stands at x = 0, which puts x =
  // 4 in the right half as well.
  EXPECT_GT(player.x, rival.x);
  EXPECT_GT(player.x, camera.pixelWidth() / 2.0f);
}

TEST(CameraProjection, AspectFollowsTheTargetTexture) {
  World world;
  auto& camera = world.CreateObject("camera").AddComponent<Camera>();
  camera.SetScreenSize(540, 960);
  EXPECT_FLOAT_EQ(camera.aspect(), 540.0f / 960.0f);
  auto target = Texture::RenderTarget(400, 200);
  // The target's 400 x 200 takes over from the screen size set above. The camera is given a plain
  // pointer, so the local target has to stay alive while the camera uses it.
  camera.targetTexture = target.get();
  EXPECT_EQ(camera.pixelWidth(), 400);
  EXPECT_FLOAT_EQ(camera.aspect(), 2.0f);
}

}  // namespace
