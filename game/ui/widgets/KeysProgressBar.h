#pragma once
// The three key slots, lit for the keys held; counts light up one after another, and a key can
// fly to the bar before it lights.
#include <vector>

#include "game/core/EventPayloads.h"
#include "framework/scene/Node.h"

namespace Kestro::Application::Entities {

class KeyCell;

class KeysProgressBar : public Kestro::Entities::Node {
  KESTRO_REFLECTED(KeysProgressBar)

 public:
  static constexpr float cellDelay = 0.1f;

  void Awake() override;  // finds its cells below it, in child order

  // Cell i lights when i < count, after i x 0.1 s with `animateDelay`; animated only while the
  // bar is active in the scene.
  void SetKeysCount(int count, bool animated, bool sound, bool animateDelay);
  // `start` at once, then `end` after `startDelay`.
  void AnimateCount(int start, int end, float startDelay, bool sound, bool animateDelay);
  void AnimateCountFromZero(int end, float startDelay, bool animateDelay);
  void AnimateCountFromPrevious(int end, float startDelay);
  // A key flies from `startPos` to the bar's particles point, then `action` runs.
  void StartKeyParticle(Kestro::Entities::Node* startPos, Kestro::Application::Callback action);

  Kestro::Entities::Node* particlesPoint = nullptr;
  std::vector<KeyCell*> keyCells;
};

}  // namespace Kestro::Application::Entities
