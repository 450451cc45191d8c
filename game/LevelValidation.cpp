/*
 * Plays whole races headless with a scripted player and measures whether bots and player get to
 * the end. ValidateLevels first boots a game to count levels and locations, then calls
 * RunValidationRace for each level, location, seed and kind of player, and gathers the results
 * into one row per level or per novice style. Each race builds its own Runtime, so no world
 * carries over from one to the next. During a race, DeathCounter listens to the game's events and
 * StuckWatch follows the player's z. The ok methods hold the pass rules that set the exit code,
 * and WriteValidationReport prints tables, notes and errors.
 */
#include "game/LevelValidation.h"

#include <memory>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>

#include <fmt/format.h>

#include "engine/core/Input.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "framework/core/Director.h"
#include "framework/core/Runtime.h"
#include "framework/resources/pools/PoolsManager.h"
#include "framework/resources/storage/StorageManager.h"
#include "game/Boot.h"
#include "game/core/Events.h"
#include "game/flow/StatesManager.h"
#include "game/generation/DataManager.h"
#include "game/generation/collectables/TrackTriggers.h"
#include "game/generation/data/LevelData.h"
#include "game/generation/obstacles/Obstacles.h"
#include "game/generation/world/LevelsManager.h"
#include "game/generation/world/LocationsManager.h"
#include "game/rewards/CounterManager.h"
#include "game/runners/Bot.h"
#include "game/runners/CharactersManager.h"
#include "game/runners/Player.h"
#include "game/runners/PlayerManager.h"
#include "game/tutorial/TutorialManager.h"

namespace Kestro::Application {

namespace {

using Entities::Character;
using Managers::StatesManager;

// The death tables have four columns, so the reason is clamped into 0 to 3 before it is used as an
// index; a value beyond that counts in the nearest end column.
int ReasonIndex(Character::DeathReason reason) { return std::clamp(static_cast<int>(reason), 0, 3); }

// Takes a copy because it sorts. An even count averages the two middle values: 3, 1, 2, 10 sorts
// to 1, 2, 3, 10 and gives 2.5. An empty list gives 0, which looks like a real median, so the
// reports carry a count beside it.
float Median(std::vector<float> v) {
  if (v.empty()) return 0.0f;
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : 0.5f * (v[n / 2 - 1] + v[n / 2]);
}

// Deaths counted by the race, from the game's own events, with each runner's run of deaths since
// its last new pole.
struct DeathCounter {
  RaceResult* result = nullptr;
  struct Run {
    const Character* runner;
    int deaths;
  };
  // One entry per runner, added at its first death or first new pole. A later push_back may move
  // the entries, so the reference from RunOf must be used before RunOf is called again.
  std::vector<Run> runs;

