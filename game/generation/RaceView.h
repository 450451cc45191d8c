#pragma once
// What the track needs to know about the race: the z of the leading and of the last runner in
// race order (0 when there is none), and the player's z and place, from the characters manager and
// the player's runner. One seam, so the generation and the level rules read the race in one way;
// tests (and tools that lay a level without runners) put a source of their own in front of it.
#include <cstdint>

namespace Kestro::Application::Generation {

class RaceSource {
 public:
  virtual ~RaceSource() = default;
  virtual bool HasRunners() const = 0;
  virtual float LeadingRunnerZ() const = 0;
  virtual float LastRunnerZ() const = 0;
  virtual bool HasPlayer() const = 0;
  virtual float PlayerZ() const = 0;
  virtual std::int32_t PlayerPlace() const = 0;  // 1 is the leader
};

class RaceView {
 public:
  RaceView() = delete;
  static float LeadingRunnerZ();  // 0 when there is no runner
  static float LastRunnerZ();     // 0 when there is no runner
  static bool HasPlayer();
  static float PlayerZ();         // 0 when there is no player
  static std::int32_t PlayerPlace();

  // A source in front of the race's own runners; nullptr goes back to them. Not owned.
  static void SetSource(const RaceSource* source);
};

}  // namespace Kestro::Application::Generation
