/*
 * Turns each analytics call into a small tree of data nodes, renders it as JSON and appends it to
 * the log file. The file is resolved anew on every write, so a path set later takes effect from
 * the next line. The set path and the warning flag live in the current runtime's slot. A failed
 * write never throws to the caller from a false result; it costs the line and at most one warning.
 */
#include "framework/services/AnalyticsLog.h"

#include <cstdio>
#include <fstream>

#include "engine/core/AppendFile.h"
#include "engine/core/World.h"
#include "engine/io/DataNode.h"
#include "engine/io/DataWriter.h"
#include "engine/io/Preferences.h"
#include "engine/platform/DataFolder.h"
#include "framework/core/Runtime.h"
#include "framework/resources/storage/StorageManager.h"

namespace Kestro::Services {

namespace {

constexpr std::uintmax_t kMaxFileBytes = 1u << 20;

struct AnalyticsLogState {
  std::filesystem::path path;
  // Nothing here clears this again, not even a new path, so a second unwritable file stays silent.
  bool warned = false;
};

AnalyticsLogState& State() { return Runtime::Current().Slot<AnalyticsLogState>(); }

Engine::IO::DataNode Text(const std::string& text) {
  Engine::IO::DataNode node;
  node.kind = Engine::IO::DataNode::Kind::Scalar;
  node.scalarType = Engine::IO::DataNode::ScalarType::String;
  node.text = text;
  return node;
}

// The digits travel as text and only the scalar type tells a number from a string: 42 is held as
// "42" marked Number.
Engine::IO::DataNode Number(std::int64_t value) {
  Engine::IO::DataNode node = Text(std::to_string(value));
  node.scalarType = Engine::IO::DataNode::ScalarType::Number;
  return node;
}

// Appends without looking for an equal key, so entries keep the order of the calls and a repeated
// key is stored twice.
void Add(Engine::IO::DataNode& map, std::string key, Engine::IO::DataNode value) {
  map.entries.push_back({std::move(key), 0, std::move(value)});
}

}  // namespace

std::filesystem::path AnalyticsLog::DataFolder() {
  const std::string& preferences = Managers::StorageManager::Preferences().path();
  // A preferences path without a folder part gives an empty result here, which GetPath treats as
  // having no data folder.
  if (!preferences.empty()) return std::filesystem::path(preferences).parent_path();
  return Engine::Platform::DataFolder::Resolve("").value_or(std::filesystem::path());
}

std::filesystem::path AnalyticsLog::GetPath() {
  const auto& set = State().path;
  if (!set.empty()) return set;
  const auto folder = DataFolder();
  return folder.empty() ? folder : folder / fileName;
}

// An empty path brings the default location back.
void AnalyticsLog::SetPath(std::filesystem::path path) { State().path = std::move(path); }

void AnalyticsLog::Write(const std::string& service, const std::string& kind, const std::string& status,
                         const std::vector<std::string>& names, const Parameters& parameters) {
  Engine::IO::DataNode line;
  line.kind = Engine::IO::DataNode::Kind::Map;
  Add(line, "service", Text(service));
  Add(line, "kind", Text(kind));
  Add(line, "status", Text(status));
  Engine::IO::DataNode list;
  list.kind = Engine::IO::DataNode::Kind::Sequence;
  for (const auto& name : names) list.items.push_back(Text(name));
  Add(line, "names", std::move(list));
  Engine::IO::DataNode map;
  map.kind = Engine::IO::DataNode::Kind::Map;
  // The variant holds either an integer or a string, so the second get cannot throw.
  for (const auto& [key, value] : parameters)
    Add(map, key, std::holds_alternative<std::int64_t>(value) ? Number(std::get<std::int64_t>(value))
                                                                : Text(std::get<std::string>(value)));
  Add(line, "parameters", std::move(map));

  const std::filesystem::path path = GetPath();
  bool written = false;
  if (!path.empty()) {
    std::error_code ec;
    // A bare file name has no folder to create. The error code is not examined, since a missing
    // folder shows up as a failed open.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    // Not through a planted link, and kept to a size (then begun again beside the old one).
    if (std::FILE* out = Engine::OpenAppendFile(path.string(), kMaxFileBytes)) {
      const std::string text = Engine::IO::ToJson(line, -1);  // one line, newline included
      written = std::fwrite(text.data(), 1, text.size(), out) == text.size();
      // Buffered text may reach the disk only on closing, so the close result counts too. It
      // stands first in the condition so that the file is closed even after a short write.
      written = std::fclose(out) == 0 && written;
    }
  }
  if (!written && !State().warned) {
    State().warned = true;
    Runtime::Current().world().log().Warning("analytics: cannot write " + (path.empty() ? std::string("(no data folder)") : path.string()));
  }
}

}  // namespace Kestro::Services
