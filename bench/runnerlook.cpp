// The runner's animator on the shipped figure: one step of three runners (the race's count) with
// the run cycle and the squash layer, and the same while the runners change states every few
// frames (cross-fades, triggers). Reports heap allocations per step; the race path aims at 0.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

#include "bench/AllocationCounter.h"
#include "engine/animation/AnimationAssets.h"
#include "engine/animation/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/io/Template.h"
#include "framework/core/Runtime.h"
#include "framework/resources/scenes/ResourcesContext.h"

namespace benchrunnerlook {

class Runners {
 public:
  Runners() {
    Kestro::Managers::ResourcesContext::SetRoot(std::filesystem::path(KESTRO_SOURCE_DIR) / "assets");
    const auto& resources = Kestro::Managers::ResourcesContext::Resources();
    scene_ = std::make_unique<Engine::IO::Template>(Engine::IO::Template::Load(
        resources, "Templates/Showcase/runner-look", Kestro::Managers::ResourcesContext::ReadContext()));
    Engine::Object& root = scene_->Instantiate(runtime_.world());
    for (auto* a : root.GetComponentsInChildren<Engine::Animation::Animator>(true))
      if (animators_.size() < 3) animators_.push_back(a);
    for (auto* a : animators_) {
      a->Play("Run");
      a->SetFloat("RunSpeeMlt", 0.22f);
    }
    // Warm up: every state and fade once, so pose entries exist.
    for (int i = 0; i < 600; ++i) Step(i, true);
  }

  // One frame of every runner; with `moments`, each runner goes through the race's moments.
  void Step(int frame, bool moments) {
    for (std::size_t r = 0; r < animators_.size(); ++r) {
      auto* a = animators_[r];
      a->SetFloat("RunSpeeMlt", 0.22f);
      if (moments) {
        switch ((frame + static_cast<int>(r) * 20) % 120) {
          case 0: a->SetTrigger("startVault"); a->SetBool("AutoFall", false); break;
          case 20: a->SetBool("AutoFall", true); a->SetBool("IsJump", true); break;
          case 60: a->SetBool("IsJump", false); a->CrossFadeInFixedTime("Run", 0.1f); break;
          case 80: a->Play("Flip"); a->ResetTrigger("FlipEnd"); a->SetFloat("FlipSpeedMlt", 3.0f); break;
          case 98: a->SetFloat("FlipSpeedMlt", 1.0f); a->SetTrigger("FlipEnd"); break;
          default: break;
        }
      }
      a->Step(1.0f / 60.0f);
    }
  }

 private:
  Kestro::Runtime runtime_;
  std::unique_ptr<Engine::IO::Template> scene_;
  std::vector<Engine::Animation::Animator*> animators_;
};

void Run(benchmark::State& state, bool moments) {
  Runners runners;
  int frame = 600;
  const long before = KestroBench::AllocationCount();
  for (auto _ : state) runners.Step(frame++, moments);
  const long allocations = KestroBench::AllocationCount() - before;
  state.counters["allocs_per_step"] =
      benchmark::Counter(static_cast<double>(allocations) / static_cast<double>(state.iterations()));
}

void BM_RunnerAnimatorsRunning(benchmark::State& state) { Run(state, false); }
void BM_RunnerAnimatorsThroughTheRacesMoments(benchmark::State& state) { Run(state, true); }
BENCHMARK(BM_RunnerAnimatorsRunning)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RunnerAnimatorsThroughTheRacesMoments)->Unit(benchmark::kMicrosecond);

}  // namespace benchrunnerlook