  Run& RunOf(const Character* c) {
    for (Run& r : runs)
      if (r.runner == c) return r;
    runs.push_back({c, 0});
    return runs.back();
  }
  // Counts the death twice over: by reason in the player's or the bots' row, and in the runner's
  // current run of deaths. The name and place are written only when the record is beaten, so on a
  // tie the first runner to get there stays.
  void OnDied(Character* c) {
    if (!result || !c) return;
    auto& row = dynamic_cast<Entities::Player*>(c) ? result->playerDeaths : result->botDeaths;
    ++row[static_cast<std::size_t>(ReasonIndex(c->GetLastDieReason()))];
    Run& run = RunOf(c);
    ++run.deaths;
    if (run.deaths > result->longestPolelessDeaths) {
      result->longestPolelessDeaths = run.deaths;
      const glm::vec3 p = c->transform().position();
      result->polelessRunner = fmt::format("{} at z {:.0f}", c->characterName, p.z);
    }
  }
  // A new pole ends the run of deaths, while the record already stored in the result stays.
  // Deaths, deaths, pole, death leaves a longest run of 2 and a current run of 1.
  void OnStickSpawned(Character* c) {
    if (c) RunOf(c).deaths = 0;
  }
};

// The longest time the player's furthest point along the track did not move on by 5 m: a runner
// dying at one obstacle again and again stays stuck, however far back each respawn puts it.
struct StuckWatch {
  static constexpr float span = 5.0f;
  float anchorZ = 0.0f;
  int anchorFrame = 0;
  int longest = 0;
  float longestAtZ = 0.0f;
  bool started = false;
  // The anchor moves only when z passes it by more than the span, so going back changes nothing.
  // With the anchor at z 40 since frame 600, a respawn at 20 and z 46 first reached at frame 900,
  // the longest wait becomes 299 frames, taken at frame 899, and its place is 40.
  void Step(float z, int frame) {
    if (!started || z > anchorZ + span) {
      anchorZ = z;
      anchorFrame = frame;
      started = true;
    }
    if (frame - anchorFrame > longest) {
      longest = frame - anchorFrame;
      longestAtZ = anchorZ;
    }
  }
};

// The seed of a location's s-th race: every kind of player races the same tracks.
std::uint32_t SeedOf(const ValidationOptions& options, int s, int location) {
  // The level is not part of the seed. With a first seed of 1, s = 2 in location 3 gives 3003.
  // Locations are 1000 apart, so seeds stay distinct between them while there are at most 1000 per
  // location.
  return options.firstSeed + static_cast<std::uint32_t>(s) + 1000u * static_cast<std::uint32_t>(location);
}

// Uses the same limit as the ok methods, so a row that fails for this reason has a note naming the
// race and the runner.
void NoteAPolelessRun(ValidationReport& report, const RaceResult& race) {
  if (race.longestPolelessDeaths < polelessDeathsLimit) return;
  report.notes.push_back(fmt::format("without a pole: {} location {} seed {}, {}: {} died {} times in a row without a new pole",
                                     race.level, race.location, race.seed, race.style.Name(), race.polelessRunner,
                                     race.longestPolelessDeaths));
}

}  // namespace

// A skipped level passes, since it has no race to judge. A level whose races all threw has 0 of 0
// and passes here too, but each throw is in the report's errors, and those fail the whole report.
bool LevelValidation::ok() const {
  return skipped || (racesABotFinished == races && longestPolelessDeaths < polelessDeathsLimit);
}

// The limit on deaths without a pole holds for every style and is tested first. After that the
// hint follower must finish all its races and end the tutorial, the reactive player must finish
// all its races, and other styles are only measured.
bool NoviceValidation::ok() const {
  if (longestPolelessDeaths >= polelessDeathsLimit) return false;
  if (style.policy == PlayerPolicy::HintFollower) return tutorialEnded && finished == races;
  if (style.policy == PlayerPolicy::Reactive) return finished == races;
  return true;
}

bool ValidationReport::ok() const {
  if (!errors.empty()) return false;
  return std::all_of(levels.begin(), levels.end(), [](const LevelValidation& l) { return l.ok(); }) &&
         std::all_of(novices.begin(), novices.end(), [](const NoviceValidation& n) { return n.ok(); });
}

// Runs one race from a fresh boot to the result. It throws when the menu never comes up, and
// returns early with skipped set when this style does not race this level, so callers must look at
// skipped before using the numbers.
RaceResult RunValidationRace(const ValidationOptions& options, const PlayerStyle& style, int levelNumber, int location,
                             std::uint32_t seed) {
  RaceResult result;
  result.style = style;
  result.levelNumber = levelNumber;
  result.location = location;
  result.seed = seed;
  BootOptions boot;
  boot.assets = options.assets;
  boot.seed = seed;
  boot.location = BootOptions::LocationChoice{location, -1};
  RuntimeOptions runtimeOptions = RuntimeOptionsFor(boot);
  Runtime runtime(runtimeOptions);
  Engine::World& world = runtime.world();
  // The order matters: Prepare sets up the player's storage, the level number is then written into
  // it, and Boot comes last so that the game starts with that level already stored.
  Prepare(runtime, boot);
  Kestro::Managers::StorageManager::SetInt(Managers::CounterManager::levelKey, levelNumber);
  Boot(runtime, boot);
  for (int i = 0; i < 2000 && StatesManager::currentState() != StatesManager::State::Menu; ++i) world.Frame();
  if (StatesManager::currentState() != StatesManager::State::Menu)
    throw std::runtime_error("the game did not finish booting" +
                             (runtime.director().bootError.empty() ? std::string() : ": " + runtime.director().bootError));
  // Keeps the bare file name for the tables: a path "levels/Level3.asset" would give "Level3".
  if (const auto* data = Managers::DataManager::GetCurrentLevelData())
    result.level = std::filesystem::path(Managers::DataManager::GetLevelPath(data)).stem().string();
  const bool tutorial = Managers::TutorialManager::isCurrentLevelTutorial();
  // The expert races the levels with rivals; the tutorial is the hint follower's alone.
  if (tutorial ? style.policy != PlayerPolicy::HintFollower
               : style.policy == PlayerPolicy::HintFollower ||
                     (style.policy == PlayerPolicy::Expert && Managers::LevelsManager::IsBonusLevel())) {
    result.skipped = true;
    return result;
  }
  // Subscribed before the change to Game, so events raised while the race is being set up are
  // counted too. The subscribers hold the address of this local object and are taken off again
  // further down.
  DeathCounter deaths;
  deaths.result = &result;
  Events::CharacterDied() += Subscriber(&deaths, &DeathCounter::OnDied);
  Events::CharacterStickSpawned() += Subscriber(&deaths, &DeathCounter::OnStickSpawned);
  StatesManager::ChangeState(StatesManager::State::Game);
  Entities::Player* player = Managers::PlayerManager::GetCurrentPlayer();
  // The bots are the ones active in the pool once the Game state has been entered; their number
  // also decides when the race is over.
  std::vector<Entities::Bot*> bots = Kestro::Managers::PoolsManager::GetPoolActiveElements<Entities::Bot>();
  std::unique_ptr<ValidationPlayer> script = MakeValidationPlayer(style, world, options.perfectRate, seed);
  StuckWatch stuck;
  // A runner has finished once it is in Finished (one that crossed the line in the air, once it is
  // down again); its time is the frame it crossed the line. A runner past the line's z that never
  // finishes (lost below the track, say) has not finished.
  struct Crossing {
    const Character* runner;
    int frame;
  };
  std::vector<Crossing> crossed, finished;
  auto find = [](std::vector<Crossing>& list, const Character* c) {
    return std::find_if(list.begin(), list.end(), [c](const Crossing& x) { return x.runner == c; });
  };
  // The limit is given in seconds and the race counts 60 frames to a second, so 90 seconds is 5400
  // frames.
  const int limit = static_cast<int>(options.timeLimit * 60.0f);
  int frame = 0;
  for (; frame < limit; ++frame) {
    // The script acts before the world's frame, so that the same frame can respond to what it did.
    if (player) script->Step(*player, frame);
    world.Frame();
    // Watching stops once the player has finished, or standing behind the line would count as
    // being stuck.
    if (player && !player->IsFinished()) stuck.Step(player->transform().position().z, frame);
    const float finishZ = Managers::LevelsManager::GetLevelLength();
    for (Character* c : Managers::CharactersManager::GetAllCharacters()) {
      if (c->transform().position().z > finishZ && find(crossed, c) == crossed.end()) crossed.push_back({c, frame});
      // Finishing and crossing are noted apart. A runner that crosses at frame 3000 and enters
      // Finished at 3020 is stored with 3000; one that was never seen past the line gets the
      // current frame.
      if (c->IsFinished() && find(finished, c) == finished.end()) {
        const auto at = find(crossed, c);
        finished.push_back({c, at != crossed.end() ? at->frame : frame});
      }
    }
    // All bots plus the player are in, so the rest of the time limit need not be played.
    if (finished.size() == bots.size() + 1) break;
  }
  // The tutorial ends when its finish screen shows and the next level to play is level 1.
  if (tutorial && std::find_if(finished.begin(), finished.end(), [player](const Crossing& c) { return c.runner == player; }) !=
                      finished.end()) {
    // Gives the finish screen up to 1200 more frames, 20 seconds, to show. The stored level is
    // read only once that screen is up, and both must hold for the tutorial to count as ended.
    for (int i = 0; i < 1200 && StatesManager::currentState() != StatesManager::State::Finish; ++i) world.Frame();
    result.tutorialEnded = StatesManager::currentState() == StatesManager::State::Finish &&
                           Kestro::Managers::StorageManager::GetInt(Managers::CounterManager::levelKey) == 1;
  }
  Events::CharacterDied() -= Subscriber(&deaths, &DeathCounter::OnDied);
  Events::CharacterStickSpawned() -= Subscriber(&deaths, &DeathCounter::OnStickSpawned);
  result.longestStuck = stuck.longest / 60.0f;
  // Written for every race, finished or not; the novice notes use it to say where a player that
  // did not finish was left.
  if (player) {
    const glm::vec3 p = player->transform().position();
    result.playerStood = fmt::format("the player at z {:.0f} of {:.0f}, y {:.1f}, {}; stuck longest from z {:.0f}", p.z,
                                     Managers::LevelsManager::GetLevelLength(), p.y, player->GetCurrentStateName(),
                                     stuck.longestAtZ);
  }
  result.frames = frame;
  // The list is in the order of entering Finished, which can differ from the order of crossing, so
  // it is sorted by the crossing frame. The stable sort keeps runners of the same frame in the
  // order they were noted.
  std::stable_sort(finished.begin(), finished.end(), [](const Crossing& a, const Crossing& b) { return a.frame < b.frame; });
  std::vector<const Character*> finishOrder;
  for (const Crossing& f : finished) {
    finishOrder.push_back(f.runner);
    // Frames are numbered from 0, so the first one already takes 1/60 s: a crossing at frame 2999
    // is 50.0 s.
    const float seconds = (f.frame + 1) / 60.0f;
    if (dynamic_cast<const Entities::Bot*>(f.runner)) result.botFinishTimes.push_back(seconds);
    else if (f.runner == player) result.playerFinishTime = seconds;
  }
  for (Entities::Bot* bot : bots)
    if (std::find(finishOrder.begin(), finishOrder.end(), bot) == finishOrder.end()) {
      const glm::vec3 p = bot->transform().position();
      result.unfinished.push_back(fmt::format("{} at z {:.0f} of {:.0f}, y {:.1f}, {}", bot->characterName, p.z,
                                              Managers::LevelsManager::GetLevelLength(), p.y, bot->GetCurrentStateName()));
    }
  result.botsFinished = static_cast<int>(result.botFinishTimes.size());
  result.playerFinished = player && std::find(finishOrder.begin(), finishOrder.end(), player) != finishOrder.end();
  // Place: finishing order first, then the unfinished by how far they got.
  std::vector<const Character*> rest;
  for (const Character* c : Managers::CharactersManager::GetAllCharacters())
    if (std::find(finishOrder.begin(), finishOrder.end(), c) == finishOrder.end()) rest.push_back(c);
  // The furthest along the track comes first. The list holds const pointers and the position is
  // read through transform(), hence the casts; nothing is changed.
  std::sort(rest.begin(), rest.end(), [](const Character* a, const Character* b) {
    return const_cast<Character*>(a)->transform().position().z > const_cast<Character*>(b)->transform().position().z;
  });
  finishOrder.insert(finishOrder.end(), rest.begin(), rest.end());
  // Places start at 1. With two finished bots and the player furthest among the rest, the player
  // is at index 2 and gets place 3.
  for (std::size_t i = 0; i < finishOrder.size(); ++i)
    if (finishOrder[i] == player) result.playerPlace = static_cast<int>(i) + 1;
  return result;
}

// Runs the races one after another. A race that throws becomes an error line and the others still
// run, so one bad level does not hide the results of the rest.
ValidationReport ValidateLevels(const ValidationOptions& options) {
  ValidationReport report;
  const auto started = std::chrono::steady_clock::now();
  // How many levels and locations there are: read from a booted game.
  int levelCount = 0, locationCount = 0;
  {
    // This runtime serves only to read the two counts; the block ends its life before the first
    // race builds its own.
    BootOptions boot;
    boot.assets = options.assets;
    Runtime runtime(RuntimeOptionsFor(boot));
    Boot(runtime, boot);
    for (int i = 0; i < 2000 && StatesManager::currentState() != StatesManager::State::Menu; ++i) runtime.world().Frame();
    levelCount = static_cast<int>(Managers::DataManager::GetLevelsData().size());
    locationCount = Managers::LocationsManager::GetTotalLocationsCount();
  }
  // A negative number means all locations, and a larger one than the game has is cut to what
  // exists.
  if (options.locations >= 0) locationCount = std::min(locationCount, options.locations);
  report.locationRaces.assign(static_cast<std::size_t>(std::max(locationCount, 0)), 0);
  report.locationWins = report.locationRaces;
  std::vector<float> allGaps;
  const auto raced = [&options](int level) { return options.onlyLevel < 0 || options.onlyLevel == level; };
  for (int level = 0; level < levelCount && options.expert; ++level) {
    if (!raced(level)) continue;
    LevelValidation row;
    row.levelNumber = level;
    std::vector<float> times, gaps;
    for (int location = 0; location < locationCount; ++location)
      for (int s = 0; s < options.seeds; ++s) {
        const std::uint32_t seed = SeedOf(options, s, location);
        RaceResult race;
        try {
          race = RunValidationRace(options, PlayerStyle{}, level, location, seed);
        } catch (const std::exception& e) {
          report.errors.push_back(fmt::format("level {} location {} seed {}: {}", level, location, seed, e.what()));
          continue;
        }
        // Set before the skip test, so a skipped level still has a name in the table.
        row.level = race.level;
        if (race.skipped) {
          row.skipped = true;
          continue;
        }
        ++row.races;
        ++report.races;
        // One bot at the line is enough for the race to pass. Only when none got there is each
        // unfinished bot noted with its place and state.
        if (race.botsFinished > 0) ++row.racesABotFinished;
        else
          for (const std::string& u : race.unfinished)
            report.notes.push_back(fmt::format("not finished: {} location {} seed {}: {}", race.level, location, seed, u));
        times.insert(times.end(), race.botFinishTimes.begin(), race.botFinishTimes.end());
        for (int r = 0; r < 4; ++r) {
          row.botDeaths[static_cast<std::size_t>(r)] += race.botDeaths[static_cast<std::size_t>(r)];
          row.playerDeaths += race.playerDeaths[static_cast<std::size_t>(r)];
        }
        NoteAPolelessRun(report, race);
        row.longestPolelessDeaths = std::max(row.longestPolelessDeaths, race.longestPolelessDeaths);
        // Only the first three places have a column, so a fourth place or lower adds to the races
        // and to nothing else here.
        if (race.playerPlace >= 1 && race.playerPlace <= 3) ++row.playerPlaces[static_cast<std::size_t>(race.playerPlace - 1)];
        const auto at = static_cast<std::size_t>(location);
        ++report.locationRaces[at];
        if (race.playerPlace == 1) {
          ++report.playerWins;
          ++report.locationWins[at];
        }
        // Needs both sides to have finished. A player at 50.0 s against a best bot at 52.5 s gives
        // -2.5, so negative means the player was ahead.
        if (race.playerFinished && !race.botFinishTimes.empty())
          gaps.push_back(race.playerFinishTime - *std::min_element(race.botFinishTimes.begin(), race.botFinishTimes.end()));
      }
    // The flag is set by a single skipped race; a level that did race in some other location or
    // seed is judged by those races.
    if (row.skipped && row.races > 0) row.skipped = false;
    row.medianBotTime = Median(times);
    row.medianGap = Median(gaps);
    row.gapRaces = static_cast<int>(gaps.size());
    allGaps.insert(allGaps.end(), gaps.begin(), gaps.end());
    report.levels.push_back(row);
  }
  // The novices: the hint follower on the tutorial, the others on the first world.
  for (int level = 0; options.noviceLevels > 0 && level <= std::min(options.noviceLevels, levelCount - 1); ++level) {
    if (!raced(level)) continue;
    std::vector<PlayerStyle> styles =
        level == 0 ? std::vector<PlayerStyle>{PlayerStyle{PlayerPolicy::HintFollower}} : options.novices;
    for (const PlayerStyle& style : styles) {
      NoviceValidation row;
      row.levelNumber = level;
      row.style = style;
      std::vector<float> times;
      for (int location = 0; location < locationCount; ++location)
        for (int s = 0; s < options.seeds; ++s) {
          const std::uint32_t seed = SeedOf(options, s, location);
          RaceResult race;
          try {
            race = RunValidationRace(options, style, level, location, seed);
          } catch (const std::exception& e) {
            report.errors.push_back(
                fmt::format("{} on level {} location {} seed {}: {}", style.Name(), level, location, seed, e.what()));
            continue;
          }
          row.level = race.level;
          if (race.skipped) continue;
          ++row.races;
          if (race.playerFinished) {
            ++row.finished;
            times.push_back(race.playerFinishTime);
          } else {
            report.notes.push_back(fmt::format("not finished: {} location {} seed {}, {}: {}", race.level, location, seed,
                                               style.Name(), race.playerStood));
          }
          for (int d : race.playerDeaths) row.deaths += d;
          NoteAPolelessRun(report, race);
          row.longestPolelessDeaths = std::max(row.longestPolelessDeaths, race.longestPolelessDeaths);
          row.longestStuck = std::max(row.longestStuck, race.longestStuck);
          // One race that did not end the tutorial clears the flag for the whole row, whatever the
          // other seeds did.
          if (level == 0 && !race.tutorialEnded) row.tutorialEnded = false;
        }
      // No race was run, by skipping or by errors, so there is no row to judge; the errors are
      // already in the report.
      if (row.races == 0) continue;
      row.medianTime = Median(times);
      report.novices.push_back(row);
    }
  }
  // Taken over the gaps of all expert races and not over the levels' medians, so a level with more
  // finished races weighs more.
  report.medianGap = Median(allGaps);
  report.gapRaces = static_cast<int>(allGaps.size());
  report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  return report;
}

// Prints the expert table, the novice table, notes, errors and totals, leaving out a section that
// has nothing to show. It only reads the report; the exit code comes from ok().
void WriteValidationReport(const ValidationReport& report, std::ostream& out) {
  if (!report.levels.empty())
    out << "level        races  bot finished  median time  bot deaths (fall/tesla/weapon/laser)  player 1st/2nd/3rd  player deaths"
         "  gap to best bot\n";
  for (const LevelValidation& l : report.levels) {
    if (l.skipped) {
      out << fmt::format("{:<12} no bots (the tutorial or a bonus level)\n", l.level);
      continue;
    }
    // A median of 0.0 would read as a dead heat, so a level without gaps shows a dash.
    const std::string gap = l.gapRaces ? fmt::format("{:+.1f} s", l.medianGap) : std::string("-");
    out << fmt::format("{:<12} {:>5}  {:>6}/{:<5}  {:>9.1f} s  {:>6}/{}/{}/{}{:>25}/{}/{}{:>15}{:>17}{}{}\n", l.level, l.races,
                       l.racesABotFinished, l.races, l.medianBotTime, l.botDeaths[0], l.botDeaths[1], l.botDeaths[2],
                       l.botDeaths[3], l.playerPlaces[0], l.playerPlaces[1], l.playerPlaces[2], l.playerDeaths, gap,
                       l.racesABotFinished == l.races ? "" : "   FAILED: no bot finished some race",
                       l.longestPolelessDeaths < polelessDeathsLimit ? "" : "   FAILED: a runner kept dying without a pole");
  }
  if (!report.novices.empty()) {
    out << "\nnovice players: the tutorial by hints, the first world by rhythm and reactive players\n"
           "level        player           finished  median time  deaths  no-pole deaths in a row  longest stuck\n";
    for (const NoviceValidation& n : report.novices) {
      std::string verdict;
      // The order picks the message: ok() fails for several reasons, and the deaths without a pole
      // are named first. A hint follower that missed the line gets the tutorial message too, since
      // the tutorial cannot have ended then.
      if (n.longestPolelessDeaths >= polelessDeathsLimit) verdict = "   FAILED: a runner kept dying without a pole";
      else if (!n.ok() && n.style.policy == PlayerPolicy::HintFollower) verdict = "   FAILED: the tutorial did not end";
      else if (!n.ok()) verdict = "   FAILED: not finished";
      const std::string time = n.finished ? fmt::format("{:.1f} s", n.medianTime) : std::string("-");
      out << fmt::format("{:<12} {:<15} {:>5}/{:<5} {:>11} {:>7} {:>24} {:>12.1f} s{}\n", n.level, n.style.Name(), n.finished,
                         n.races, time, n.deaths, n.longestPolelessDeaths, n.longestStuck, verdict);
    }
    out << "\n";
  }
  for (const std::string& n : report.notes) out << n << "\n";
  for (const std::string& e : report.errors) out << "error: " << e << "\n";
  // Guarded against zero races, as when only novices ran. 10 wins in 40 races give 25.
  const double rate = report.races ? 100.0 * report.playerWins / report.races : 0.0;
  if (report.races > 0)
    out << fmt::format("{} races in {:.1f} s ({:.2f} races a second); the scripted player won {} ({:.0f} %)\n", report.races,
                     report.seconds, report.seconds > 0 ? report.races / report.seconds : 0.0, report.playerWins, rate);
  for (std::size_t i = 0; i < report.locationRaces.size(); ++i)
    if (report.locationRaces[i] > 0)
      out << fmt::format("location {}: the scripted player won {} of {} ({:.0f} %)\n", i, report.locationWins[i],
                         report.locationRaces[i], 100.0 * report.locationWins[i] / report.locationRaces[i]);
  if (report.gapRaces > 0)
    out << fmt::format("median finish gap, player minus the best bot: {:+.1f} s over {} races (negative: the player first)\n",
                       report.medianGap, report.gapRaces);
  // Looks only at finishing and not at ok(), because the sentence printed below speaks of bots
  // reaching the end; a level that failed for deaths without a pole is marked in its own row.
  const bool botsOk = std::all_of(report.levels.begin(), report.levels.end(),
                                  [](const LevelValidation& l) { return l.skipped || l.racesABotFinished == l.races; });
  const bool novicesOk =
      std::all_of(report.novices.begin(), report.novices.end(), [](const NoviceValidation& n) { return n.ok(); });
  if (!report.levels.empty())
    out << (botsOk ? "every level was finished by a bot\n" : "some level was not finished by a bot\n");
  if (!report.novices.empty())
    out << (novicesOk ? "the novices ended the tutorial and the first world, and no runner was left without a pole\n"
                      : "the novices failed (see FAILED above)\n");
}

// Returns 0 when the whole report passes and 1 otherwise. What is caught here comes from outside
// the single races, such as the first boot that counts the levels.
int RunLevelValidation(const ValidationOptions& options, std::ostream& out) {
  try {
    const ValidationReport report = ValidateLevels(options);
    WriteValidationReport(report, out);
    return report.ok() ? 0 : 1;
  } catch (const std::exception& e) {
    out << "error: " << e.what() << "\n";
    return 1;
  }
}

}  // namespace Kestro::Application
