/*
 * Turns the command line into either a filled AppOptions or a text to print with an exit code.
 * CLI11 only splits the arguments and stores them, numbers included, as text; the helpers above
 * the parser then check the ranges and formats, and the combinations of options are judged last.
 * Helpers report a bad value by throwing UsageError, and the parser catches that beside CLI11's
 * own errors, so both end as one "kestro: ..." line with the usage exit code. Values that need the
 * game's own parsers, such as a location or a player style, are checked here but stay text, and
 * App parses them again when it runs.
 */
#include "app/AppOptions.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>
#include <stdexcept>

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include "game/Boot.h"
#include "game/ValidationPlayers.h"

namespace Kestro {

namespace {

// An option error in our words; becomes "kestro: <message>" and exit status 2.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// A whole number in [min, max] written in plain decimal digits (a sign only for negative ranges).
template <class T>
T WholeNumber(const std::string& option, const std::string& text, long long min, long long max, const char* what) {
  // The whole text must be consumed, so "12x", " 12" and "+12" are refused: from_chars skips no
  // blanks, accepts no plus sign and leaves stop short of end.
  long long value = 0;
  const char* begin = text.data();
  const char* end = begin + text.size();
  const auto [stop, ec] = std::from_chars(begin, end, value);
  // An overflowing number is caught by ec alone: from_chars then leaves value at 0, which would
  // pass a range that starts at 0.
  if (text.empty() || ec != std::errc() || stop != end || value < min || value > max)
    throw UsageError(fmt::format("{}: expected {}, got \"{}\"", option, what, text));
  // The cast loses nothing as long as the caller's min and max fit in T, which is up to each call.
  return static_cast<T>(value);
}

// Compares a lowercased copy of the last four characters, so "shot.PNG" passes. Shorter names must
// leave first, because size() - 4 is unsigned and would wrap around.
bool EndsWithPng(const std::string& file) {
  if (file.size() < 4) return false;
  std::string tail = file.substr(file.size() - 4);
  // The step through unsigned char is needed because tolower is undefined for negative values,
  // which a plain char holds for non-ASCII bytes where char is signed.
  for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return tail == ".png";
}

// "FRAME:FILE.png", e.g. "120:shot.png".
ScreenshotRequest Screenshot(const std::string& text) {
  // The first colon splits the text, so later ones belong to the file name: "120:a:b.png" gives
  // frame 120 and file "a:b.png".
  const auto colon = text.find(':');
  // Refuses a missing colon, an empty frame (":shot.png") and an empty file name ("120:").
  if (colon == std::string::npos || colon == 0 || colon + 1 == text.size())
    throw UsageError(fmt::format("--screenshot: expected FRAME:FILE (e.g. 120:shot.png), got \"{}\"", text));
  // The folder and the run's length are not looked at here; CheckScreenshots in App.cpp does that
  // before the run starts.
  ScreenshotRequest request;
  try {
    // Frames count from 0, so the longest run --frames allows, the largest int, ends at that
    // number minus one. The description is left empty because the catch below replaces the whole
    // message.
    request.frame = WholeNumber<int>("--screenshot", text.substr(0, colon), 0, std::numeric_limits<int>::max() - 1, "");
  } catch (const UsageError&) {
    // Rethrown with the full FRAME:FILE text, so the user sees the argument as typed and not just
    // the part before the colon.
    throw UsageError(fmt::format("--screenshot: expected FRAME:FILE with FRAME a whole number of frames (e.g. "
                                 "120:shot.png), got \"{}\"", text));
  }
  request.file = text.substr(colon + 1);
  if (!EndsWithPng(request.file))
    throw UsageError(fmt::format("--screenshot {}: the picture is written as PNG, so its name must end in .png", text));
  return request;
}

// Keeps an error to a single line: line breaks become spaces, and the spaces this leaves at the
// end are cut.
std::string OneLine(std::string text) {
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// CLI11's own errors (unknown options, missing values) in our words.
std::string Describe(const CLI::ParseError& e) {
  const std::string what = OneLine(e.what());
  // The leftover arguments follow the first ": " in CLI11's message, separated by spaces, and only
  // the first is named. From "...: --foo bar" the result is "unknown option --foo", while a
  // leftover "bar" alone gives "unexpected argument bar".
  if (dynamic_cast<const CLI::ExtrasError*>(&e)) {
    const auto colon = what.find(": ");
    const std::string extras = colon == std::string::npos ? what : what.substr(colon + 2);
    const std::string first = extras.substr(0, extras.find(' '));
    return fmt::format("{} {} (see kestro --help)", first.starts_with('-') ? "unknown option" : "unexpected argument",
                       first);
  }
  if (dynamic_cast<const CLI::ArgumentMismatch*>(&e)) {
    // "--frames: 1 required TEXT missing" and the like.
    const auto colon = what.find(':');
    // Without a colon the position is npos and substr keeps the whole message, so this needs no
    // check of its own.
    return fmt::format("{}: expects a value (see kestro --help)", what.substr(0, colon));
  }
  return what + " (see kestro --help)";
}

}  // namespace

// Written by hand, since CLI11's generated help is not used: a new option, range or default has to
// be entered here as well as in ParseAppOptions.
std::string HelpText() {
  return R"(Usage: kestro [OPTIONS]
Kestro: race, vault, collect.

Options:
  --headless              no window or sound; a fixed 1/60 s per frame, as fast as possible
  --seed N                seed of the random generator, 0 to 4294967295 (default: a fresh one
                          each run); the same seed and input give the same run
  --frames N              stop after N frames (default: when the game quits or the window closes)
  --data-dir DIR          folder for the preferences and the log (default: preferences in
                          $XDG_DATA_HOME/kestro, i.e. ~/.local/share/kestro, and the log in
                          $XDG_STATE_HOME/kestro, i.e. ~/.local/state/kestro)
  --assets DIR            the asset root (default: the installed assets beside the binary, else
                          this source tree's assets/)
  --trace FILE            write every raised event to FILE, one JSON object per line
  --trace-skip NAME,...   leave these events out of the trace (needs --trace)
  --script FILE           inject the input written in FILE at the frames it names
  --record FILE           write every input of the run to FILE as an input script (replay it
                          with --script FILE and the same --seed: the same trace byte for byte)
  --remote-config FILE    deliver FILE's JSON as remote configuration once the game has started
                          (default: remote-config.json in the data folder, when present)
  --screenshot FRAME:FILE save frame FRAME (counted from 0) as the PNG picture FILE; may be given
                          several times
  --width N, --height N   window size in pixels, 1 to 16384 (default: 540 x 960)
  --fullscreen            start in full screen (default: a window)
  --mute                  no sound (default: sound on the default output device)
  --scene NAME            show the template Templates/Showcase/NAME instead of the game
                          (runner-sandbox: play the player's runner on a fixed test track)
  --location N[:S]        start in location N (and its colour scheme S), as if the player had
                          reached it (written to the preferences)
  --check-levels          load every level and block, compose each in every location, report
                          per level and exit (1 on any data error)
  --validate-levels       race two bots and a scripted player through every level in every
                          location, headless, and report per level whether a bot finished, the
                          median finish time, deaths by reason and places; then novices: the
                          tutorial by a player who follows its hints, the first levels by rhythm
                          players and a reactive novice (finished, time, deaths, deaths in a row
                          without a new pole, time stuck); status 1 when some race of a level was
                          finished by no bot, a runner died 3 times in a row without a new pole,
                          the tutorial did not end or the reactive novice did not finish
  --validate-seeds N      races per level and location (default 3)
  --validate-locations N  race in the first N locations only (default: all)
  --validate-novices N    the novices race the tutorial and levels 1 to N (default 10; 0: none)
  --validate-players WHO  all (default), expert (no novices), novices (no expert), or one novice:
                          hints, rhythmN (a quarter-second hold every N frames) or reactive
  --validate-level N      race level N only
  --help                  show this text

Controls:
  left mouse button or Space   the finger: hold to plant the pole, release to vault, tap to jump
  a gamepad's A button         the finger too
  Escape                       back: opens the quit popup, and closes it again
  F11                          full screen on and off
)";
}

ParsedOptions ParseAppOptions(int argc, const char* const* argv) {
  ParsedOptions parsed;
  AppOptions& o = parsed.options;
  // CLI11 reads every value as text; the values are checked below, in our words.
  CLI::App cli{"", "kestro"};
  // Called without a name, this removes CLI11's built-in help flag. The --help registered below
  // would otherwise clash with it, and the built-in one would leave parse() by an exception.
  cli.set_help_flag();
  bool help = false;
  // CLI11 holds references to these strings and fills them during parse(), so they have to live at
  // least that long.
  std::string seed, frames, width, height;
  std::vector<std::string> screenshots;
  cli.add_flag("--help,-h", help);
  cli.add_flag("--headless", o.headless);
  // The returned pointer is kept because it later tells, as a bool, whether the option was given.
  // That leaves o.seed unset when it was not, and App::Run then draws a random seed.
  auto* seedOption = cli.add_option("--seed", seed);
  auto* framesOption = cli.add_option("--frames", frames);
  cli.add_option("--data-dir", o.dataDir);
  cli.add_option("--assets", o.assets);
  cli.add_option("--trace", o.trace);
  auto* traceSkipOption = cli.add_option("--trace-skip", o.traceSkip)->delimiter(',');
  cli.add_option("--remote-config", o.remoteConfig);
  cli.add_option("--script", o.script);
  cli.add_option("--record", o.record);
  // A vector collects the option each time it is repeated; the texts are turned into requests
  // after the parse, in the same order.
  cli.add_option("--screenshot", screenshots);
  auto* widthOption = cli.add_option("--width", width);
  auto* heightOption = cli.add_option("--height", height);
  auto* fullscreenOption = cli.add_flag("--fullscreen", o.fullscreen);
  auto* muteOption = cli.add_flag("--mute", o.mute);
  cli.add_option("--scene", o.scene);
  auto* locationOption = cli.add_option("--location", o.location);
  cli.add_flag("--check-levels", o.checkLevels);
  cli.add_flag("--validate-levels", o.validateLevels);
  std::string validateSeeds, validateLocations, validateNovices, validatePlayers, validateLevel;
  auto* validateSeedsOption = cli.add_option("--validate-seeds", validateSeeds);
  auto* validateLocationsOption = cli.add_option("--validate-locations", validateLocations);
  auto* validateNovicesOption = cli.add_option("--validate-novices", validateNovices);
  auto* validatePlayersOption = cli.add_option("--validate-players", validatePlayers);
  auto* validateLevelOption = cli.add_option("--validate-level", validateLevel);

  try {
    cli.parse(argc, argv);
    // Help comes before the value checks, so "--help --frames x" still prints the text. An unknown
    // option beside --help is an error all the same, because parse() has thrown by then.
    if (help) {
      parsed.output = HelpText();
      return parsed;
    }
    const long long maxInt = std::numeric_limits<int>::max();
    if (*seedOption) o.seed = WholeNumber<std::uint32_t>("--seed", seed, 0, 4294967295LL, "a whole number from 0 to 4294967295");
    // Zero is accepted: App::Run then sets the game up and shuts it down without entering its
    // frame loop.
    if (*framesOption) o.frames = WholeNumber<int>("--frames", frames, 0, maxInt, "a whole number of frames");
    if (*widthOption) o.width = WholeNumber<int>("--width", width, 1, 16384, "a whole number of pixels from 1 to 16384");
    if (*heightOption) o.height = WholeNumber<int>("--height", height, 1, 16384, "a whole number of pixels from 1 to 16384");
    for (const auto& text : screenshots) o.screenshots.push_back(Screenshot(text));
    if (*validateSeedsOption)
      o.validateSeeds = WholeNumber<int>("--validate-seeds", validateSeeds, 1, 1000, "a whole number of races from 1 to 1000");
    if (*validateLocationsOption)
      o.validateLocations =
          WholeNumber<int>("--validate-locations", validateLocations, 1, 1000, "a whole number of locations from 1 to 1000");
    if (*validateNovicesOption)
      o.validateNovices = WholeNumber<int>("--validate-novices", validateNovices, 0, 1000, "a whole number of levels from 0 to 1000");
    if (*validatePlayersOption) {
      // Handled after --validate-novices on purpose: "expert" sets the count to 0 whatever number
      // was given there.
      if (validatePlayers == "expert") o.validateNovices = 0;
      else if (validatePlayers == "novices") o.validateExpert = false;
      else if (const auto style = Kestro::Application::ParsePlayerStyle(validatePlayers); style && style->IsNovice()) {
        // The style is parsed here only to check it. A style that parses but is not a novice's
        // does not get this far and ends in the error below.
        o.validateExpert = false;
        o.validateNovice = validatePlayers;
      } else if (validatePlayers != "all") {
        // "all" is merely spared this error, as the defaults already race both groups.
        throw UsageError(fmt::format(
            "--validate-players: expected all, expert, novices, hints, rhythmN (N frames from 16 to 600) or reactive, got \"{}\"",
            validatePlayers));
      }
    }
    if (*validateLevelOption)
      o.validateLevel = WholeNumber<int>("--validate-level", validateLevel, 0, 1000, "a whole number from 0 to 1000");
    // Looks at whether the options were given, not at their values, so "--validate-seeds 3" is
    // refused without --validate-levels even though 3 is the default.
    if ((*validateSeedsOption || *validateLocationsOption || *validateNovicesOption || *validatePlayersOption ||
         *validateLevelOption) &&
        !o.validateLevels)
      throw UsageError(
          "--validate-seeds, --validate-locations, --validate-novices, --validate-players and --validate-level mean "
          "nothing without --validate-levels");
    if (*locationOption && !Kestro::Application::ParseLocationChoice(o.location))
      throw UsageError(fmt::format("--location: expected N or N:S with whole numbers from 0, got \"{}\"", o.location));
    // Options that mean nothing in the mode asked for are refused rather than ignored.
    if (o.headless) {
      // Only the first match in this table's order is reported: "--headless --mute --width 5"
      // complains about --width.
      const std::pair<const CLI::Option*, const char*> windowOnly[] = {
          {widthOption, "--width"}, {heightOption, "--height"}, {fullscreenOption, "--fullscreen"}, {muteOption, "--mute"}};
      for (const auto& [option, name] : windowOnly)
        if (*option) throw UsageError(fmt::format("{} means nothing with --headless, which opens no window and no sound", name));
    }
    if (*traceSkipOption && o.trace.empty()) throw UsageError("--trace-skip means nothing without --trace");
  } catch (const CLI::ParseError& e) {
    parsed.exitCode = kExitUsage;
    parsed.output = "kestro: " + Describe(e);
    return parsed;
  } catch (const UsageError& e) {
    // Values stored before the failing check stay in parsed.options: "--frames 5 --width 0" fails
    // here with frames already 5. Callers must go by run and not by the options.
    parsed.exitCode = kExitUsage;
    parsed.output = fmt::format("kestro: {}", e.what());
    return parsed;
  }
  // Drops empty names, so App::Run does not ask the trace to skip an event without a name.
  std::erase_if(o.traceSkip, [](const std::string& name) { return name.empty(); });
  // Reached only when every check has passed; the help and error paths return earlier and leave
  // run untouched.
  parsed.run = true;
  return parsed;
}

}  // namespace Kestro
