#include "game/ValidationPlayers.h"

#include <charconv>

#include <fmt/format.h>
#include <glm/glm.hpp>

#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/core/Events.h"
#include "game/generation/collectables/TrackTriggers.h"
#include "game/generation/obstacles/Obstacles.h"
#include "game/runners/Bot.h"
#include "game/runners/Player.h"

namespace Kestro::Application {

namespace {

using Entities::Character;

constexpr glm::vec2 fingerAt{540.0f, 960.0f};
constexpr int perfectReleaseFrame = 16;  // 0.267 s after the plant: inside (0.25, 0.30)
constexpr int earlyReleaseFrame = 11;    // 0.183 s: a plain vault

// Human timing, in frames of 1/60 s.
constexpr int hintDelayMin = 1, hintDelayMax = 60;        // a press or a release up to a second after a hint
constexpr int reactionMin = 12, reactionMax = 36;         // 0.2-0.6 s after a new pole
constexpr int humanHoldMin = 9, humanHoldMax = 24;        // a hold of 0.15-0.4 s
constexpr int rhythmHold = 15;                            // the rhythm players' quarter of a second

std::uint32_t Mix(std::uint32_t seed) { return seed * 2654435761u + 7u; }

// The expert: it looks ahead like a bot, but holds the finger to plant before an obstacle and lets
// go inside the perfect window most of the time.
class ExpertPlayer : public ValidationPlayer {
 public:
  ExpertPlayer(Engine::World& world, float perfectRate, std::uint32_t seed)
      : world_(world), random_(Mix(seed)), perfectRate_(perfectRate) {
    mask_ = world.GetMask({"Interactable"});
  }

  void Step(Entities::Player& player, int) override {
    if (held_) {
      if (player.IsIn<Character::Vault>()) {
        ++vaultFrames_;
        if (vaultFrames_ >= releaseFrame_) Release();
      } else if (!player.IsIn<Character::Run>() || ++waitFrames_ > 20) {
        Release();  // the plant did not come (no pole, tip over a gap): let go
      }
      return;
    }
    if (!ObstacleAhead(player, 7.5f)) return;
    if (player.IsIn<Character::Run>() && player.haveStick()) {
      world_.input().PointerDown(fingerAt);
      held_ = true;
      vaultFrames_ = 0;
      waitFrames_ = 0;
      releaseFrame_ = random_.Value() < perfectRate_ ? perfectReleaseFrame : earlyReleaseFrame;
    } else if ((player.IsIn<Character::Run>() || player.IsIn<Character::Fall>() || player.IsIn<Character::Slide>()) &&
               ObstacleAhead(player, 3.0f)) {
      world_.input().PointerDown(fingerAt);
      world_.input().PointerUp(fingerAt);
    }
  }

 private:
  void Release() {
    world_.input().PointerUp(fingerAt);
    held_ = false;
  }
  bool ObstacleAhead(Entities::Player& player, float length) {
    auto* physics = world_.GetSubsystem<Engine::Physics::PhysicsWorld>();
    if (!physics) return false;
    physics->BoxCastAll(player.transform().position() + glm::vec3(0, 1, 0), Entities::Bot::sweepHalfExtents,
                        glm::vec3(0, 0, 1), hits_, glm::quat(1, 0, 0, 0), length, mask_);
    for (const auto& hit : hits_) {
      if (!hit.collider) continue;
      if (hit.collider->GetComponentInParent<Generation::Trampoline>() ||
          hit.collider->GetComponentInParent<Generation::AccelerationBoard>() ||
          hit.collider->GetComponentInParent<Generation::Ring>())
        return false;
      // Obstacles, and the volumes under gaps: a good player vaults over both.
      if (hit.collider->GetComponentInParent<Generation::Obstacle>() || hit.collider->GetComponentInParent<Generation::Gap>())
        return true;
    }
    return false;
  }

  Engine::World& world_;
  Engine::Random random_;
  float perfectRate_;
  int mask_ = 0;
  bool held_ = false;
  int vaultFrames_ = 0, waitFrames_ = 0, releaseFrame_ = perfectReleaseFrame;
  std::vector<Engine::Physics::RaycastHit> hits_;
};

// A press or a release planned for a frame; -1 when none is planned.
struct Planned {
  int downAt = -1, upAt = -1;
};

// Does what the tutorial's hints say, a human moment after each one: hold on "HOLD TO START JUMP"
// and on "KEEP HOLDING", let go on "RELEASE FINGER". Nothing else.
class HintFollower : public ValidationPlayer {
 public:
  HintFollower(Engine::World& world, std::uint32_t seed) : world_(world), random_(Mix(seed)) {
    Events::TutorialTriggerEnter() += Subscriber(this, &HintFollower::OnHoldHint);
    Events::TutorialInterrupted() += Subscriber(this, &HintFollower::OnHoldHint);
    Events::TutorialReleaseStep() += Subscriber(this, &HintFollower::OnReleaseHint);
  }
  ~HintFollower() override {
    Events::TutorialTriggerEnter() -= Subscriber(this, &HintFollower::OnHoldHint);
    Events::TutorialInterrupted() -= Subscriber(this, &HintFollower::OnHoldHint);
    Events::TutorialReleaseStep() -= Subscriber(this, &HintFollower::OnReleaseHint);
  }

