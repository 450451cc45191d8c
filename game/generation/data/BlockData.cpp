/*
 * Registers a block's fields under the keys used in its data file, and copies one block's content
 * into another.
 */
#include "game/generation/data/BlockData.h"

namespace Kestro::Application::Generation {

KESTRO_TYPE(BlockSettings, "Kestro.Application.Generation.BlockData.Settings", void)
void BlockSettings::Reflect(Engine::TypeBuilder<BlockSettings>& t) {
  t.field("length", &BlockSettings::length)
      .field("height", &BlockSettings::height)
      .field("ringsAmount", &BlockSettings::ringsAmount);
}

KESTRO_TYPE(BlockData, "Kestro.Application.Generation.BlockData", void)
void BlockData::Reflect(Engine::TypeBuilder<BlockData>& t) {
  t.field("settings", &BlockData::settings)
      .field("staticGenerationElementsData", &BlockData::staticGenerationElementsData)
      .field("dynamicGenerationElementData", &BlockData::dynamicGenerationElementData);
}

// Replaces both lists and does not append to them. The records are copied by value, so later edits
// to one block leave the other alone, but a static element's material is a pointer and both blocks
// then refer to the same one.
void BlockData::CopyInfoFrom(const BlockData& reference) {
  settings = reference.settings;
  staticGenerationElementsData = reference.staticGenerationElementsData;
  dynamicGenerationElementData = reference.dynamicGenerationElementData;
}

}  // namespace Kestro::Application::Generation
