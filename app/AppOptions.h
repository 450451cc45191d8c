#pragma once
// The kestro command line. Parsing is a plain function so tests can check it without a process.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Kestro {

struct ScreenshotRequest {
  int frame = 0;
  std::string file;  // ends in .png
};

struct AppOptions {
  bool headless = false;
  std::optional<std::uint32_t> seed;   // a fresh random seed when absent
  std::optional<int> frames;           // run until the game quits when absent
  std::string dataDir;                 // empty: the XDG data folder (and the XDG state folder for the log)
  std::string assets;                  // empty: installed beside the binary, else the source tree
  std::string trace;
  std::vector<std::string> traceSkip;
  std::string remoteConfig;  // JSON delivered as the analytics service's remote configuration
  std::string script;
  std::vector<ScreenshotRequest> screenshots;  // one picture per request, in the order given
  std::string record;  // write the run's input to FILE as a script
  int width = 540;
  int height = 960;
  bool fullscreen = false;
  bool mute = false;
  std::string scene;                   // a template of Templates/Showcase to show instead of the game
  bool checkLevels = false;            // check every level and block, report, exit
  bool validateLevels = false;         // race bots through every level, report, exit
  int validateSeeds = 3;               // races per level and location for --validate-levels
  int validateLocations = -1;          // locations raced by --validate-levels; -1: all
  int validateNovices = 10;            // the novices race the tutorial and levels 1..N; 0: none
  bool validateExpert = true;          // --validate-players: the expert races every level
  std::string validateNovice;          // --validate-players NAME: only this novice ("" all of them)
  int validateLevel = -1;              // --validate-level: race this level only; -1: every level
  std::string location;                // "N" or "N:S": start in location N (scheme S), for looking at it
};

// Exit codes: 0 success (and --help), 1 runtime error, 2 usage error.
inline constexpr int kExitRuntimeError = 1;
inline constexpr int kExitUsage = 2;

struct ParsedOptions {
  AppOptions options;
  bool run = false;     // false: exit at once with exitCode, printing output
  int exitCode = 0;
  std::string output;   // the help text (stdout) or a one-line error (stderr)
};

ParsedOptions ParseAppOptions(int argc, const char* const* argv);

// The --help text: every option with its default, and the controls.
std::string HelpText();

}  // namespace Kestro
