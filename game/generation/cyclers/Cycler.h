#pragma once
// The authored back-and-forth motion of a part of an element: a looping sequence that, point by
// point, moves (rotates, scales) the part by or to a vector, runs the point's callbacks, and
// after the last point pauses before it starts again. A cycler remembers its pose when it is made
// and goes back to it every time it is enabled, so a reused element starts from the same pose.
#include <string>
#include <string_view>
#include <vector>

#include "framework/scene/Tweener.h"
#include "game/generation/cyclers/CyclerData.h"

namespace Kestro::Application::Generation {

class Cycler : public Kestro::Entities::Tweener {
  KESTRO_REFLECTED(Cycler)

 public:
  void Awake() override;      // SetDefaultParameter
  void OnEnable() override;   // ResetParameter, then StartCycleWithDelay; no points: "No points found!"
  void OnDisable() override;  // StopCycle

  virtual void StartCycle();
  virtual void StartCycleWithDelay();
  // Kills the running sequence and every tween aimed at this cycler.
  virtual void StopCycle();
  // Takes the data's points (keeping its own callbacks at each position) and delays, then starts
  // again after the start delay. A different point count throws std::invalid_argument.
  virtual void SetCyclerSettings(const CyclerData& data);
  // The tween of point `index`, appended to the open sequence.
  virtual TweenOf& GetTween(int index) = 0;
  virtual void SetDefaultParameter() = 0;  // remember the pose
  virtual void ResetParameter() = 0;       // go back to it

  // An object's scene name without the "(Clone)" that copies may carry.
  static std::string ObjectName(std::string_view name);

  std::vector<CyclerPoint> points;
  float startDelay = 0.0f;
  float delayBetweenCycles = 0.0f;

 protected:
  Handle cycle;  // the running sequence

 private:
  void InvokePointCallbacks(std::size_t index);
  // Per point, the buffer its callbacks are copied into while they run (kept: no allocation once
  // warm).
  std::vector<Kestro::Entities::ButtonCallbacks> callbackCopies_;
};

}  // namespace Kestro::Application::Generation
