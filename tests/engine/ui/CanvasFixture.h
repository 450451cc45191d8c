/*
 * Lets UI tests build a small scene and check the result as an image in memory. The constructor
 * sets the screen size before laying out the canvas, and new rectangles go under its root unless
 * given another parent. Box builds on Placed, which builds on Rect. Render collects a draw list
 * from the whole world and rasterises it into a target of the list's screen size.
 */
#pragma once
// A world with a UI system and one canvas, plus helpers to make rectangles and read pixels.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SoftwareRasteriser.h"
#include "engine/ui/UISystem.h"

namespace UiTest {

struct CanvasFixture {
  Engine::World world;
  // Refers to a subsystem added to world, so world must stay declared first.
  Engine::UI::UISystem& ui;
  Engine::UI::Canvas* canvas = nullptr;
  Engine::UI::RectTransform* root = nullptr;

  explicit CanvasFixture(glm::ivec2 screen = {1080, 1920}) : ui(world.AddSubsystem<Engine::UI::UISystem>(world)) {
    ui.SetScreenSize(screen);
    auto& o = world.CreateObject(std::make_unique<Engine::UI::RectTransform>(), "canvas", nullptr);
    canvas = &o.AddComponent<Engine::UI::Canvas>();
    // The cast holds because the object was created with a RectTransform as its transform.
    root = static_cast<Engine::UI::RectTransform*>(&o.transform());
    canvas->UpdateLayout();
  }

  Engine::UI::RectTransform& Rect(const std::string& name, Engine::Transform* parent = nullptr) {
    auto& o = world.CreateObject(std::make_unique<Engine::UI::RectTransform>(), name, parent ? parent : root);
    return static_cast<Engine::UI::RectTransform&>(o.transform());
  }

  // A rectangle at (x, y) (lower-left, canvas units from the canvas's lower-left) of size w x h.
  Engine::UI::RectTransform& Placed(const std::string& name, float x, float y, float w, float h,
                                    Engine::Transform* parent = nullptr) {
    auto& r = Rect(name, parent);
    // With both anchors and the pivot at the lower-left corner, the size delta is the full size
    // and the anchored position is the offset of that corner.
    r.SetAnchors({0, 0}, {0, 0});
    r.SetPivot({0, 0});
    r.SetSizeDelta({w, h});
    r.SetAnchoredPosition({x, y});
    return r;
  }

  Engine::UI::Image& Box(const std::string& name, float x, float y, float w, float h, Engine::Color c,
                         Engine::Transform* parent = nullptr) {
    auto& img = Placed(name, x, y, w, h, parent).object().AddComponent<Engine::UI::Image>();
    img.SetColor(c);
    return img;
  }

  Engine::Render::Image Render(glm::u8vec4 background = {0, 0, 0, 255}) {
    const auto list = Engine::UI::Canvas::BuildWorldDrawList(world);
    auto target = Engine::UI::MakeTarget(list.screenSize.x, list.screenSize.y, background);
    Engine::UI::Rasterise(list, target);
    return target;
  }
};

inline std::shared_ptr<Engine::Render::Image> SolidImage(int w, int h, glm::u8vec4 c) {
  auto img = std::make_shared<Engine::Render::Image>(Engine::UI::MakeTarget(w, h, c));
  return img;
}

}  // namespace UiTest
