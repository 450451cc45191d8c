#pragma once
// The checks of a block that the reader cannot make: its length is above 0, every dynamic entry
// names a registered class of track element that can be made, and every cycler entry a registered
// kind of cycler. A fault
// throws Engine::IO::DataError with the block's file, the entry's line and its key.
#include <string>

#include "engine/io/DataNode.h"
#include "game/generation/data/BlockData.h"

namespace Kestro::Application::Generation {

void CheckBlockClasses(const BlockData& block, const Engine::IO::DataDocument& doc);

// With the pools made: every dynamic entry's class has a template, and every cycler entry reaches
// a cycler of that name and class on the element, with as many points as the element's own.
// `file` names the block in the error.
void CheckBlockElements(const BlockData& block, const std::string& file);

}  // namespace Kestro::Application::Generation
