/*
 * Tells the generator template how many entries the current block has and which class each
 * becomes. Static entries share one class, while dynamic entries name theirs for a registry
 * lookup. The count methods answer zero without a current block, so Generate lays nothing; the
 * per-entry methods read the block unchecked and rely on that.
 */
#include "game/generation/generators/Generators.h"

#include "game/generation/collectables/RingManager.h"
#include "game/generation/data/GenerationLibrary.h"
#include "game/generation/elements/EmptyBlock.h"

namespace Kestro::Application::Generation {

std::string DescribeBlock(const BlockData& block) {
  const GenerationLibrary::NamedBlock* named = GenerationLibrary::Current().Describe(&block);
  // A block the library cannot describe still gets a name for the message.
  return named ? named->file : std::string("a block");
}

int StaticGenerator::GetBlockIterationsCount() {
  const BlockData* block = controller->GetCurrentBlockData();
  return block ? static_cast<int>(block->staticGenerationElementsData.size()) : 0;
}

const Engine::TypeInfo& StaticGenerator::GetInterationElementType(int) { return Engine::TypeOf<StaticGenerationElement>(); }

void CollidableStaticGenerator::GenerateCurrentElement(int index) {
  StaticGenerator::GenerateCurrentElement(index);
  // The base call leaves the piece it has just laid in currentElement, already at its place in the
  // world.
  currentElement->SetColliderInfo(*controller->GetCurrentBlockData(), index);
}

void CollidableStaticGenerator::CreateEmptyBlock() {
  // No block entry describes this piece: its OnCreate sets rotation and scale, which leaves only
  // the position to set here.
  EmptyBlock& block = Kestro::Managers::PoolsManager::CreateElement<EmptyBlock>();
  block.transform().SetLocalPosition(controller->GetCurrentGenerationPosition());
  // Sharing the list with the block's pieces lets ClearPassedElements and Reset remove it too.
  elements.push_back(&block);
}

int DynamicGenerator::GetBlockIterationsCount() {
  const BlockData* block = controller->GetCurrentBlockData();
  return block ? static_cast<int>(block->dynamicGenerationElementData.size()) : 0;
}

const Engine::TypeInfo& DynamicGenerator::GetInterationElementType(int index) {
  const std::string& name =
      controller->GetCurrentBlockData()->dynamicGenerationElementData.at(static_cast<std::size_t>(index)).obstacleTypeString;
  const Engine::TypeInfo* type = Engine::TypeRegistry::Global().Find(name);
  // Thrown before an element is taken from a pool, so there is nothing to give back.
  if (!type) throw std::invalid_argument(fmt::format("no track element class named \"{}\"", name));
  return *type;
}

bool DynamicGenerator::IsCurrentElementRing(int index) {
  return controller->GetCurrentBlockData()->dynamicGenerationElementData.at(static_cast<std::size_t>(index)).obstacleTypeString ==
         ringTypeName;
}

bool DynamicGenerator::IsCanGenerateCurrentElement(int index) {
  // The ring rule is asked only for ring entries; the others pass at once.
  return !IsCurrentElementRing(index) || Managers::RingManager::IsRingSpawnAllowed(controller->GetCurrentIndex());
}

}  // namespace Kestro::Application::Generation
