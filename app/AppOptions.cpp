#include "app/AppOptions.h"

#include "game/Boot.h"

#include <charconv>
#include <limits>

#include <CLI/CLI.hpp>

namespace Kestro {

namespace {

// "FRAME:FILE", e.g. "120:shot.png".
std::optional<ScreenshotRequest> ParseScreenshot(const std::string& text) {
  const auto colon = text.find(':');
  if (colon == std::string::npos || colon == 0 || colon + 1 == text.size()) return std::nullopt;
  ScreenshotRequest request;
  const char* begin = text.data();
  const auto [end, ec] = std::from_chars(begin, begin + colon, request.frame);
  if (ec != std::errc() || end != begin + colon || request.frame < 0) return std::nullopt;
  request.file = text.substr(colon + 1);
  return request;
}

std::string OneLine(std::string text) {
  for (char& c : text)
    if (c == '\n' || c == '\r') c = ' ';
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace

ParsedOptions ParseAppOptions(int argc, const char* const* argv) {
  ParsedOptions parsed;
  AppOptions& o = parsed.options;
  CLI::App cli{"Kestro: race, vault, collect.", "kestro"};
  std::uint32_t seed = 0;
  int frames = 0;
  std::string screenshot;

  cli.add_flag("--headless", o.headless, "Run without window or sound, 1/60 s per frame, as fast as possible");
  auto* seedOption = cli.add_option("--seed", seed, "Seed of the random generator (same seed, same run)")
                         ->type_name("N");
  auto* framesOption = cli.add_option("--frames", frames, "Stop after N frames")
                           ->check(CLI::Range(0, std::numeric_limits<int>::max()))
                           ->type_name("N");
  cli.add_option("--data-dir", o.dataDir, "Folder for preferences and the log (default: $XDG_DATA_HOME/kestro)")
      ->type_name("DIR");
  cli.add_option("--assets", o.assets, "The asset root (default: the installed assets, else the source tree's)")
      ->type_name("DIR");
  cli.add_option("--trace", o.trace, "Write every raised event to FILE, one JSON object per line")
      ->type_name("FILE");
  cli.add_option("--trace-skip", o.traceSkip, "Leave these events out of the trace")
      ->delimiter(',')
      ->type_name("NAME,...");
  cli.add_option("--remote-config", o.remoteConfig,
                 "Deliver FILE's JSON as remote configuration (default: remote-config.json in the data folder)")
      ->type_name("FILE");
  cli.add_option("--script", o.script, "Inject the input written in FILE at the given frames")
      ->type_name("FILE");
  cli.add_option("--record", o.record, "Write every input of the run to FILE as an input script")
      ->type_name("FILE");
  auto* shotOption = cli.add_option("--screenshot", screenshot, "Save frame FRAME as the image FILE")
                         ->type_name("FRAME:FILE");
  cli.add_option("--width", o.width, "Window width in pixels")->check(CLI::Range(1, 16384))->type_name("PIXELS");
  cli.add_option("--height", o.height, "Window height in pixels")->check(CLI::Range(1, 16384))->type_name("PIXELS");
  cli.add_flag("--fullscreen", o.fullscreen, "Start in full screen");
  cli.add_flag("--mute", o.mute, "No sound");
  cli.add_option("--scene", o.scene, "Show the template Templates/Showcase/NAME instead of the game (e.g. showcase)")
      ->type_name("NAME");
  cli.add_option("--location", o.location,
                 "Start in location N (and its scheme S), as if the player had reached it (written to the preferences)")
      ->type_name("N[:S]")
      ->check([](const std::string& v) -> std::string {
        return Kestro::Application::ParseLocationChoice(v) ? "" : "expected N or N:S with whole numbers from 0";
      });
  cli.add_flag("--check-levels", o.checkLevels,
               "Load every level and block, compose each in every location, report per level and exit (1 on a data error)");

  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    parsed.output = cli.help();
    return parsed;
  } catch (const CLI::ParseError& e) {
    parsed.exitCode = kExitUsage;
    parsed.output = "kestro: " + OneLine(e.what()) + " (see kestro --help)";
    return parsed;
  }
  if (*seedOption) o.seed = seed;
  if (*framesOption) o.frames = frames;
  if (*shotOption) {
    o.screenshot = ParseScreenshot(screenshot);
    if (!o.screenshot) {
      parsed.exitCode = kExitUsage;
      parsed.output = "kestro: --screenshot: expected FRAME:FILE (e.g. 120:shot.png), got '" + screenshot + "'";
      return parsed;
    }
  }
  std::erase_if(o.traceSkip, [](const std::string& name) { return name.empty(); });
  parsed.run = true;
  return parsed;
}

}  // namespace Kestro
