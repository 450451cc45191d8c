#pragma once
// The three generators: static pieces (decorations, no collider), static pieces with their
// colliders and the empty indent blocks (the track), and dynamic elements (obstacles,
// collectables, specials, stands), whose ring entries appear only on the blocks the ring rule allows.
#include "game/generation/elements/DynamicGenerationElement.h"
#include "game/generation/elements/StaticGenerationElement.h"
#include "game/generation/generators/Generator.h"

namespace Kestro::Application::Generation {

class StaticGenerator : public Generator<StaticGenerationElement> {
 public:
  using Generator::Generator;
  int GetBlockIterationsCount() override;
  const Engine::TypeInfo& GetInterationElementType(int index) override;
};

class CollidableStaticGenerator : public StaticGenerator {
 public:
  using StaticGenerator::StaticGenerator;
  void GenerateCurrentElement(int index) override;
  // An empty block at the controller's generation position, spanning the indent.
  void CreateEmptyBlock();
};

class DynamicGenerator : public Generator<DynamicGenerationElement> {
 public:
  static constexpr const char* ringTypeName = "Kestro.Application.Generation.Ring";
  using Generator::Generator;
  int GetBlockIterationsCount() override;
  // The class the entry names; an unknown one throws std::invalid_argument naming it.
  const Engine::TypeInfo& GetInterationElementType(int index) override;
  bool IsCanGenerateCurrentElement(int index) override;
  bool IsCurrentElementRing(int index);
};

}  // namespace Kestro::Application::Generation
