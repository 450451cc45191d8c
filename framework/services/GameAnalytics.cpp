/*
 * Connects the analytics slots to the log: Install appends one small handler per event, and each
 * handler turns its payload into names and a status for a "progression" line. It also subscribes
 * to the application's start, when a local file is checked, read whole and raised as
 * RemoteParametersReceived. Install needs a current runtime, because the flags and the chosen file
 * path live in its slot.
 */
#include "framework/services/GameAnalytics.h"

#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "engine/core/World.h"
#include "framework/core/Events.h"
#include "framework/core/Runtime.h"
#include "framework/services/Analytics.h"
#include "framework/services/AnalyticsLog.h"

namespace Kestro::Dependencies {

namespace {

struct GameAnalyticsState {
  bool initialized = false;
  // Marks the attempt, not its success: a missing or refused file is not tried again in this
  // runtime.
  bool remoteConfigDelivered = false;
  std::filesystem::path remoteConfigPath;
};

GameAnalyticsState& State() { return Runtime::Current().Slot<GameAnalyticsState>(); }

// Parameters stay empty; everything about the event is in the status and the names. Level 7
// starting gives "Start" with the single name "level-7".
void Progression(const char* status, std::vector<std::string> names) {
  Services::AnalyticsLog::Write(GameAnalytics::service, "progression", status, names, {});
}

std::string Level(std::int32_t level) { return "level-" + std::to_string(level); }
// Order matters to whoever reads the log: index, item name, then group name.
std::vector<std::string> ItemNames(const ItemData& data) {
  return {"item-" + std::to_string(data.itemIndex), data.itemName, data.groupName};
}

// The desktop stand-in of the SDK's remote-configuration download: the local file, once.
void DeliverRemoteConfig() {
  auto& state = State();
  if (state.remoteConfigDelivered) return;
  // Set before the early returns below and before the event is raised, so a repeated start notice
  // cannot deliver twice.
  state.remoteConfigDelivered = true;
  const std::filesystem::path path = GameAnalytics::GetRemoteConfigPath();
  std::error_code ec;
  if (path.empty() || !std::filesystem::exists(path, ec)) return;
  // Only a plain file of a sane size: a FIFO would block the start for ever and /dev/zero (or a
  // link to it) would grow the game without end.
  const auto status = std::filesystem::status(path, ec);
  if (ec || !std::filesystem::is_regular_file(status)) {
    Runtime::Current().world().log().Warning("remote configuration: " + path.string() + " is not a regular file; ignored");
    return;
  }
  const auto size = std::filesystem::file_size(path, ec);
  // The limit itself is allowed: 1048576 bytes pass, 1048577 do not. The size is checked before
  // reading because the whole file is then held in memory.
  if (ec || size > GameAnalytics::remoteConfigMaxBytes) {
    Runtime::Current().world().log().Warning(fmt::format(
        "remote configuration: {} is larger than {} bytes; ignored", path.string(), GameAnalytics::remoteConfigMaxBytes));
    return;
  }
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  // Tests the input stream, which is in a failed state when the file could not be opened. An empty
  // file sets the failure on the text stream instead, so it passes and is delivered as "".
  if (!in) {
    Runtime::Current().world().log().Warning("remote configuration: cannot read " + path.string());
    return;
  }
  GameAnalytics::OnRemoteConfigsUpdated(text.str());
}

}  // namespace

// Call once per runtime: the slots keep every handler appended, so a second call would write each
// progression event twice. The handlers capture nothing and look up the runtime's state when they
// run.
void GameAnalytics::Install() {
  auto& slots = Services::Analytics::slots();
  slots.levelStarted += [](std::int32_t level) { Progression("Start", {Level(level)}); };
  slots.levelSucceed += [](std::int32_t level, std::int32_t) { Progression("Complete", {Level(level)}); };
  slots.levelFailed += [](std::int32_t level, std::int32_t) { Progression("Fail", {Level(level)}); };
  slots.stageStarted += [](std::int32_t level, std::int32_t) { Progression("Start", {Level(level)}); };
  slots.stageSucceed += [](std::int32_t level, std::int32_t) { Progression("Complete", {Level(level)}); };
  slots.stageFailed += [](std::int32_t level, std::int32_t) { Progression("Fail", {Level(level)}); };
  slots.itemUnlocked += [](const ItemData& data) { Progression("Complete", ItemNames(data)); };
  slots.itemRejected += [](const ItemData& data) { Progression("Fail", ItemNames(data)); };

  // The update notice comes once everything that reacts to it has booted.
  Events::ApplicationStarted() += Subscriber<>(&DeliverRemoteConfig);
  Services::AnalyticsLog::Write(service, "initialize", "", {}, {});
  State().initialized = true;
}

bool GameAnalytics::initialized() { return State().initialized; }

void GameAnalytics::SetRemoteConfigPath(std::filesystem::path path) { State().remoteConfigPath = std::move(path); }

std::filesystem::path GameAnalytics::GetRemoteConfigPath() {
  const auto& set = State().remoteConfigPath;
  if (!set.empty()) return set;
  const auto folder = Services::AnalyticsLog::DataFolder();
  return folder.empty() ? folder : folder / remoteConfigFileName;
}

// Passes the text on without parsing it, so subscribers must cope with malformed or empty content.
// The delivered flag is not consulted, and a direct call raises the event every time.
void GameAnalytics::OnRemoteConfigsUpdated(const std::string& content) {
  Events::RemoteParametersReceived().Call(ConvertToJson(content));
}

}  // namespace Kestro::Dependencies
