#pragma once
// The banner: shown while advertising is on, hidden when it is turned off. A provider adapter
// fills the slots; with none, nothing is shown.
#include <functional>

namespace Kestro::Services {

class Banner {
 public:
  struct Slots {
    std::function<void()> show;
    std::function<void()> hide;
  };
  static Slots& slots();

  // Class initialiser: AdEnabled shows the banner, AdDisabled hides it.
  static void Initialize();
  // Nothing while advertising is off.
  static void Show();
  // Whatever the switch says.
  static void Hide();
};

}  // namespace Kestro::Services
