#pragma once
// The authored track content of the run: every block under "GenerationData/Blocks" (levels and
// locations name blocks by their file name), and the reader context that resolves those names
// besides materials and meshes. Loaded once, on first use, and kept on the runtime.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/ReadContext.h"
#include "game/generation/data/BlockData.h"

namespace Kestro::Application::Generation {

class GenerationLibrary {
 public:
  static constexpr const char* blocksFolder = "GenerationData/Blocks";
  static constexpr const char* levelsFolder = "GenerationData/Levels";

  struct NamedBlock {
    std::string name;  // the file name without folder and extension
    std::string path;  // the resource path
    std::string file;  // as messages name it ("assets/GenerationData/Blocks/x.yaml")
    std::unique_ptr<BlockData> block;
  };

  // The run's library (loading it on the first call). Bad data throws Engine::IO::DataError naming
  // the file, the line and the key.
  static GenerationLibrary& Current();

  BlockData* FindBlock(std::string_view name) const;
  // The block's name, or "" for a block that is not in the library.
  const NamedBlock* Describe(const BlockData* block) const;
  const std::vector<NamedBlock>& Blocks() const { return blocks; }
  // The framework's context plus a resolver of blocks by name.
  const Engine::IO::ReadContext& Context() const { return context; }

  void Load();

 private:
  std::vector<NamedBlock> blocks;
  Engine::IO::ReadContext context;
};

}  // namespace Kestro::Application::Generation
