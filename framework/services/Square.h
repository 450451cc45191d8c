#pragma once
// A square advertisement placed on screen at (x, y). Nothing is fetched or shown while
// advertising is off.
#include <functional>

namespace Kestro::Services {

class Square {
 public:
  struct Slots {
    std::function<void(float x, float y)> show;
    std::function<void()> hide;
    std::function<void()> fetch;
    std::function<bool()> isAvailable;
  };
  static Slots& slots();

  static void Show(float x, float y);
  static void Hide();
  static void Fetch();
  static bool IsAvailable();
};

}  // namespace Kestro::Services
