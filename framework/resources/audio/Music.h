#pragma once
// The audio node that plays music; five sleep in its pool from the start.
#include "framework/resources/audio/AudioNode.h"

namespace Kestro::Audio::Entities {

class Music : public Node {
  KESTRO_REFLECTED(Music)

 public:
  static constexpr int poolStartElementsCount = 5;
  int GetPoolStartElementsCount() const override { return poolStartElementsCount; }
};

}  // namespace Kestro::Audio::Entities
