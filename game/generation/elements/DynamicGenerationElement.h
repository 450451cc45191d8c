#pragma once
// A piece that moves or reacts: obstacles, collectables, specials and the stands all derive from
// it. Composing it places it and hands its cyclers the motion that the block data gives them.
#include <vector>

#include "game/generation/elements/GenerationElement.h"

namespace Kestro::Application::Generation {

class Cycler;

class DynamicGenerationElement : public GenerationElement {
  KESTRO_REFLECTED(DynamicGenerationElement)

 public:
  // Placement from entry `index` of the dynamic elements, then its cyclers' data.
  void SetBlockInfo(const BlockData& data, int index) override;
  // Each entry goes to every cycler below the element whose object name (without a trailing
  // "(Clone)") and class match it. An empty list changes nothing. A point count that differs from
  // the cycler's own throws std::invalid_argument.
  virtual void SetCyclersInfo(const std::vector<CyclerData>& cyclersData);
  // Every cycler on the element's object and below it, active or not (found once and kept: the
  // element's tree does not change while it is pooled).
  const std::vector<Cycler*>& GetCyclers();
  // The cyclers that an entry reaches: the number of them (0 means the data names a cycler the
  // element does not have).
  int CountMatchingCyclers(const CyclerData& data);

 private:
  std::vector<Cycler*> cyclers;
  bool cyclersFound = false;
};

}  // namespace Kestro::Application::Generation
