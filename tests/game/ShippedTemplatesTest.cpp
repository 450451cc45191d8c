// Every shipped template reads and builds with the game's classes, and the scene the game builds
// from them has its camera, its canvas on the UI layer and its presentations in order.
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "framework/resources/pools/TemplatesManager.h"
#include "framework/resources/scenes/CameraManager.h"
#include "framework/scene/CanvasManager.h"
#include "framework/scene/Node.h"
#include "tests/game/GameBoot.h"

namespace Kestro::Application {
namespace {

using Testing::GameBoot;

TEST(ShippedTemplates, EveryTemplateBuilds) {
  GameBoot game;
  game.ToMenu();
  const auto templates = Kestro::Managers::TemplatesManager::GetTemplates();
  ASSERT_GE(templates.size(), 7u);
  for (const auto& record : templates) {
    SCOPED_TRACE(record.path);
    EXPECT_NO_THROW(Kestro::Managers::TemplatesManager::Instantiate(record));
  }
  game.Frames(2);
}

TEST(ShippedTemplates, TheSceneHasItsCameraCanvasAndPresentationsInDrawingOrder) {
  GameBoot game;
  game.Frames(1);
  ASSERT_NE(Kestro::Managers::CameraManager::GetEngineCamera(), nullptr);
  Kestro::Entities::Node* canvas = Kestro::Managers::CanvasManager::canvas();
  ASSERT_NE(canvas, nullptr);
  EXPECT_EQ(canvas->object().layer(), game.world().NameToLayer("UI"));
  std::vector<std::string> children;
  for (Engine::Transform* child : canvas->transform().children()) children.push_back(child->object().name());
  EXPECT_EQ(children, (std::vector<std::string>{"menu", "currency", "preload", "quit", "lockcontrol"}));
  game.ToMenu();
  EXPECT_EQ(canvas->transform().children().front()->object().name(), "control") << "behind every screen";
}

}  // namespace
}  // namespace Kestro::Application
