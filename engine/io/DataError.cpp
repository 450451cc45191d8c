/*
 * Builds the message of a data error from its parts and keeps those parts for callers.
 */
#include "engine/io/DataError.h"

#include <fmt/format.h>

#include "engine/io/DataLimits.h"

namespace Engine::IO {

namespace {
std::string Compose(const std::string& file, int line, const std::string& key, const std::string& reason) {
  std::string where = line > 0 ? fmt::format("{}:{}", file, line) : file;
  if (key.empty()) return fmt::format("{}: {}", where, reason);
  // Keys can come from outside text: quoted, escaped and cut short.
  return fmt::format("{}: key {}: {}", where, QuoteText(key, 120), reason);
}
}  // namespace

// The base class is initialised first, so Compose reads the strings before the members move them
// away.
DataError::DataError(std::string file, int line, std::string key, std::string reason)
    : std::runtime_error(Compose(file, line, key, reason)),
      file_(std::move(file)),
      line_(line),
      key_(std::move(key)),
      reason_(std::move(reason)) {}

DataError::DataError(std::string message, std::string file, int line, std::string key, std::string reason)
    : std::runtime_error(std::move(message)),
      file_(std::move(file)),
      line_(line),
      key_(std::move(key)),
      reason_(std::move(reason)) {}

// Takes the finished text of the first failure and appends who needed it. The cause also becomes
// the reason, so reason() returns it without the suffix.
DataError DataError::Caused(const std::string& cause, std::string file, int line, std::string key) {
  std::string asker = line > 0 ? fmt::format("{}:{}", file, line) : file;
  if (!key.empty()) asker += fmt::format(": key {}", QuoteText(key, 120));
  return DataError(fmt::format("{} (needed by {})", cause, asker), std::move(file), line, std::move(key), cause);
}

}  // namespace Engine::IO
