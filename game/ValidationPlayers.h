#pragma once
// The players the level validator races with. Each one decides before every frame, from what a
// player could see, whether the finger goes down or up, and presses it through the world's input
// like a real touch. The expert plants before obstacles and releases in the perfect window; the
// novices play as new players do: the hint follower answers the tutorial's hints at a human
// delay, the rhythm players hold a quarter of a second at a fixed beat whatever is ahead, and the
// reactive novice presses a human moment after each new pole and holds for a human time.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {
class World;
}
namespace Kestro::Application::Entities {
class Player;
}

namespace Kestro::Application {

enum class PlayerPolicy { Expert, HintFollower, Rhythm, Reactive };

struct PlayerStyle {
  PlayerPolicy policy = PlayerPolicy::Expert;
  int beatFrames = 60;  // the rhythm player's beat, in frames of 1/60 s

  std::string Name() const;  // "expert", "hints", "rhythm 0.75 s", "reactive"
  bool IsNovice() const { return policy != PlayerPolicy::Expert; }
};

// "expert", "hints", "rhythm45" (a beat of 45 frames), "reactive"; nothing for anything else.
std::optional<PlayerStyle> ParsePlayerStyle(std::string_view text);

class ValidationPlayer {
 public:
  virtual ~ValidationPlayer() = default;
  // Called once before each frame of the race, `frame` counted from the race's start.
  virtual void Step(Entities::Player& player, int frame) = 0;
};

// `perfectRate` is the expert's share of vaults released in the perfect window; `seed` draws the
// novices' delays and holds.
std::unique_ptr<ValidationPlayer> MakeValidationPlayer(const PlayerStyle& style, Engine::World& world,
                                                       float perfectRate, std::uint32_t seed);

}  // namespace Kestro::Application
