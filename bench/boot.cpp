// A full headless boot up to the first frame that raises Update: frames and milliseconds.
#include <benchmark/benchmark.h>

#include "engine/core/World.h"
#include "framework/core/BaseGlobalStateMachine.h"
#include "framework/core/Director.h"
#include "framework/core/Events.h"
#include "framework/core/Runtime.h"
#include "framework/core/StateMachine.h"

namespace {

class BenchGlobalMachine : public Kestro::BaseGlobalStateMachine {
 public:
  class Menu : public BaseMenu {};
  static const Kestro::StateTable& Table() {
    static const Kestro::StateTable table = Kestro::StateTable(&States()).Add<Menu>("Menu");
    return table;
  }
  BenchGlobalMachine() : BaseGlobalStateMachine("BenchGlobalMachine", &Table()) {}
};

class BenchUIMachine : public Kestro::StateMachine<Kestro::UIState> {
 public:
  BenchUIMachine() : StateMachine<Kestro::UIState>("BenchUIMachine", &Table()) {
    Kestro::Runtime::Current().machines().ui = this;
  }
  ~BenchUIMachine() override { Kestro::Runtime::Current().machines().ui = nullptr; }
  static const Kestro::StateTable& Table() {
    static const Kestro::StateTable table;
    return table;
  }
};

void BM_BootToFirstUpdate(benchmark::State& state) {
  int frames = 0;
  for (auto _ : state) {
    Kestro::Runtime runtime;
    BenchGlobalMachine global;
    BenchUIMachine ui;
    bool updated = false;
    Kestro::Events::Update() += Kestro::Subscriber<>([&updated] { updated = true; });
    Kestro::Director::Initialize({});
    frames = 0;
    while (!updated && frames < 1000) {
      runtime.world().Frame();
      ++frames;
    }
    if (!updated) state.SkipWithError("boot did not reach Update");
  }
  state.counters["frames"] = frames;
}
BENCHMARK(BM_BootToFirstUpdate)->Unit(benchmark::kMillisecond);

}  // namespace
