#pragma once
// A generator lays one kind of element of each block its controller lays, and removes the ones the
// race has left behind. The element of entry i of the current block has the class
// GetInterationElementType(i); every element comes from the pool of that class.
#include "engine/core/Reflection.h"

namespace Kestro::Application::Generation {

class Controller;

class BaseGenerator {
 public:
  explicit BaseGenerator(Controller& owner) : controller(&owner) {}
  virtual ~BaseGenerator() = default;
  BaseGenerator(const BaseGenerator&) = delete;
  BaseGenerator& operator=(const BaseGenerator&) = delete;

  // Lays the current block's elements of this generator's kind.
  virtual void Generate() = 0;
  // Returns to their pools the elements that lie more than the cleaning distance behind the last
  // runner (behind z = 0 when there is none).
  virtual void ClearPassedElements() = 0;
  // Returns every live element to its pool.
  virtual void Reset() = 0;
  virtual int GetBlockIterationsCount() = 0;
  virtual const Engine::TypeInfo& GetInterationElementType(int index) = 0;
  // How many elements this generator has laid and not yet removed.
  virtual int GetElementsCount() const = 0;

 protected:
  Controller* controller;
};

}  // namespace Kestro::Application::Generation
