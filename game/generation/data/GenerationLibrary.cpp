/*
 * Reads the block files into named blocks and lets other data refer to them by name. Current
 * builds the library on first use and stores it in a slot of the runtime. Load reads and checks
 * each file in turn, then adds the resolver that turns a block's name into its pointer through
 * FindBlock.
 */
#include "game/generation/data/GenerationLibrary.h"

#include <fmt/format.h>

#include "engine/io/DataAsset.h"
#include "engine/io/DataError.h"
#include "engine/io/DataReader.h"
#include "engine/io/Resources.h"
#include "framework/core/Runtime.h"
#include "framework/resources/scenes/ResourcesContext.h"
#include "game/generation/data/BlockCheck.h"

namespace Kestro::Application::Generation {

namespace {
// Holding the library by pointer keeps its address fixed, which the resolver set in Load needs
// because it captures `this`.
struct LibraryState {
  std::unique_ptr<GenerationLibrary> library;
};

// "A/B/x" gives "x", and a path without a slash comes back whole. An extension would be kept.
std::string FileName(std::string_view path) {
  const auto slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}
}  // namespace

GenerationLibrary& GenerationLibrary::Current() {
  LibraryState& s = Runtime::Current().Slot<LibraryState>();
  if (!s.library) {
    // The slot is filled only after Load returns. If Load throws, the slot stays empty and the
    // next call loads afresh instead of handing out a half-filled library.
    auto library = std::make_unique<GenerationLibrary>();
    library->Load();
    s.library = std::move(library);
  }
  return *s.library;
}

void GenerationLibrary::Load() {
  // This destroys the blocks of an earlier load, so pointers taken from FindBlock before a second
  // Load must not be used after it.
  blocks.clear();
  context = Kestro::Managers::ResourcesContext::ReadContext();
  const Engine::IO::Resources& resources = Kestro::Managers::ResourcesContext::Resources();
  // Blocks name materials only; levels and locations name blocks.
  for (const Engine::IO::ResourceEntry& entry : resources.List(blocksFolder, true)) {
    const std::string ext = entry.file.extension().string();
    // The comparison is case-sensitive; a file ending in ".YAML" is skipped without an error.
    if (ext != ".yaml" && ext != ".yml" && ext != ".json") continue;
    const Engine::IO::DataDocument doc = resources.LoadDataFile(entry.file);
    auto asset = Engine::IO::ReadDataAsset(doc, context, &Engine::TypeOf<BlockData>());
    NamedBlock named;
    named.name = FileName(entry.path);
    named.path = entry.path;
    named.file = doc.file;
    // Names drop the folder, so "A/x" and "B/x" clash. FindBlock returns the first match, and the
    // second block could never be reached by name.
    for (const NamedBlock& other : blocks)
      if (other.name == named.name)
        throw Engine::IO::DataError(doc.file, 0, "",
                                    fmt::format("a second block named \"{}\" (the first is {})", named.name, other.file));
    // The downcast relies on BlockData being the type asked for in ReadDataAsset. Ownership passes
    // from `asset` to `named`, so a throw from the check below still frees the block.
    named.block.reset(static_cast<BlockData*>(asset.release()));
    CheckBlockClasses(*named.block, doc);
    blocks.push_back(std::move(named));
  }
  context.SetAssetResolver(Engine::TypeOf<BlockData>(), [this](std::string_view name) -> void* {
    BlockData* block = FindBlock(name);
    // The void pointer drops the type, so the block is first converted to Reflected, the base that
    // a reader of any asset type can cast back from. An unknown name gives null.
    return block ? static_cast<Engine::Reflected*>(block) : nullptr;
  });
}

BlockData* GenerationLibrary::FindBlock(std::string_view name) const {
  for (const NamedBlock& b : blocks)
    if (b.name == name) return b.block.get();
  return nullptr;
}

// Compares addresses, not contents, so a copy of a library block is not found and gives null.
const GenerationLibrary::NamedBlock* GenerationLibrary::Describe(const BlockData* block) const {
  for (const NamedBlock& b : blocks)
    if (b.block.get() == block) return &b;
  return nullptr;
}

}  // namespace Kestro::Application::Generation
