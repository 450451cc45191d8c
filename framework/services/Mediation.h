#pragma once
// The mediation provider's own screen (its test suite), when an adapter offers one.
#include <functional>

namespace Kestro::Services {

class Mediation {
 public:
  struct Slots {
    std::function<void()> show;
  };
  static Slots& slots();

  static void Show();
};

}  // namespace Kestro::Services