  void Step(Entities::Player&, int frame) override {
    frame_ = frame;
    if (plan_.downAt >= 0 && frame >= plan_.downAt) {
      plan_.downAt = -1;
      if (!held_) world_.input().PointerDown(fingerAt);
      held_ = true;
    }
    if (plan_.upAt >= 0 && frame >= plan_.upAt) {
      plan_.upAt = -1;
      if (held_) world_.input().PointerUp(fingerAt);
      held_ = false;
    }
  }

 private:
  void OnHoldHint() { plan_.downAt = frame_ + random_.Range(hintDelayMin, hintDelayMax + 1); }
  void OnReleaseHint() { plan_.upAt = frame_ + random_.Range(hintDelayMin, hintDelayMax + 1); }

  Engine::World& world_;
  Engine::Random random_;
  Planned plan_;
  bool held_ = false;
  int frame_ = 0;
};

// A quarter-second hold on every beat, from a seeded phase, whatever lies ahead.
class RhythmPlayer : public ValidationPlayer {
 public:
  RhythmPlayer(Engine::World& world, int beat, std::uint32_t seed)
      : world_(world), beat_(beat > rhythmHold ? beat : rhythmHold + 1) {
    Engine::Random random(Mix(seed));
    phase_ = random.Range(0, beat_);
  }

  void Step(Entities::Player&, int frame) override {
    const int at = (frame + phase_) % beat_;
    if (at == 0) world_.input().PointerDown(fingerAt);
    else if (at == rhythmHold) world_.input().PointerUp(fingerAt);
  }

 private:
  Engine::World& world_;
  int beat_;
  int phase_ = 0;
};

// Presses a human moment after each new pole of its runner and holds for a human time.
class ReactiveNovice : public ValidationPlayer {
 public:
  ReactiveNovice(Engine::World& world, std::uint32_t seed) : world_(world), random_(Mix(seed)) {
    Events::CharacterStickSpawned() += Subscriber(this, &ReactiveNovice::OnStickSpawned);
  }
  ~ReactiveNovice() override { Events::CharacterStickSpawned() -= Subscriber(this, &ReactiveNovice::OnStickSpawned); }

  void Step(Entities::Player& player, int frame) override {
    player_ = &player;
    frame_ = frame;
    if (plan_.downAt >= 0 && frame >= plan_.downAt) {
      plan_.downAt = -1;
      world_.input().PointerDown(fingerAt);
      plan_.upAt = frame + random_.Range(humanHoldMin, humanHoldMax + 1);
    } else if (plan_.upAt >= 0 && frame >= plan_.upAt) {
      plan_.upAt = -1;
      world_.input().PointerUp(fingerAt);
    }
  }

 private:
  void OnStickSpawned(Character* runner) {
    if (!runner || runner != player_ || plan_.downAt >= 0 || plan_.upAt >= 0) return;
    plan_.downAt = frame_ + random_.Range(reactionMin, reactionMax + 1);
  }

  Engine::World& world_;
  Engine::Random random_;
  Planned plan_;
  const Character* player_ = nullptr;
  int frame_ = 0;
};

}  // namespace

std::string PlayerStyle::Name() const {
  switch (policy) {
    case PlayerPolicy::Expert: return "expert";
    case PlayerPolicy::HintFollower: return "hints";
    case PlayerPolicy::Rhythm: return fmt::format("rhythm {:.2g} s", beatFrames / 60.0);
    case PlayerPolicy::Reactive: return "reactive";
  }
  return "?";
}

std::optional<PlayerStyle> ParsePlayerStyle(std::string_view text) {
  if (text == "expert") return PlayerStyle{PlayerPolicy::Expert};
  if (text == "hints") return PlayerStyle{PlayerPolicy::HintFollower};
  if (text == "reactive") return PlayerStyle{PlayerPolicy::Reactive};
  constexpr std::string_view rhythm = "rhythm";
  if (text.substr(0, rhythm.size()) == rhythm) {
    int beat = 0;
    const char* first = text.data() + rhythm.size();
    const char* last = text.data() + text.size();
    const auto [end, error] = std::from_chars(first, last, beat);
    if (error == std::errc() && end == last && beat > rhythmHold && beat <= 600) return PlayerStyle{PlayerPolicy::Rhythm, beat};
  }
  return std::nullopt;
}

std::unique_ptr<ValidationPlayer> MakeValidationPlayer(const PlayerStyle& style, Engine::World& world,
                                                       float perfectRate, std::uint32_t seed) {
  switch (style.policy) {
    case PlayerPolicy::Expert: return std::make_unique<ExpertPlayer>(world, perfectRate, seed);
    case PlayerPolicy::HintFollower: return std::make_unique<HintFollower>(world, seed);
    case PlayerPolicy::Rhythm: return std::make_unique<RhythmPlayer>(world, style.beatFrames, seed);
    case PlayerPolicy::Reactive: return std::make_unique<ReactiveNovice>(world, seed);
  }
  return nullptr;
}

}  // namespace Kestro::Application
