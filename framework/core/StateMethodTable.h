#pragma once
// The methods of one class that are bound to state machines by their names, for example
// GlobalStateMenuEnter (called whenever the global machine enters "Menu"). Each class lists its
// marked methods in a table; a table may chain to its base class's table, whose instance methods
// the class inherits.
//
//   const StateMethodTable& Screen::StateMethods() {
//     static const StateMethodTable table = StateMethodTable("Screen", &Node::StateMethods())
//         .SubscribeToUIState("UIStateMenuEnter", &Screen::UIStateMenuEnter);
//     return table;
//   }
//
// Instances are handed to the bindings as void*: a class and its table's base classes must share
// one address (single inheritance), which every component class does.
#include <functional>
#include <string>
#include <vector>

#include "framework/core/Subscriber.h"

namespace Kestro {

enum class StateMark { GlobalState, UIState };

class StateMethodTable {
 public:
  struct Method {
    std::string name;
    StateMark mark;
    bool isStatic;
    std::function<Subscriber<>(void*)> bind;  // the handler for an instance (ignored when static)
  };

  explicit StateMethodTable(std::string className, const StateMethodTable* base = nullptr)
      : className_(std::move(className)), base_(base) {}

  template <class C>
  StateMethodTable& SubscribeToGlobalState(std::string name, void (C::*fn)()) {
    return AddInstance<C>(std::move(name), StateMark::GlobalState, fn);
  }
  StateMethodTable& SubscribeToGlobalState(std::string name, void (*fn)()) {
    return AddStatic(std::move(name), StateMark::GlobalState, fn);
  }
  template <class C>
  StateMethodTable& SubscribeToUIState(std::string name, void (C::*fn)()) {
    return AddInstance<C>(std::move(name), StateMark::UIState, fn);
  }
  StateMethodTable& SubscribeToUIState(std::string name, void (*fn)()) {
    return AddStatic(std::move(name), StateMark::UIState, fn);
  }

  const std::string& className() const { return className_; }
  const StateMethodTable* base() const { return base_; }
  const std::vector<Method>& ownMethods() const { return methods_; }

 private:
  template <class C>
  StateMethodTable& AddInstance(std::string name, StateMark mark, void (C::*fn)()) {
    methods_.push_back(Method{std::move(name), mark, false,
                              [fn](void* instance) { return Subscriber<>(static_cast<C*>(instance), fn); }});
    return *this;
  }
  StateMethodTable& AddStatic(std::string name, StateMark mark, void (*fn)()) {
    methods_.push_back(Method{std::move(name), mark, true, [fn](void*) { return Subscriber<>(fn); }});
    return *this;
  }

  std::string className_;
  const StateMethodTable* base_;
  std::vector<Method> methods_;
};

}  // namespace Kestro
