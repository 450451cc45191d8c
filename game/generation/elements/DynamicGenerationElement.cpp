/*
 * Applies one dynamic entry of a block to an element: first the placement, then the cycler
 * settings. Entries reach cyclers by class and object name through a list that GetCyclers looks up
 * once and keeps.
 */
#include "game/generation/elements/DynamicGenerationElement.h"

#include "engine/core/Object.h"
#include "game/generation/cyclers/Cycler.h"

namespace Kestro::Application::Generation {

KESTRO_TYPE(DynamicGenerationElement, "Kestro.Application.Generation.DynamicGenerationElement", GenerationElement)
void DynamicGenerationElement::Reflect(Engine::TypeBuilder<DynamicGenerationElement>&) {}

void DynamicGenerationElement::SetBlockInfo(const BlockData& data, int index) {
  // An index outside the list, negative ones included, throws std::out_of_range before anything on
  // the element changes.
  const DynamicGenerationElementData& entry = data.dynamicGenerationElementData.at(static_cast<std::size_t>(index));
  SetTransformInfo(entry.transformInfo);
  SetCyclersInfo(entry.cyclersData);
}

const std::vector<Cycler*>& DynamicGenerationElement::GetCyclers() {
  // A separate flag is used because an empty list is a valid result; testing for emptiness would
  // search again on every call.
  if (!cyclersFound) {
    cyclers = object().GetComponentsInChildren<Cycler>(true);
    cyclersFound = true;
  }
  return cyclers;
}

namespace {
// The class must be the exact one named, so a cycler derived from it does not match.
bool Matches(const Cycler& cycler, const CyclerData& data) {
  return cycler.GetType().fullName == data.cyclerTypeString && Cycler::ObjectName(cycler.object().name()) == data.name;
}
}  // namespace

void DynamicGenerationElement::SetCyclersInfo(const std::vector<CyclerData>& cyclersData) {
  if (cyclersData.empty()) return;
  // If two entries match the same cycler, both are applied in list order.
  for (const CyclerData& data : cyclersData)
    for (Cycler* cycler : GetCyclers())
      if (Matches(*cycler, data)) cycler->SetCyclerSettings(data);
}

int DynamicGenerationElement::CountMatchingCyclers(const CyclerData& data) {
  int count = 0;
  for (Cycler* cycler : GetCyclers())
    if (Matches(*cycler, data)) ++count;
  return count;
}

}  // namespace Kestro::Application::Generation
