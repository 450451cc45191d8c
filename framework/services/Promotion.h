#pragma once
// Cross-promotion of the maker's other games. Nothing is fetched or shown while advertising is off.
#include <functional>

namespace Kestro::Services {

class Promotion {
 public:
  struct Slots {
    std::function<void()> fetch;
    std::function<void()> show;
    std::function<void()> hide;
  };
  static Slots& slots();

  static void Fetch();
  static void Show();
  static void Hide();
};

}  // namespace Kestro::Services
