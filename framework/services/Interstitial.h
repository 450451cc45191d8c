#pragma once
// Full-screen advertisements between screens. Show hands control back through its action: the
// provider calls it when the advertisement closes, or Show calls it at once when none is shown.
#include <functional>

#include "framework/services/AdTag.h"

namespace Kestro::Services {

class Interstitial {
 public:
  using Action = std::function<void()>;
  struct Slots {
    // True when an advertisement is shown; the provider then calls the action on closing.
    std::function<bool(const AdTag& tag, const Action& action)> show;
    std::function<bool(const AdTag& tag)> isAvailable;
    std::function<void(const AdTag& tag)> fetch;
  };
  static Slots& slots();

  // While advertising is off: false, and the action does not run. Otherwise true when the
  // provider shows one; else the action runs at once and the answer is false.
  static bool Show(const AdTag& tag, const Action& action);
  static bool Show(const AdTag& tag) { return Show(tag, nullptr); }
  static bool Show() { return Show(std::nullopt, nullptr); }
  static void Fetch(const AdTag& tag);
  static void Fetch() { Fetch(std::nullopt); }
  static bool IsAvailable(const AdTag& tag);
};

}  // namespace Kestro::Services
