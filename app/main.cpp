/*
 * Parses the command line, prints the parser's text and exits with its code when there is nothing
 * to run, and otherwise runs the app with a callback that boots the game.
 */
#include <cstdio>

#include "app/App.h"
#include "app/AppOptions.h"
#include "game/Boot.h"

int main(int argc, char** argv) {
  auto parsed = Kestro::ParseAppOptions(argc, argv);
  if (!parsed.run) {
    std::fputs(parsed.output.c_str(), parsed.exitCode == 0 ? stdout : stderr);
    if (!parsed.output.empty() && parsed.output.back() != '\n') std::fputc('\n', parsed.exitCode == 0 ? stdout : stderr);
    return parsed.exitCode;
  }
  Kestro::App app(std::move(parsed.options),
                  [](Kestro::AppContext& context) { Kestro::Application::Boot(context.runtime, context.boot); });
  return app.Run();
}
