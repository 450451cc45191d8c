#pragma once
// `kestro --check-levels`: boots the game headless on an asset folder, then composes every level's
// blocks (and its stand block, and every location's decorations) in every location, the way the
// generators lay them, and reports per level its length, block count and element counts by class,
// with every data error found. The shipped-assets test runs the same check, so no broken level
// ships.
#include <cstdint>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

namespace Kestro::Application {

struct LevelReport {
  std::string name;               // the level's file name
  float length = 0.0f;            // blocks plus indents
  int blockCount = 0;
  std::map<std::string, int> elementCounts;  // by class short name, the indents' EmptyBlock included
};

struct LevelCheckReport {
  std::vector<LevelReport> levels;
  std::vector<std::string> errors;  // each names the asset (and the location it failed in)
  bool ok() const { return errors.empty(); }
};

// On a booted runtime (the Director has run): composes everything and puts the shown location
// back afterwards.
LevelCheckReport CheckLevels();

// Boots the game on `assets` with in-memory preferences, runs the check and writes the report.
// Returns 0 when there is no error, 1 otherwise (a boot that fails on bad data included).
int RunLevelCheck(const std::filesystem::path& assets, std::ostream& out);

// The report as `kestro --check-levels` prints it.
void WriteLevelCheckReport(const LevelCheckReport& report, std::ostream& out);

}  // namespace Kestro::Application
