#pragma once
// Confetti drawn on the canvas from its own child pieces (small coloured shapes in the template):
// raining pieces fall from above the screen while they spin; a burst throws them out from the
// centre and fades them. Stop hides them all.
#include "framework/scene/Node.h"

namespace Kestro::Application::Entities {

class Confetti : public Kestro::Entities::Node {
  KESTRO_REFLECTED(Confetti)

 public:
  bool burst = false;       // set in the template: out from the centre, else raining down
  float spread = 540.0f;    // half the width the rain covers, or the burst's reach
  float duration = 2.4f;    // a piece's flight

  void Play();
  void Stop();
  bool isPlaying() const { return playing_; }

 private:
  bool playing_ = false;
};

}  // namespace Kestro::Application::Entities
