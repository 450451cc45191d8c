#pragma once
// The generator of one element class T: composes each element of the current block from its pool,
// places it from the controller's generation position, and keeps the live ones in `elements`.
// Nothing here allocates once `elements` has grown to the longest stretch the race keeps.
#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "framework/resources/pools/PoolsManager.h"
#include "game/generation/RaceView.h"
#include "game/generation/controllers/Controller.h"
#include "game/generation/generators/BaseGenerator.h"

namespace Kestro::Application::Generation {

// The block's file as messages name it.
std::string DescribeBlock(const BlockData& block);

template <class T>
class Generator : public BaseGenerator {
 public:
  using BaseGenerator::BaseGenerator;

  void Generate() override {
    const int count = GetBlockIterationsCount();
    for (int i = 0; i < count; ++i)
      if (IsCanGenerateCurrentElement(i)) GenerateCurrentElement(i);
  }

  virtual void GenerateCurrentElement(int index) {
    const Engine::TypeInfo& type = GetInterationElementType(index);
    if (!type.IsA(Engine::TypeOf<T>()))
      throw std::invalid_argument(fmt::format("\"{}\" is not a {}", type.fullName, Engine::TypeOf<T>().fullName));
    T& element = static_cast<T&>(Kestro::Managers::PoolsManager::CreateElement(type));
    currentElement = &element;
    const BlockData& block = *controller->GetCurrentBlockData();
    try {
      element.SetBlockInfo(block, index);
    } catch (const std::invalid_argument& e) {
      // Name the block: the element knows only its entry.
      element.Destroy();
      throw std::invalid_argument(fmt::format("{}: entry {}: {}", DescribeBlock(block), index, e.what()));
    }
    Engine::Transform& t = element.transform();
    t.SetLocalPosition(controller->GetCurrentGenerationPosition() + t.localPosition());
    element.FinishComposing();
    elements.push_back(&element);
  }

  virtual bool IsCanGenerateCurrentElement(int) { return true; }

  void ClearPassedElements() override {
    const float limit = RaceView::LastRunnerZ() - controller->GetCleaningDistance();
    // One pass: every element behind the limit goes back to its pool.
    auto kept = std::remove_if(elements.begin(), elements.end(), [limit](T* e) {
      if (e->transform().position().z >= limit) return false;
      e->Destroy();
      return true;
    });
    elements.erase(kept, elements.end());
  }

  void Reset() override {
    for (T* e : elements) e->Destroy();
    elements.clear();
    currentElement = nullptr;
  }

  int GetElementsCount() const override { return static_cast<int>(elements.size()); }
  const std::vector<T*>& GetElements() const { return elements; }
  void AddElement(T& element) { elements.push_back(&element); }

 protected:
  T* currentElement = nullptr;
  std::vector<T*> elements;
};

}  // namespace Kestro::Application::Generation
