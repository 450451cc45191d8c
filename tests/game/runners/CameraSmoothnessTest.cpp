// The race camera's motion as the player sees it: where the runner appears on the screen, frame by
// frame, at a steady 60 frames a second. Following, damping and wander must move that point
// smoothly: a jitter shows as the point stepping back and forth from one frame to the next.
#include <cmath>
#include <vector>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "framework/resources/scenes/CameraManager.h"
#include "tests/game/runners/RunnerFixture.h"

namespace Kestro::Application {
namespace {

using Testing::RunnerGame;

struct Track {
  std::vector<glm::vec2> points;  // the runner's chest on the screen, in pixels
  std::vector<bool> changed;      // the runner's state changed on that frame
};

void Record(RunnerGame& game, Track& track, int frames) {
  const Engine::Render::Camera& lens = *Kestro::Managers::CameraManager::GetEngineCamera();
  for (int i = 0; i < frames; ++i) {
    const auto* before = game.player().GetCurrentState();
    game.Frames(1);
    track.changed.push_back(game.player().GetCurrentState() != before);
    const glm::vec3 s = lens.WorldToScreenPoint(game.position() + glm::vec3(0.0f, 1.2f, 0.0f));
    track.points.emplace_back(s.x, s.y);
  }
}

// Frames where the point's step turns back sharply: its velocity flips sign on an axis with both
// steps larger than `pixels` (a smooth sway flips through near-zero steps instead). A change of the
// runner's own motion (the pole planted, the landing) is a real turn, so frames at or right after
// a change of state do not count.
int Reversals(const Track& track, float pixels) {
  int count = 0;
  for (std::size_t i = 2; i < track.points.size(); ++i) {
    if (track.changed[i] || track.changed[i - 1] || track.changed[i - 2]) continue;
    const glm::vec2 a = track.points[i - 1] - track.points[i - 2];
    const glm::vec2 b = track.points[i] - track.points[i - 1];
    for (int k = 0; k < 2; ++k)
      if (a[k] * b[k] < 0.0f && std::abs(a[k]) > pixels && std::abs(b[k]) > pixels) ++count;
  }
  return count;
}

// The largest change of the point's step from one frame to the next, in pixels.
float LargestJerk(const Track& track) {
  float worst = 0.0f;
  for (std::size_t i = 2; i < track.points.size(); ++i) {
    const glm::vec2 a = track.points[i - 1] - track.points[i - 2];
    const glm::vec2 b = track.points[i] - track.points[i - 1];
    worst = std::max(worst, glm::length(b - a));
  }
  return worst;
}

TEST(CameraSmoothness, TheRunnerMovesSmoothlyOnTheScreenWhileRunningAndVaulting) {
  RunnerGame game;
  game.Ground(-20.0f, 400.0f);
  game.StartRace();
  game.Frames(60);  // the pose's move into the race is over
  Track running;
  Record(game, running, 240);
  EXPECT_EQ(Reversals(running, 0.5f), 0) << "the runner jitters on the screen while running";
  EXPECT_LT(LargestJerk(running), 3.0f) << "on a 1080 x 1920 screen";

  Track vaulting;
  for (int v = 0; v < 3; ++v) {
    game.Down();
    Record(game, vaulting, 30);
    game.Up();
    Record(game, vaulting, 60);
  }
  EXPECT_EQ(Reversals(vaulting, 1.5f), 0) << "the runner jitters on the screen during vaults";
}

}  // namespace
}  // namespace Kestro::Application
