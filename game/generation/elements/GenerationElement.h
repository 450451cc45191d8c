#pragma once
// Every piece laid on the track is a generation element: a pooled scene entity that is composed
// from one entry of a block's data when it is laid, and goes back to its pool when it falls behind
// the race or at a reset. Its pool starts with GetPoolStartElementsCount() sleeping copies.
#include "game/core/entities/Entity.h"
#include "game/generation/data/BlockData.h"

namespace Kestro::Application::Generation {

class GenerationElement : public Entities::Element {
  KESTRO_REFLECTED(GenerationElement)

 public:
  // Composes the element from entry `index` of the block's data (its own kind's list).
  virtual void SetBlockInfo(const BlockData& data, int index) = 0;
  // Local position, rotation and scale from the record, and the layer of the element's object.
  virtual void SetTransformInfo(const TransformInfo& info);
  // Called once the element stands where it belongs in the world.
  virtual void FinishComposing() {}
  int GetPoolStartElementsCount() const override { return 10; }
};

}  // namespace Kestro::Application::Generation
