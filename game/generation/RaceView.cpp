#include "game/generation/RaceView.h"

#include "framework/core/Runtime.h"

namespace Kestro::Application::Generation {

namespace {
struct RaceViewState {
  const RaceSource* source = nullptr;
};
RaceViewState& Slot() { return Runtime::Current().Slot<RaceViewState>(); }

// The runners' own answers. The race order (first and last runner, the player's place) belongs
// to the characters manager of the runners; until it is part of the game there are no runners.
class NoRunners final : public RaceSource {
 public:
  bool HasRunners() const override { return false; }
  float LeadingRunnerZ() const override { return 0.0f; }
  float LastRunnerZ() const override { return 0.0f; }
  bool HasPlayer() const override { return false; }
  float PlayerZ() const override { return 0.0f; }
  std::int32_t PlayerPlace() const override { return 1; }
};

const RaceSource& Source() {
  static const NoRunners none;  // constant, stateless
  const RaceSource* set = Slot().source;
  return set ? *set : none;
}
}  // namespace

float RaceView::LeadingRunnerZ() { return Source().HasRunners() ? Source().LeadingRunnerZ() : 0.0f; }
float RaceView::LastRunnerZ() { return Source().HasRunners() ? Source().LastRunnerZ() : 0.0f; }
bool RaceView::HasPlayer() { return Source().HasPlayer(); }
float RaceView::PlayerZ() { return Source().HasPlayer() ? Source().PlayerZ() : 0.0f; }
std::int32_t RaceView::PlayerPlace() { return Source().PlayerPlace(); }
void RaceView::SetSource(const RaceSource* source) { Slot().source = source; }

}  // namespace Kestro::Application::Generation
