#pragma once
// The outside analytics services cannot be reached from here, so the adapters write what they
// would send: one JSON line per call ({"service", "kind", "status", "names", "parameters"}) to
// "analytics.jsonl" in the data folder, or to the file set here.
#include <cstdint>
#include <filesystem>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace Kestro::Services {

class AnalyticsLog {
 public:
  static constexpr const char* fileName = "analytics.jsonl";
  using Value = std::variant<std::int64_t, std::string>;
  using Parameters = std::vector<std::pair<std::string, Value>>;

  // The player's data folder: the one the preferences file lives in, else the platform's default
  // ("" when there is none).
  static std::filesystem::path DataFolder();

  static std::filesystem::path GetPath();  // the set file, else DataFolder() / fileName
  static void SetPath(std::filesystem::path path);

  // Appends one line; a file that cannot be written is reported in the log once per run.
  static void Write(const std::string& service, const std::string& kind, const std::string& status,
                    const std::vector<std::string>& names, const Parameters& parameters);
};

}  // namespace Kestro::Services
