#pragma once
// Drives one runner figure in a showcase scene (`kestro --scene runner-look`) the way the race
// drives a runner's animator: the run speed every frame, a state to start in, bools held on, and
// optionally one of the race's moments on a loop — "vault" (run, plant, hang, thrown off with the
// automatic end, land), "jump" (run, jump with the flip, land), "punch" (run, hit in the air and
// tumbling, land) or "slide" (run, slide, run). The figure rises and falls on a simple arc while
// in the air. `color` goes to "_BaseColor" of every renderer below that uses the Runner material,
// through a property block, as each runner gets its own colour. The trail renderers below emit
// while the figure is in the air, as a runner's trails do; `advance` moves the figure forward
// (units a second, back to its start on every loop) so that they draw behind it.
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"

namespace Engine::Animation {
class Animator;
}

namespace Kestro {

struct ShowcaseRoutine;  // the moments of one routine's loop

class RunnerShowcase : public Engine::Behaviour {
  KESTRO_REFLECTED(RunnerShowcase)

 public:
  std::string state = "Run";
  std::vector<std::string> bools;
  float runSpeed = 0.22f;  // "RunSpeeMlt": forward speed per 1/60 s frame, as the race sets it
  std::string routine;     // "", "vault", "jump", "punch" or "slide"
  float airHeight = 1.1f;  // top of the arc in the air
  float advance = 0.0f;
  Engine::Color color{0.35f, 0.55f, 0.98f, 1.0f};

  void Start() override;
  void Update() override;

 private:
  void Begin(const ShowcaseRoutine& routine, int phase);
  void Land();
  void SetTrails(bool emitting, bool clear);

  Engine::Animation::Animator* animator_ = nullptr;
  float baseY_ = 0.0f, baseZ_ = 0.0f;
  float clock_ = 0.0f;   // seconds into the routine's loop
  int phase_ = 0;
  float airFrom_ = 0.0f, airTime_ = 0.0f, airStartY_ = 0.0f;  // the running arc
  float flipTween_ = -1.0f;  // seconds into the FlipSpeedMlt tween; < 0 when none runs
};

}  // namespace Kestro
