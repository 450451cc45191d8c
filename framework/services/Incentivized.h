#pragma once
// Rewarded advertisements. No provider is part of the game, so every placement counts as watched
// to the end at once: Show reports success immediately, whatever the advertising switch says.
#include <functional>

#include "framework/services/AdTag.h"

namespace Kestro::Services {

class Incentivized {
 public:
  using Result = std::function<void(bool watched)>;
  struct Slots {
    std::function<void(const AdTag& tag, const Result& result)> show;  // kept for adapters; Show does not call it
    std::function<void(const AdTag& tag)> fetch;
    std::function<bool(const AdTag& tag)> isAvailable;
  };
  static Slots& slots();

  static void Show(const AdTag& tag, const Result& result);
  static void Fetch(const AdTag& tag);
  static void Fetch() { Fetch(std::nullopt); }
  static bool IsAvailable(const AdTag& tag);
};

}  // namespace Kestro::Services
