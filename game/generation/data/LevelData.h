#pragma once
// One level: its blocks, first to last, and the stand block laid again and again after the last.
// A data asset under "GenerationData/Levels". `distance` is the sum of the blocks' lengths; it is
// computed, never written in the file.
#include <vector>

#include "engine/core/Reflection.h"
#include "game/generation/data/BlockData.h"

namespace Kestro::Application::Generation {

class LevelData : public Engine::Reflected {
  KESTRO_REFLECTED(LevelData)

 public:
  float GetDistance() const { return distance; }
  const std::vector<BlockData*>& GetData() const { return data; }
  void SetData(std::vector<BlockData*> blocks);
  void CalculateDistance();
  BlockData* GetTribune() const { return tribune; }
  void SetTribune(BlockData* block) { tribune = block; }

  // Read from the file; call CalculateDistance after changing `data` directly.
  std::vector<BlockData*> data;
  BlockData* tribune = nullptr;

 private:
  float distance = 0.0f;
};

}  // namespace Kestro::Application::Generation
