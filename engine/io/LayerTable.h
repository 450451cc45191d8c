#pragma once
// The 32 layer names, read from `assets/Settings/layers.yaml` (index: name) and applied to a World.
#include <array>
#include <string>
#include <string_view>

#include "engine/core/Fwd.h"
#include "engine/io/Fwd.h"

namespace Engine::IO {

class LayerTable {
 public:
  static constexpr int kCount = 32;

  // Throws DataError on an index outside 0..31, a name given twice or a value that is no name.
  static LayerTable Read(const DataDocument& doc);
  static LayerTable Load(const Resources& resources, std::string_view path = "Settings/layers");
  static LayerTable FromWorld(const World& world);

  const std::string& Name(int layer) const;   // "" for an unnamed layer
  int Find(std::string_view name) const;      // -1 when unknown
  void Set(int layer, std::string name);
  void ApplyTo(World& world) const;

 private:
  std::array<std::string, kCount> names_;
};

}  // namespace Engine::IO
