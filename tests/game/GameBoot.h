#pragma once
// The whole game booted headless through the game's composition root, as the app boots it, on the
// shipped assets with in-memory preferences. Input goes in through world().input(); assertions
// read the in-memory event trace.
#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/core/Runtime.h"
#include "game/Boot.h"
#include "tests/framework/core/TraceLines.h"

namespace Kestro::Testing {

class GameBoot {
 public:
  // `before` runs on the prepared runtime before the boot (to seed storage, say).
  template <class F>
  explicit GameBoot(F before) {
    world().trace().OpenInMemory();
    const Application::BootOptions options = Options();
    Application::Prepare(runtime, options);
    before();
    Application::Boot(runtime, options);
  }
  GameBoot() : GameBoot([] {}) {}

  Engine::World& world() { return runtime.world(); }
  static std::string assets() { return std::string(KESTRO_SOURCE_DIR) + "/assets"; }
  static Application::BootOptions Options() {
    Application::BootOptions options;
    options.assets = assets();
    return options;
  }

  void Frames(int count) { runtime.RunFrames(count); }
  // Frames until `event` has been traced `times` times; false when `limit` frames pass first.
  bool RunUntil(const std::string& event, int times = 1, int limit = 600) {
    for (int i = 0; i < limit; ++i) {
      if (Count(event) >= times) return true;
      world().Frame();
    }
    return Count(event) >= times;
  }
  // Boots to the menu and lets its show transition finish.
  void ToMenu() {
    RunUntil("MenuState");
    Frames(40);
  }

  std::vector<TraceLine> Lines() { return ParseTrace(world().trace().memory()); }
  // Event names since `from` (an index into Lines()), without the per-frame ones.
  std::vector<std::string> Events(std::size_t from = 0) {
    std::vector<std::string> names;
    const auto lines = Lines();
    for (std::size_t i = from; i < lines.size(); ++i)
      if (lines[i].event != "Update" && lines[i].event != "LateUpdate") names.push_back(lines[i].event);
    return names;
  }
  std::size_t Mark() { return Lines().size(); }
  int Count(const std::string& event, std::size_t from = 0) {
    const auto names = Events(from);
    return static_cast<int>(std::count(names.begin(), names.end(), event));
  }

  Engine::Object& Object(const std::string& path) {
    Engine::Object* o = world().Find("canvas/" + path);
    if (!o) throw std::runtime_error("no object canvas/" + path);
    return *o;
  }
  // The centre of a canvas object, in canvas units.
  glm::vec2 Centre(const std::string& path) {
    // Layouts settle when the canvas is next walked; walk it now.
    if (auto* canvas = world().Find("canvas")->GetComponent<Engine::UI::Canvas>()) canvas->UpdateLayout();
    auto* rect = dynamic_cast<Engine::UI::RectTransform*>(&Object(path).transform());
    const auto corners = rect->GetWorldCorners();
    return glm::vec2((corners[0] + corners[2]) * 0.5f);
  }
  void Tap(glm::vec2 at) {
    world().input().PointerDown(at);
    world().Frame();
    world().input().PointerUp(at);
    world().Frame();
  }
  void Tap(const std::string& path) { Tap(Centre(path)); }
  void Key(Engine::Key key) {
    world().input().KeyDown(key);
    world().Frame();
    world().input().KeyUp(key);
    world().Frame();
  }

  Runtime runtime;
};

}  // namespace Kestro::Testing
