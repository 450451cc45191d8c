// Canvas costs per frame: building the draw list of a busy screen, hit-testing it, and stepping
// animators and skeletons.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/animation/SkeletonPlayer.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"

namespace {

using namespace Engine;

// Builds its whole canvas tree in the constructor, so the draw-list and raycast loops time only
// reading it. world must stay declared before ui: members are initialized in declaration order,
// and ui is bound to a subsystem added to world.
struct Screen {
  World world;
  UI::UISystem& ui;
  UI::Canvas* canvas;
  explicit Screen(int panels, int imagesPerPanel, int labels) : ui(world.AddSubsystem<UI::UISystem>(world)) {
    ui.SetDefaultFont(ui.LoadFont(std::string(KESTRO_SOURCE_DIR) + "/assets/Fonts/DejaVuSans-Bold.ttf"));
    auto& root = world.CreateObject(std::make_unique<UI::RectTransform>(), "canvas", nullptr);
    canvas = &root.AddComponent<UI::Canvas>();
    for (int p = 0; p < panels; ++p) {
      auto& panel = world.CreateObject(std::make_unique<UI::RectTransform>(), "panel", &root.transform());
      auto& pr = static_cast<UI::RectTransform&>(panel.transform());
      pr.SetSizeDelta({1000, 300});
      // The panels step from -800 (p = 0) to -40 (p = 19, with the 20 panels used below). A height
      // of 300 against a step of 40 makes neighbours overlap by 260, so images lie stacked on one
      // another.
      pr.SetAnchoredPosition({0, static_cast<float>(p * 40 - 800)});
      panel.AddComponent<UI::Image>().type = UI::ImageType::Sliced;
      for (int i = 0; i < imagesPerPanel; ++i) {
        auto& icon = world.CreateObject(std::make_unique<UI::RectTransform>(), "icon", &panel.transform());
        static_cast<UI::RectTransform&>(icon.transform()).SetAnchoredPosition({static_cast<float>(i * 30 - 400), 0});
        icon.AddComponent<UI::Image>();
      }
    }
    for (int l = 0; l < labels; ++l) {
      auto& label = world.CreateObject(std::make_unique<UI::RectTransform>(), "label", &root.transform());
      static_cast<UI::RectTransform&>(label.transform()).SetSizeDelta({600, 120});
      auto& text = label.AddComponent<UI::Text>();
      text.text = "Coins <color=#ffcc00>" + std::to_string(1000 + l) + "</color>";
      text.alignment = UI::TextAnchor::MiddleCenter;
    }
  }
};

void BM_CanvasDrawList(benchmark::State& state) {
  Screen screen(20, 10, static_cast<int>(state.range(0)));
  for (auto _ : state) {
    auto list = UI::Canvas::BuildWorldDrawList(screen.world);
    benchmark::DoNotOptimize(list.vertices.data());
  }
  // The 220 is 20 panel images plus 20 * 10 icons; labels come on top, none with Arg 0 and 20 with
  // Arg 20.
  state.SetLabel("220 images + labels");
}
BENCHMARK(BM_CanvasDrawList)->Arg(0)->Arg(20);

void BM_Raycast(benchmark::State& state) {
  Screen screen(20, 10, 0);
  for (auto _ : state) benchmark::DoNotOptimize(UI::EventSystem::Raycast(screen.world, {540, 960}));
}
BENCHMARK(BM_Raycast);

void BM_AnimatorStep(benchmark::State& state) {
  World world;
  auto clip = std::make_shared<Animation::AnimationClip>();
  clip->length = 1.0f;
  clip->loop = true;
  // Each curve runs 0, 1, 0 over the clip's one second, ending on the value it began with, so the
  // loop wraps without a jump.
  for (auto p : {Animation::Property::PositionX, Animation::Property::ScaleX, Animation::Property::RotationZ})
    clip->curves.push_back({"", p, Animation::Curve{{{0, 0}, {0.5f, 1}, {1, 0}}, Animation::Interpolation::Smooth}});
  auto controller = std::make_shared<Animation::AnimatorController>();
  controller->layers.push_back({"Base", 1.0f, "", {{"Loop", clip, 1.0f, {}}}, {}});
  std::vector<Animation::Animator*> animators;
  for (int i = 0; i < 100; ++i) {
    auto& a = world.CreateObject("o").AddComponent<Animation::Animator>();
    // One controller, and through it one clip, is shared by all 100 animators.
    a.SetController(controller);
    animators.push_back(&a);
  }
  // Step is called directly, so no other frame work is timed. At 1/60 s a step, the one-second
  // clip wraps about once every 60 iterations.
  for (auto _ : state)
    for (auto* a : animators) a->Step(1.0f / 60.0f);
  state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_AnimatorStep);

}  // namespace
