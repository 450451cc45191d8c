/*
 * Formats each message once, sends that line to stderr and the file as level and open state allow,
 * then keeps it in a bounded queue that Contains searches.
 */
#include "engine/core/Log.h"

#include "engine/core/AppendFile.h"

namespace Engine {

namespace {
constexpr std::size_t kRecentLines = 256;
}

const char* ToString(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "debug";
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

Log::~Log() {
  if (file_) std::fclose(file_);
}

bool Log::OpenFile(const std::string& path) {
  if (file_) std::fclose(file_);
  file_ = OpenAppendFile(path, kMaxFileBytes);
  // Line-buffered: the file shows each line as it happens and keeps it when the process ends abruptly.
  if (file_) std::setvbuf(file_, nullptr, _IOLBF, 0);
  return file_ != nullptr;
}

void Log::Write(LogLevel level, std::string_view message) {
  std::string line = fmt::format("[{}] {}", ToString(level), message);
  // Relies on LogLevel being declared in rising severity.
  if (level >= stderrLevel_) std::fprintf(stderr, "%s\n", line.c_str());
  if (file_) {
    std::fprintf(file_, "%s\n", line.c_str());
  }
  // The move empties line, so it must come after both prints.
  recent_.push_back(std::move(line));
  if (recent_.size() > kRecentLines) recent_.pop_front();
}

// Matches within one stored line, prefix included, so "[error]" finds any recent error; lines
// dropped past 256 are not seen.
bool Log::Contains(std::string_view text) const {
  for (const auto& line : recent_)
    if (line.find(text) != std::string::npos) return true;
  return false;
}

}  // namespace Engine
