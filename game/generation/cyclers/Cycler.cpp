/*
 * Drives an element part through its points in a repeating tween sequence, with subclasses
 * supplying the tween of each point and the saved pose. Waking stores the pose, enabling restores
 * it and starts the cycle after its delay, and disabling stops it. New settings go through the
 * same stop, restore and start, in that order.
 */
#include "game/generation/cyclers/Cycler.h"

#include <stdexcept>

#include <fmt/format.h>

#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

namespace Kestro::Application::Generation {

KESTRO_TYPE(Cycler, "Kestro.Application.Generation.Cycler", Kestro::Entities::Tweener)
void Cycler::Reflect(Engine::TypeBuilder<Cycler>& t) {
  t.field("points", &Cycler::points)
      .field("startDelay", &Cycler::startDelay)
      .field("delayBetweenCycles", &Cycler::delayBetweenCycles);
}

std::string Cycler::ObjectName(std::string_view name) {
  constexpr std::string_view clone = "(Clone)";
  // Takes off one suffix at most: "Door(Clone)" becomes "Door", and "Door(Clone)(Clone)" becomes
  // "Door(Clone)".
  if (name.size() >= clone.size() && name.substr(name.size() - clone.size()) == clone)
    name.remove_suffix(clone.size());
  return std::string(name);
}

void Cycler::Awake() {
  Tweener::Awake();
  SetDefaultParameter();
  // The buffers hold a copy of their lists from the start (pools wake cyclers at boot), so the
  // first cycle in a race copies into storage that is already there.
  callbackCopies_.resize(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) callbackCopies_[i] = points[i].onComplete;
}

void Cycler::OnEnable() {
  Tweener::OnEnable();
  ResetParameter();
  if (points.empty()) throw std::logic_error("No points found!");
  StartCycleWithDelay();
}

void Cycler::OnDisable() {
  StopCycle();
  Tweener::OnDisable();
}

void Cycler::StartCycle() {
  for (int i = 0; i < static_cast<int>(points.size()); ++i) {
    GetTween(i);
    // The index is captured by value, because the callback runs long after this loop has ended.
    Finish([this, i] { InvokePointCallbacks(static_cast<std::size_t>(i)); });
  }
  Delay(delayBetweenCycles);
  Loops();
  // Closes the sequence opened by the calls above, so it must come last. If none is made, the
  // handle stays empty.
  SequenceOf* made = Sequence({});
  cycle = made ? made->handle() : Handle();
}

void Cycler::InvokePointCallbacks(std::size_t index) {
  if (index >= points.size()) return;
  // The list may have grown since Awake sized the buffers.
  if (callbackCopies_.size() < points.size()) callbackCopies_.resize(points.size());
  // Taken out while the callbacks run: one that reaches this point again copies into a buffer of its own.
  Kestro::Entities::ButtonCallbacks copy = std::move(callbackCopies_[index]);
  Kestro::Entities::InvokeCallbacks(points[index].onComplete, copy);
  // Hands the storage back for the next cycle.
  if (index < callbackCopies_.size()) callbackCopies_[index] = std::move(copy);
}

void Cycler::StartCycleWithDelay() {
  if (startDelay <= 0.0f) {
    StartCycle();
    return;
  }
  // The wait is a sequence of its own, and `cycle` is not set until StartCycle runs.
  Delay(startDelay, [this] { StartCycle(); });
  Sequence({});
}

void Cycler::StopCycle() {
  // Works without the `cycle` handle, so it also cancels a start delay that is still running.
  StopTweens(true, false);
  cycle = Handle();
}

void Cycler::SetCyclerSettings(const CyclerData& data) {
  // Checked before anything is changed, so a refused call leaves the cycler running as it was.
  if (data.points.size() != points.size())
    throw std::invalid_argument(fmt::format(
        "cycler \"{}\" ({}): the block data gives {} points, the element's template has {}; the counts must match",
        data.name, data.cyclerTypeString, data.points.size(), points.size()));
  for (std::size_t i = 0; i < points.size(); ++i) {
    // The assignment below overwrites the whole point, callbacks included, so the cycler's own are
    // moved out first and put back after.
    Kestro::Entities::ButtonCallbacks own = std::move(points[i].onComplete);
    points[i] = data.points[i];
    points[i].onComplete = std::move(own);
  }
  startDelay = data.startDelay;
  delayBetweenCycles = data.delayBetweenCycles;
  // Stopped before the pose is restored, or a running tween could move the part away from it
  // again.
  StopCycle();
  ResetParameter();
  StartCycleWithDelay();
}

}  // namespace Kestro::Application::Generation
