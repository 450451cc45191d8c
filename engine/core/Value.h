#pragma once
// A small loosely typed value: arguments of methods bound by name and payloads written to traces.
#include <cstdint>
#include <string>
#include <variant>

namespace Engine {

using Value = std::variant<std::monostate, bool, std::int32_t, float, std::string>;

// Renders a value the way the trace writes it (JSON literal).
std::string ValueToJson(const Value& value);

}  // namespace Engine
