#pragma once
// Sets up the tweening library: the world's TweenManager with linear easing by default, and
// every tween paused while the application is paused.
#include "engine/core/Fwd.h"
#include "engine/tween/Fwd.h"

namespace Kestro::Managers {

class TweensManager {
 public:
  // What the library is sized for; our manager grows on demand and reuses finished tweens.
  static constexpr int tweensCapacity = 500;
  static constexpr int sequencesCapacity = 100;

  // Class initialiser: sets up the library of the running world and subscribes to
  // ApplicationPaused and ApplicationResumed.
  static void Initialize();
  // The world's tweening library, added with linear default easing on first use.
  static Engine::Tweening::TweenManager& Library(Engine::World& world);

  static void OnApplicationPaused(bool audio);
  static void OnApplicationResumed();
};

}  // namespace Kestro::Managers
