// The user-interface machine under a menu-like load: a popup opened and closed over a screen and
// a screen change, with panels following every notification; and one button tap through the
// event system. Reports allocations per cycle.
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"
#include "framework/core/BaseGlobalStateMachine.h"
#include "framework/core/Runtime.h"
#include "framework/scene/presentation/Panel.h"
#include "framework/scene/presentation/Popup.h"
#include "framework/scene/presentation/Screen.h"
#include "framework/scene/ui/Button.h"
#include "framework/scene/uistate/BaseUIStateMachine.h"

namespace benchuistate {

// These three classes add nothing to their bases. ChangeScreen and ShowPopup pick their target by
// type argument, so each screen and the popup needs a type of its own.
class BenchHome : public Kestro::Entities::Screen {
  KESTRO_REFLECTED(BenchHome)
};
class BenchShop : public Kestro::Entities::Screen {
  KESTRO_REFLECTED(BenchShop)
};
class BenchOptions : public Kestro::Entities::Popup {
  KESTRO_REFLECTED(BenchOptions)
};
KESTRO_TYPE(BenchHome, "Bench.UiState.BenchHome", Kestro::Entities::Screen)
void BenchHome::Reflect(Engine::TypeBuilder<BenchHome>&) {}
KESTRO_TYPE(BenchShop, "Bench.UiState.BenchShop", Kestro::Entities::Screen)
void BenchShop::Reflect(Engine::TypeBuilder<BenchShop>&) {}
KESTRO_TYPE(BenchOptions, "Bench.UiState.BenchOptions", Kestro::Entities::Popup)
void BenchOptions::Reflect(Engine::TypeBuilder<BenchOptions>&) {}

// The world, canvas and state machine that both benchmarks drive. runtime is declared first, so it
// is built before the two machines and destroyed after them. The constructor sets canvas, which
// Rect relies on when it is given no parent.
struct Interface {
  Kestro::Runtime runtime;
  Kestro::BaseGlobalStateMachine global{"BenchGlobalMachine", nullptr};
  Kestro::Entities::BaseUIStateMachine machine{"BenchUIMachine", nullptr};
  Engine::Transform* canvas = nullptr;

  Interface() {
    Engine::World& w = runtime.world();
    w.AddSubsystem<Engine::UI::UISystem>(w);
    w.AddSubsystem<Engine::UI::EventSystem>();
    auto& root = w.CreateObject(std::make_unique<Engine::UI::RectTransform>(), "canvas", nullptr);
    root.AddComponent<Engine::UI::Canvas>();
    canvas = &root.transform();
  }
  // A null parent means the canvas. With anchors and pivot at zero and a size of 200, the
  // rectangle spans 0 to 200 on both axes from its parent's origin corner, which is why the tap
  // benchmark presses at (100, 100), its middle.
  Engine::Object& Rect(const std::string& name, Engine::Transform* parent) {
    auto& o = runtime.world().CreateObject(std::make_unique<Engine::UI::RectTransform>(), name, parent ? parent : canvas);
    auto& r = static_cast<Engine::UI::RectTransform&>(o.transform());
    r.SetAnchors({0, 0}, {0, 0});
    r.SetPivot({0, 0});
    r.SetSizeDelta({200, 200});
    return o;
  }
  template <class T>
  T& Make(const std::string& name) {
    T& p = Rect(name, nullptr).AddComponent<T>();
    p.Subscribe();
    for (int i = 0; i < 4; ++i) {  // a few buttons to lock and unlock
      auto& b = Rect(name + "-button", &p.transform());
      // The template keyword is required here: b comes from a call that takes p, whose type
      // depends on T, so the compiler cannot tell by itself that AddComponent is a template.
      b.template AddComponent<Engine::UI::Image>();
      b.template AddComponent<Kestro::Entities::Button>();
    }
    return p;
  }
};

void BM_UiStatePopupAndScreenCycle(benchmark::State& state) {
  Interface ui;
  ui.Make<BenchHome>("home");
  ui.Make<BenchShop>("shop");
  ui.Make<BenchOptions>("options");
  for (int i = 0; i < 10; ++i) ui.Make<Kestro::Entities::Panel>("panel");  // listen, never shown
  ui.runtime.RunFrames(1);
  // The cycle below ends on BenchHome, so entering it once beforehand gives the first iteration
  // the same starting screen as the later ones.
  ui.machine.ChangeScreen<BenchHome>();
  const long before = KestroBench::AllocationCount();
  // No frame runs inside the loop, so the time and the allocations are those of the four machine
  // calls themselves. Anything allocated only in the first cycle is still counted and is spread
  // over all iterations.
  for (auto _ : state) {
    ui.machine.ShowPopup<BenchOptions>();
    ui.machine.CloseCurrentPopup();
    ui.machine.ChangeScreen<BenchShop>();
    ui.machine.ChangeScreen<BenchHome>();
  }
  state.counters["allocs/cycle"] =
      benchmark::Counter(static_cast<double>(KestroBench::AllocationCount() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_UiStatePopupAndScreenCycle);

void BM_ButtonTapFrames(benchmark::State& state) {
  Interface ui;
  auto& o = ui.Rect("button", nullptr);
  o.AddComponent<Engine::UI::Image>();
  auto& button = o.AddComponent<Kestro::Entities::Button>();
  // The image has to be added before this line, since GetComponent looks it up on the same object.
  button.targetGraphic = o.GetComponent<Engine::UI::Image>();
  button.buttonScale.onPointerDown = {0.95f, 0.1f};
  button.buttonScale.onPointerUp = {1.0f, 0.1f};
  ui.runtime.RunFrames(1);
  Engine::World& w = ui.runtime.world();
  const long before = KestroBench::AllocationCount();
  // Press and release are each followed by a frame of their own, so a frame handles one change of
  // the pointer at a time. One tap therefore costs two whole world frames, and allocs/tap covers
  // everything allocated in both.
  for (auto _ : state) {
    w.input().PointerDown({100, 100});
    w.Frame();
    w.input().PointerUp({100, 100});
    w.Frame();
  }
  state.counters["allocs/tap"] =
      benchmark::Counter(static_cast<double>(KestroBench::AllocationCount() - before) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_ButtonTapFrames);

}  // namespace benchuistate
