#pragma once
// `kestro --validate-levels`: races every shipped level in every location with several seeds,
// headless, the two bots against a scripted player (it plants before obstacles and releases in
// the perfect window most of the time), and reports per level whether a bot finished, the bots'
// median finish time, their deaths by reason, the places and how far the player finished ahead of
// or behind the best bot. A level that some race leaves unfinished by every bot fails the run. The
// same races measure how often a good player wins, in all and in each location.
#include <array>
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace Kestro::Application {

struct ValidationOptions {
  std::filesystem::path assets;
  int seeds = 3;                  // races per level and location
  std::uint32_t firstSeed = 1;
  int locations = -1;             // how many locations to race in; -1: all
  float perfectRate = 0.8f;       // share of the scripted player's vaults released in the window
  float timeLimit = 150.0f;       // seconds of race before a runner counts as not finished
};

struct RaceResult {
  std::string level;
  int levelNumber = 0;
  int location = 0;
  std::uint32_t seed = 0;
  bool skipped = false;                // the tutorial or a bonus level: no bots
  int botsFinished = 0;
  std::vector<float> botFinishTimes;   // seconds
  std::array<int, 4> botDeaths{};      // by reason: fall, tesla, weapon, laser
  std::array<int, 4> playerDeaths{};
  int playerPlace = 0;                 // 1 first; by finishing order (unfinished runners last, by distance)
  bool playerFinished = false;
  float playerFinishTime = -1.0f;      // seconds; -1 when the player did not finish
  int frames = 0;
  std::vector<std::string> unfinished;  // where each bot that did not finish stood, and its state
};

struct LevelValidation {
  std::string level;
  int levelNumber = 0;
  bool skipped = false;
  int races = 0;
  int racesABotFinished = 0;
  float medianBotTime = 0.0f;
  std::array<int, 4> botDeaths{};
  std::array<int, 4> playerPlaces{};  // races the player ended 1st, 2nd, 3rd
  int playerDeaths = 0;
  float medianGap = 0.0f;             // player's time minus the best bot's, where both finished; < 0: the player first
  int gapRaces = 0;                   // races that went into medianGap
  bool ok() const { return skipped || racesABotFinished == races; }
};

struct ValidationReport {
  std::vector<LevelValidation> levels;
  std::vector<std::string> errors;
  std::vector<std::string> notes;  // where the bots of a race no bot finished stood
  int races = 0;
  int playerWins = 0;
  std::vector<int> locationRaces, locationWins;  // by location index
  float medianGap = 0.0f;                        // over every race where the player and a bot finished
  int gapRaces = 0;
  double seconds = 0.0;  // wall-clock time of all races
  bool ok() const;
};

// One race: boots its own headless game on level `levelNumber` in `location` with `seed`.
RaceResult RunValidationRace(const ValidationOptions& options, int levelNumber, int location, std::uint32_t seed);

ValidationReport ValidateLevels(const ValidationOptions& options);
void WriteValidationReport(const ValidationReport& report, std::ostream& out);
// Runs and writes the report; 0 when every level was finished by a bot in every race, else 1.
int RunLevelValidation(const ValidationOptions& options, std::ostream& out);

}  // namespace Kestro::Application
