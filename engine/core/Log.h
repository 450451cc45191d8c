#pragma once
// The engine log: every line goes to the log file (when one is open) as soon as it is written;
// warnings and errors also go to stderr. Tests read the recent lines back.
#include <cstdint>
#include <cstdio>
#include <deque>
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace Engine {

enum class LogLevel { Debug, Info, Warning, Error };

class Log {
 public:
  Log() = default;
  ~Log();
  Log(const Log&) = delete;
  Log& operator=(const Log&) = delete;

  // Opens (appending) the log file; returns false and keeps logging to stderr when it cannot.
  // Not through a symbolic link; a file past kMaxFileBytes is kept as "<path>.1" and begun again.
  bool OpenFile(const std::string& path);
  static constexpr std::uintmax_t kMaxFileBytes = 4u << 20;
  void SetStderrLevel(LogLevel level) { stderrLevel_ = level; }

  void Write(LogLevel level, std::string_view message);
  void Debug(std::string_view m) { Write(LogLevel::Debug, m); }
  void Info(std::string_view m) { Write(LogLevel::Info, m); }
  void Warning(std::string_view m) { Write(LogLevel::Warning, m); }
  void Error(std::string_view m) { Write(LogLevel::Error, m); }

  // The last lines written (any level), newest last; tests assert on these.
  const std::deque<std::string>& Recent() const { return recent_; }
  bool Contains(std::string_view text) const;
  void ClearRecent() { recent_.clear(); }

 private:
  std::FILE* file_ = nullptr;
  LogLevel stderrLevel_ = LogLevel::Warning;
  std::deque<std::string> recent_;
};

const char* ToString(LogLevel level);

}  // namespace Engine
