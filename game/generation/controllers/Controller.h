#pragma once
// A controller lays blocks one after another along the track (z), as long as the next block's
// origin is within its generation distance ahead of the leading runner, and lets its generators
// remove what lies its cleaning distance behind the last runner.
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "game/generation/data/BlockData.h"
#include "game/generation/generators/BaseGenerator.h"

namespace Kestro::Application::Generation {

class Controller {
 public:
  Controller() = default;
  virtual ~Controller() = default;
  Controller(const Controller&) = delete;
  Controller& operator=(const Controller&) = delete;

  // Lays whole blocks while IsCanGenerate(): every generator lays its part, then the position
  // moves by the block's height and length and the index on by one.
  virtual void Generate();
  // The blocks this controller lays from (the level's, the location's decorations); none: nothing.
  virtual const std::vector<BlockData*>* GetBlocksData() = 0;
  virtual float GetGenerationDistance() = 0;
  virtual float GetCleaningDistance() = 0;
  virtual bool IsCanGenerate();
  // Back to the origin and block 0; every generator returns its elements.
  virtual void Reset();
  virtual int GetCurrentIndex() const { return currentBlockIndex; }
  // Every generator removes its passed elements.
  virtual void Clear();
  virtual const BlockData* GetCurrentBlockData() = 0;
  virtual glm::vec3 GetCurrentGenerationPosition() { return currentGenerationPosition; }
  const glm::vec3& GetGenerationOrigin() const { return currentGenerationPosition; }
  virtual void AddGenerator(std::unique_ptr<BaseGenerator> generator);
  virtual void RemoveGenerator(const BaseGenerator& generator);
  virtual void AddGenerators(std::vector<std::unique_ptr<BaseGenerator>> list);
  virtual void RemoveGenerators(const std::vector<const BaseGenerator*>& list);
  virtual void GenerationStepEnded() {}

  const std::vector<std::unique_ptr<BaseGenerator>>& GetGenerators() const { return generators; }
  // Live elements of every generator.
  int GetElementsCount() const;

 protected:
  glm::vec3 currentGenerationPosition{0.0f};
  std::vector<std::unique_ptr<BaseGenerator>> generators;
  int currentBlockIndex = 0;
};

}  // namespace Kestro::Application::Generation
