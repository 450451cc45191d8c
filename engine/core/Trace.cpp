/*
 * Turns raised events into one JSON line each and sends it to an open file, a memory buffer or
 * both; with neither sink on, or for a skipped name, recording returns before any formatting.
 */
#include "engine/core/Trace.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

namespace Engine {

Trace::~Trace() { Close(); }

bool Trace::Open(const std::string& path) {
  // Closing first releases an earlier file and also ends in-memory recording.
  Close();
  file_ = std::fopen(path.c_str(), "w");
  return file_ != nullptr;
}

void Trace::Close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  inMemory_ = false;
}

bool Trace::IsSkipped(std::string_view eventName) const {
  return !skipped_.empty() && skipped_.count(std::string(eventName)) > 0;
}

void Trace::Record(int frame, std::string_view eventName, std::span<const Value> args) {
  if (!enabled() || IsSkipped(eventName)) return;
  // Doubled braces are fmt escapes for literal ones.
  std::string line = fmt::format("{{\"frame\":{},\"event\":{},\"args\":[", frame,
                                 nlohmann::json(std::string(eventName)).dump());
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (i) line += ',';
    line += ValueToJson(args[i]);
  }
  line += "]}\n";
  if (file_) std::fputs(line.c_str(), file_);
  if (inMemory_) memory_ += line;
}

}  // namespace Engine
