#pragma once
// The payload of the item events: which item of which group. Copied, never shared.
#include <cstdint>
#include <string>

namespace Kestro {

struct ItemData {
  std::string groupName;
  std::string itemName;
  std::int32_t itemIndex = 0;

  friend bool operator==(const ItemData&, const ItemData&) = default;
};

}  // namespace Kestro
