#pragma once
// Node classes for the scene, pool and scene-building tests: they count their hooks and bind one
// method to the global machine's "Menu" state.
#include <functional>
#include <string>
#include <vector>

#include "framework/core/StateMethodTable.h"
#include "framework/scene/Node.h"

namespace Kestro::Testing {

class CountingNode : public Entities::Node {
  KESTRO_REFLECTED(CountingNode)

 public:
  int creates = 0;
  int disposes = 0;
  int pauses = 0;
  int menuEnters = 0;
  int value = 0;  // set by templates

  void OnCreate() override { ++creates; }
  std::function<void()> OnDisposeProbe;  // outlives the node's own counters when it is destroyed
  void OnDispose() override {
    ++disposes;
    if (OnDisposeProbe) OnDisposeProbe();
  }
  void Pause() override {
    if (!IsPaused()) ++pauses;
    Node::Pause();
  }
  void GlobalStateMenuEnter() { ++menuEnters; }
  static const StateMethodTable& StateMethods();
  const StateMethodTable* GetStateMethods() const override { return &StateMethods(); }
};

// Poolable; its pool starts empty.
class PooledNode : public CountingNode {
  KESTRO_REFLECTED(PooledNode)
};

// Poolable, with two sleeping copies made when its pool is.
class PrefilledNode : public PooledNode {
  KESTRO_REFLECTED(PrefilledNode)

 public:
  int GetPoolStartElementsCount() const override { return 2; }
};

// Stands in for the presentations of the user interface (the scenes manager is pointed at it).
class TestPresentation : public Entities::Node {
  KESTRO_REFLECTED(TestPresentation)

 public:
  int orderInParent = 0;
};

}  // namespace Kestro::Testing
