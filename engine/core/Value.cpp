/*
 * Turns a loosely typed value into JSON text by dispatching on the alternative the variant holds.
 */
#include "engine/core/Value.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace Engine {

std::string ValueToJson(const Value& value) {
  struct Visitor {
    nlohmann::json operator()(std::monostate) const { return nullptr; }
    nlohmann::json operator()(bool b) const { return b; }
    nlohmann::json operator()(std::int32_t i) const { return i; }
    nlohmann::json operator()(float f) const {
      // JSON has no literal for NaN or infinity, so both become null.
      if (!std::isfinite(f)) return nullptr;
      return static_cast<double>(f);
    }
    nlohmann::json operator()(const std::string& s) const { return s; }
  };
  // The replace handler substitutes invalid UTF-8, where the default would throw.
  return std::visit(Visitor{}, value).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace Engine
