/*
 * Builds the small interface world that presentation tests run in. The type registrations let the
 * test screens, popups and panel be known by name, and Table adds two states to those of the base
 * machine. The constructor sets up the interface subsystems, the resource root and the canvas,
 * subscribes to the machine's changes, and then makes the presentations and lets them start.
 */
#include "tests/framework/scene/PresentationFixture.h"

#include "framework/resources/scenes/ResourcesContext.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace Kestro::Testing {

KESTRO_TYPE(UiMenu, "Kestro.Testing.UiMenu", Entities::Screen)
void UiMenu::Reflect(Engine::TypeBuilder<UiMenu>&) {}
KESTRO_TYPE(UiStore, "Kestro.Testing.UiStore", Entities::Screen)
void UiStore::Reflect(Engine::TypeBuilder<UiStore>&) {}
KESTRO_TYPE(UiGame, "Kestro.Testing.UiGame", Entities::Screen)
void UiGame::Reflect(Engine::TypeBuilder<UiGame>&) {}
KESTRO_TYPE(UiSettings, "Kestro.Testing.UiSettings", Entities::Popup)
void UiSettings::Reflect(Engine::TypeBuilder<UiSettings>&) {}
KESTRO_TYPE(UiRate, "Kestro.Testing.UiRate", Entities::Popup)
void UiRate::Reflect(Engine::TypeBuilder<UiRate>&) {}
KESTRO_TYPE(UiCoinsPanel, "Kestro.Testing.UiCoinsPanel", Entities::Panel)
void UiCoinsPanel::Reflect(Engine::TypeBuilder<UiCoinsPanel>&) {}

const StateTable& PresentationUIMachine::Table() {
  // Inside this class UiStore and UiRate mean the nested state classes, not the screen and popup
  // of the same names. The table is built on the first call and shared by later machines.
  static const StateTable table = StateTable(&BaseUIStateMachine::States()).Add<UiStore>("UiStore").Add<UiRate>("UiRate");
  return table;
}

PresentationWorld::PresentationWorld() {
  Engine::World& w = world();
  w.AddSubsystem<Engine::UI::UISystem>(w);
  w.AddSubsystem<Engine::UI::EventSystem>();
  Managers::ResourcesContext::SetRoot(std::string(KESTRO_SOURCE_DIR) + "/tests/framework/scene/fixtures/assets");
  auto& root = w.CreateObject(std::make_unique<Engine::UI::RectTransform>(), "canvas", nullptr);
  root.AddComponent<Engine::UI::Canvas>();
  // Must be set before the first Make, because MakeObject uses it as the parent.
  canvas_ = &root.transform();
  // Subscribed before any presentation exists, so notes also holds changes raised during set-up. A
  // test that compares the whole list has to allow for those.
  machine.stateChanging += Subscriber(this, &PresentationWorld::OnChanging);
  machine.stateUpdated += Subscriber(this, &PresentationWorld::OnUpdated);
  menu = &Make<UiMenu>("menu");
  store = &Make<UiStore>("store");
  game = &Make<UiGame>("game");
  settings = &Make<UiSettings>("settings");
  rate = &Make<UiRate>("rate");
  Frames(1);  // presentations start: they go to sleep and link to their states
}

Engine::Object& PresentationWorld::MakeObject(const std::string& name) {
  return world().CreateObject(std::make_unique<Engine::UI::RectTransform>(), name, canvas_);
}

Engine::Object& PresentationWorld::MakeRect(Engine::Transform* parent, const std::string& name, float x, float y) {
  auto& o = world().CreateObject(std::make_unique<Engine::UI::RectTransform>(), name, parent ? parent : canvas_);
  // The cast is unchecked but holds because the object was created with a RectTransform just
  // above.
  auto& rect = static_cast<Engine::UI::RectTransform&>(o.transform());
  // With anchors and pivot all at (0, 0), the position is the rectangle's own corner: at (50, 30)
  // it covers 50 to 250 and 30 to 230.
  rect.SetAnchors({0, 0}, {0, 0});
  rect.SetPivot({0, 0});
  rect.SetSizeDelta({200, 200});
  rect.SetAnchoredPosition({x, y});
  o.AddComponent<Engine::UI::Image>();
  return o;
}

}  // namespace Kestro::Testing
