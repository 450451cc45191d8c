// 1,000 running tweens advanced by one frame's tween step, and by a whole world frame.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"

namespace {

using Engine::Tweening::Ease;
using Engine::Tweening::LoopType;
using Engine::Tweening::TweenManager;

constexpr int kTweens = 1000;

// A mix like a busy screen: moves, scales, blended moves, rotations and values, looping forever
// so they keep running however long the benchmark goes.
void MakeTweens(Engine::World& world, TweenManager& tweens, std::vector<float>& values) {
  values.assign(kTweens, 0.0f);
  for (int i = 0; i < kTweens; ++i) {
    Engine::Transform& t = world.CreateObject("box").transform();
    const float d = 0.5f + 0.001f * static_cast<float>(i);
    switch (i % 5) {
      case 0: tweens.Move(t, {1, 2, 3}, d).SetEase(Ease::OutBack).SetLoops(-1, LoopType::Yoyo); break;
      case 1: tweens.Scale(t, 2.0f, d).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo); break;
      case 2: tweens.MoveBy(t, {0, 1, 0}, d).SetLoops(-1, LoopType::Incremental); break;
      case 3: tweens.RotateQuaternion(t, Engine::Transform::EulerToQuat({0, 90, 0}), d).SetLoops(-1, LoopType::Yoyo); break;
      default: {
        float* v = &values[static_cast<std::size_t>(i)];
        tweens.To(v, [v] { return *v; }, [v](float x) { *v = x; }, 1.0f, d).SetLoops(-1, LoopType::Yoyo);
      }
    }
  }
}

void BM_TweenStep1000(benchmark::State& state) {
  Engine::World world(1);
  auto& tweens = world.AddSubsystem<TweenManager>(world);
  std::vector<float> values;
  MakeTweens(world, tweens, values);
  world.Frame();  // the first step starts them
  world.time().deltaTime = world.time().unscaledDeltaTime = Engine::Time::headlessFrameTime;
  for (auto _ : state) {
    tweens.TweenStep(world);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_TweenStep1000);

void BM_WorldFrameWith1000Tweens(benchmark::State& state) {
  Engine::World world(1);
  auto& tweens = world.AddSubsystem<TweenManager>(world);
  std::vector<float> values;
  MakeTweens(world, tweens, values);
  world.Frame();
  for (auto _ : state) world.Frame();
  state.SetItemsProcessed(state.iterations() * kTweens);
}
BENCHMARK(BM_WorldFrameWith1000Tweens);

}  // namespace
