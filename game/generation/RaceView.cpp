#include "game/generation/RaceView.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "framework/core/Runtime.h"
#include "game/runners/Character.h"
#include "game/runners/CharactersManager.h"
#include "game/runners/Player.h"
#include "game/runners/PlayerManager.h"

namespace Kestro::Application::Generation {

namespace {
struct RaceViewState {
  const RaceSource* source = nullptr;
};
RaceViewState& Slot() { return Runtime::Current().Slot<RaceViewState>(); }

float Z(const Entities::Character* c) { return c ? c->transform().position().z : 0.0f; }

// The runners' own answers: the race order of the characters manager and the player's runner.
class Runners final : public RaceSource {
 public:
  bool HasRunners() const override { return Managers::CharactersManager::GetFirstCharacter() != nullptr; }
  float LeadingRunnerZ() const override { return Z(Managers::CharactersManager::GetFirstCharacter()); }
  // The hindmost runner by z, not the last in race order: the order stands still once the level is
  // over, and the runners behind go on racing on a track cleaned up behind whoever was last then.
  float LastRunnerZ() const override {
    const auto& runners = Managers::CharactersManager::GetAllCharacters();
    if (runners.empty()) return 0.0f;
    float z = Z(runners.front());
    for (const Entities::Character* c : runners) z = std::min(z, Z(c));
    return z;
  }
  bool HasPlayer() const override { return Managers::PlayerManager::GetCurrentPlayer() != nullptr; }
  float PlayerZ() const override { return Z(Managers::PlayerManager::GetCurrentPlayer()); }
  std::int32_t PlayerPlace() const override { return Managers::CharactersManager::GetPlayerPosition(); }
};

const RaceSource& Source() {
  static const Runners runners;  // constant, stateless
  const RaceSource* set = Slot().source;
  return set ? *set : runners;
}
}  // namespace

float RaceView::LeadingRunnerZ() { return Source().HasRunners() ? Source().LeadingRunnerZ() : 0.0f; }
float RaceView::LastRunnerZ() { return Source().HasRunners() ? Source().LastRunnerZ() : 0.0f; }
bool RaceView::HasPlayer() { return Source().HasPlayer(); }
float RaceView::PlayerZ() { return Source().HasPlayer() ? Source().PlayerZ() : 0.0f; }
std::int32_t RaceView::PlayerPlace() { return Source().PlayerPlace(); }
void RaceView::SetSource(const RaceSource* source) { Slot().source = source; }

}  // namespace Kestro::Application::Generation
