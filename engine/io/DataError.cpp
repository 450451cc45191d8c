#include "engine/io/DataError.h"

#include <fmt/format.h>

namespace Engine::IO {

namespace {
std::string Compose(const std::string& file, int line, const std::string& key, const std::string& reason) {
  std::string where = line > 0 ? fmt::format("{}:{}", file, line) : file;
  if (key.empty()) return fmt::format("{}: {}", where, reason);
  return fmt::format("{}: key \"{}\": {}", where, key, reason);
}
}  // namespace

DataError::DataError(std::string file, int line, std::string key, std::string reason)
    : std::runtime_error(Compose(file, line, key, reason)),
      file_(std::move(file)),
      line_(line),
      key_(std::move(key)),
      reason_(std::move(reason)) {}

}  // namespace Engine::IO
