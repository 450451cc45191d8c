// Presentations made from templates by the scene builder, as the game's start-up makes them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/UISystem.h"
#include "framework/core/BaseGlobalStateMachine.h"
#include "framework/core/Runtime.h"
#include "framework/resources/pools/TemplatesManager.h"
#include "framework/scene/CanvasManager.h"
#include "framework/resources/scenes/ResourcesContext.h"
#include "framework/resources/scenes/ScenesManager.h"
#include "tests/framework/scene/PresentationFixture.h"

namespace Kestro::Testing {
namespace {

// Repeats the start-up in a fixed order: the UI subsystem and the resource root, then the canvas,
// then the presentations, then one frame. The runtime is declared first, so it is constructed
// before the machines and destroyed after them.
struct BuiltScene {
  Runtime runtime;
  BaseGlobalStateMachine global{"BuiltSceneGlobalMachine", nullptr};
  PresentationUIMachine machine;

  BuiltScene() {
    runtime.world().AddSubsystem<Engine::UI::UISystem>(runtime.world());
    Managers::ResourcesContext::SetRoot(std::string(KESTRO_SOURCE_DIR) + "/tests/framework/scene/fixtures/assets");
    Managers::ScenesManager::InstantiateCanvas();
    Managers::ScenesManager::InstantiatePresentations();
    runtime.RunFrames(1);
  }
  // Names in sibling order, so a test can compare the whole arrangement at once.
  std::vector<std::string> CanvasChildren() {
    std::vector<std::string> names;
    for (Engine::Transform* child : Managers::CanvasManager::canvas()->transform().children())
      names.push_back(child->object().name());
    return names;
  }
  template <class T>
  T& Only() {
    // Matches with dynamic_cast, so an instance of a derived class counts too; with several
    // matches the last one is returned.
    T* found = nullptr;
    for (Entities::Node* node : Managers::TemplatesManager::GetInstances())
      if (auto* t = dynamic_cast<T*>(node)) found = t;
    EXPECT_NE(found, nullptr);
    return *found;
  }
};

TEST(PresentationTemplates, GoUnderTheCanvasByOrderInParentAndBeginHidden) {
  BuiltScene s;
  EXPECT_EQ(s.CanvasChildren(), (std::vector<std::string>{"rate", "coins", "store"}));
  EXPECT_EQ(s.Only<UiStore>().orderInParent, 2);
  EXPECT_FALSE(s.Only<UiStore>().IsShown());
  EXPECT_FALSE(s.Only<UiRate>().IsShown());
  EXPECT_FALSE(s.Only<UiCoinsPanel>().IsShown());
  // Being hidden at the start is not a hide, so the dispose hook must not have run.
  EXPECT_EQ(s.Only<UiStore>().disposeHooks, 0);
}

TEST(PresentationTemplates, EnteringTheirStatesShowsThemWithTheirPanels) {
  BuiltScene s;
  auto& store = s.Only<UiStore>();
  auto* buy = store.transform().Find("buy")->object().GetComponent<Entities::Button>();
  ASSERT_NE(buy, nullptr);
  s.machine.ChangeScreen<UiStore>();
  EXPECT_TRUE(store.IsShown());
  EXPECT_TRUE(s.Only<UiCoinsPanel>().IsShown());
  EXPECT_FALSE(buy->IsInteractable());  // locked for the transition
  // Fifteen frames are enough for the show transition to end and give the button back.
  s.runtime.RunFrames(15);
  EXPECT_TRUE(buy->IsInteractable());
  s.machine.ShowPopup<UiRate>();
  EXPECT_TRUE(s.Only<UiRate>().IsShown());
  // The panel follows the pair of screen and popup: it shows for the store alone and hides once
  // the rate popup joins it.
  EXPECT_FALSE(s.Only<UiCoinsPanel>().IsShown());
}

}  // namespace
}  // namespace Kestro::Testing
