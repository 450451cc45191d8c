/*
 * Covers the managers and helpers that link framework events and nodes to engine objects. The
 * tween and canvas tests call Initialize and then raise framework events by hand, so they check
 * the subscription as well as its effect. The extension tests call static helpers on a material or
 * particle system and read the engine object's fields back. Each test that needs a world makes its
 * own Runtime, so no world is shared between them.
 */
#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/TweenManager.h"
#include "framework/core/Events.h"
#include "framework/core/Runtime.h"
#include "framework/resources/scenes/CameraManager.h"
#include "framework/scene/CanvasManager.h"
#include "framework/scene/Extensions.h"
#include "framework/scene/TweensManager.h"
#include "tests/framework/scene/TestNodes.h"

namespace Kestro::Managers {
namespace {

TEST(TweensManagerTest, TheLibraryEasesLinearlyByDefault) {
  Runtime runtime;
  EXPECT_EQ(TweensManager::Library(runtime.world()).defaultEase(), Engine::Tweening::Ease::Linear);
  // Comparing addresses shows that Library hands out the world's own subsystem and not a second
  // manager.
  EXPECT_EQ(&TweensManager::Library(runtime.world()), runtime.world().GetSubsystem<Engine::Tweening::TweenManager>());
}

TEST(TweensManagerTest, ApplicationPauseHoldsEveryTweenUntilResumed) {
  Runtime runtime;
  TweensManager::Initialize();
  auto& node = runtime.world().CreateObject("mover").AddComponent<Testing::CountingNode>();
  node.Sequence({node.Move(1.0f, 10.0f, 0.0f, 0.0f)});
  // Gets the move going before the pause, so that holding and resuming both have something to act
  // on.
  runtime.RunFrames(3);
  Events::ApplicationPaused().Call(false);
  const float x = node.GetPositionX();
  runtime.RunFrames(5);
  EXPECT_FLOAT_EQ(node.GetPositionX(), x);
  Events::ApplicationResumed().Call();
  runtime.RunFrames(5);
  // The move goes on from where it was held, without being started again.
  EXPECT_GT(node.GetPositionX(), x);
}

TEST(CanvasManagerTest, WhenTheDirectorStartsTheCanvasTakesTheMainCamera) {
  Runtime runtime;
  CanvasManager::Initialize();
  auto& camera = runtime.world().CreateObject("camera").AddComponent<Entities::Node>();
  auto& engineCamera = camera.object().AddComponent<Engine::Render::Camera>();
  CameraManager::SetCamera(&camera);
  // Setting the camera is not enough: the canvas picks it up when DirectorStarted is raised, so
  // the camera must be set before that event.
  EXPECT_EQ(CanvasManager::renderCamera(), nullptr);
  Events::DirectorStarted().Call();
  // The canvas takes the engine camera component found on the node's object, not the node.
  EXPECT_EQ(CanvasManager::renderCamera(), &engineCamera);
}

TEST(ExtensionsTest, MaterialColourKeepsAlphaAtOne) {
  Engine::Render::Material material("Unlit");
  Entities::Material_Color::SetColor(material, Engine::Color(0.1f, 0.2f, 0.3f, 0.4f));
  // The 0.4 passed in is dropped and 1 stored, so this helper cannot make a material transparent.
  EXPECT_EQ(material.GetColor("_BaseColor"), Engine::Color(0.1f, 0.2f, 0.3f, 1.0f));
}

TEST(ExtensionsTest, ParticleShapeAndEmission) {
  Runtime runtime;
  auto& particles = runtime.world().CreateObject("fx").AddComponent<Engine::Render::ParticleSystem>();
  Engine::Render::Mesh mesh;
  // One call sets both the mesh and the shape kind. The system keeps the pointer and no copy, so
  // the mesh must live as long as it is used.
  Entities::ParticleSystem_Shape::SetShapeMesh(particles, &mesh);
  EXPECT_EQ(particles.shape, Engine::Render::ParticleShape::Mesh);
  EXPECT_EQ(particles.shapeMesh, &mesh);
  Entities::ParticleSystem_Shape::SetShapeType(particles, Engine::Render::ParticleShape::Sphere);
  EXPECT_EQ(particles.shape, Engine::Render::ParticleShape::Sphere);
  // Switching emission and setting its rate are separate calls, each checked through its own
  // value.
  Entities::ParticleSystem_Emission::SetEmission(particles, false);
  EXPECT_FALSE(Entities::ParticleSystem_Emission::GetEmission(particles));
  Entities::ParticleSystem_Emission::SetEmissionRate(particles, 25.0f);
  EXPECT_FLOAT_EQ(particles.rateOverTime, 25.0f);
}

}  // namespace
}  // namespace Kestro::Managers
