#pragma once
// `kestro --validate-levels`: races every shipped level in every location with several seeds,
// headless, the two bots against a scripted expert (it plants before obstacles and releases in
// the perfect window most of the time), and reports per level whether a bot finished, the bots'
// median finish time, their deaths by reason, the places and how far the player finished ahead of
// or behind the best bot. A level that some race leaves unfinished by every bot fails the run. The
// same races measure how often a good player wins, in all and in each location.
//
// Novice players race too (see ValidationPlayers.h): the tutorial with a player who follows its
// hints, the first world with rhythm players and a reactive novice. Per level and player the
// report gives finished or not, the time, the deaths, the longest run of deaths without a new
// pole and the longest time stuck within 5 m. The run fails on a runner dying three times in a
// row without a new pole, a tutorial the hint follower does not end, and a level of the first
// world the reactive novice does not finish.
#include <array>
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "game/ValidationPlayers.h"

namespace Kestro::Application {

struct ValidationOptions {
  std::filesystem::path assets;
  int seeds = 3;                  // races per level and location
  std::uint32_t firstSeed = 1;
  int locations = -1;             // how many locations to race in; -1: all
  float perfectRate = 0.8f;       // share of the scripted player's vaults released in the window
  float timeLimit = 150.0f;       // seconds of race before a runner counts as not finished
  int noviceLevels = 10;          // the novices race the tutorial and levels 1..noviceLevels; 0: no novices
  std::vector<PlayerStyle> novices{{PlayerPolicy::Rhythm, 45}, {PlayerPolicy::Rhythm, 60}, {PlayerPolicy::Rhythm, 80},
                                   {PlayerPolicy::Reactive}};
  bool expert = true;             // race the expert on every level
  int onlyLevel = -1;             // race this level only; -1: every level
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
  PlayerStyle style;
  int longestPolelessDeaths = 0;        // of any runner: deaths in a row with no new pole between them
  std::string polelessRunner;           // whose run that was, and where its last death was
  float longestStuck = 0.0f;            // seconds the player's furthest point along the track moved on less than 5 m
  bool tutorialEnded = false;           // the tutorial level: finished, finish screen, level 1 stored next
  std::string playerStood;              // where the player ended, and where it was stuck longest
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
  int longestPolelessDeaths = 0;      // of any runner in any race
  bool ok() const;
};

// A runner dying this many times in a row without a new pole fails the run.
constexpr int polelessDeathsLimit = 3;

// One novice player on one level, over its races.
struct NoviceValidation {
  std::string level;
  int levelNumber = 0;
  PlayerStyle style;
  int races = 0;
  int finished = 0;
  float medianTime = 0.0f;       // of the finished races, seconds
  int deaths = 0;                // the player's, over all races
  int longestPolelessDeaths = 0; // of any runner
  float longestStuck = 0.0f;     // the player's, seconds
  bool tutorialEnded = true;     // the tutorial level: every race ended it
  bool ok() const;
};

struct ValidationReport {
  std::vector<LevelValidation> levels;
  std::vector<NoviceValidation> novices;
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

// One race: boots its own headless game on level `levelNumber` in `location` with `seed`, the
// player played by `style`.
RaceResult RunValidationRace(const ValidationOptions& options, const PlayerStyle& style, int levelNumber, int location,
                             std::uint32_t seed);

ValidationReport ValidateLevels(const ValidationOptions& options);
void WriteValidationReport(const ValidationReport& report, std::ostream& out);
// Runs and writes the report; 0 when every level was finished by a bot in every race, else 1.
int RunLevelValidation(const ValidationOptions& options, std::ostream& out);

}  // namespace Kestro::Application
