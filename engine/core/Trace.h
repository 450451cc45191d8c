#pragma once
// The event trace: every raised application event becomes one JSON line
//   {"frame":12,"event":"PostReset","args":[]}
// written when a trace is switched on (kestro --trace FILE). Events named in the skip list are
// left out. A headless run with a seed writes the same trace byte for byte.
#include <cstdio>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>

#include "engine/core/Value.h"

namespace Engine {

class Trace {
 public:
  Trace() = default;
  ~Trace();
  Trace(const Trace&) = delete;
  Trace& operator=(const Trace&) = delete;

  // Opens FILE for writing (truncating); returns false when it cannot.
  bool Open(const std::string& path);
  // Keeps lines in memory instead (tests).
  void OpenInMemory() { inMemory_ = true; }
  void Close();
  bool enabled() const { return file_ != nullptr || inMemory_; }

  void Skip(std::string eventName) { skipped_.insert(std::move(eventName)); }
  bool IsSkipped(std::string_view eventName) const;

  void Record(int frame, std::string_view eventName, std::span<const Value> args);
  const std::string& memory() const { return memory_; }

 private:
  std::FILE* file_ = nullptr;
  bool inMemory_ = false;
  std::string memory_;
  std::unordered_set<std::string> skipped_;
};

}  // namespace Engine
