/*
 * Turns trace text into lines by searching for fixed key texts, not by parsing JSON, and can
 * reduce the result to its event names.
 */
#pragma once
// Reads the in-memory event trace back as (frame, event, args) lines for assertions.
#include <string>
#include <vector>

namespace Kestro::Testing {

struct TraceLine {
  int frame = 0;
  std::string event;
  std::string args;  // the JSON array text, e.g. [false]
};

inline std::vector<TraceLine> ParseTrace(const std::string& memory) {
  std::vector<TraceLine> lines;
  std::size_t start = 0;
  while (start < memory.size()) {
    std::size_t end = memory.find('\n', start);
    // The last line may lack a newline; it then runs to the end of the text.
    if (end == std::string::npos) end = memory.size();
    const std::string line = memory.substr(start, end - start);
    start = end + 1;
    TraceLine t;
    const auto f = line.find("\"frame\":");
    const auto e = line.find("\"event\":\"");
    const auto a = line.find("\"args\":");
    // Skips lines without the three keys, such as blank ones.
    if (f == std::string::npos || e == std::string::npos || a == std::string::npos) continue;
    // The offsets 8, 9 and 7 are the lengths of the key texts searched for above.
    t.frame = std::stoi(line.substr(f + 8));
    t.event = line.substr(e + 9, line.find('"', e + 9) - (e + 9));
    // Runs to the last brace, so args must be the final member: "args":[false]} gives [false].
    t.args = line.substr(a + 7, line.rfind('}') - (a + 7));
    lines.push_back(t);
  }
  return lines;
}

inline std::vector<std::string> EventNames(const std::vector<TraceLine>& lines) {
  std::vector<std::string> names;
  for (const auto& l : lines) names.push_back(l.event);
  return names;
}

}  // namespace Kestro::Testing
