#pragma once
// How states and the method bindings reach a machine without knowing its state kind.
#include <string_view>
#include <typeindex>
#include <typeinfo>

#include "framework/core/Fwd.h"

namespace Kestro {

class IStateMachine {
 public:
  virtual ~IStateMachine() = default;

  virtual void Init(std::type_index stateClass) = 0;
  virtual void ChangeState(std::type_index stateClass) = 0;
  virtual void BackToPreviousState() = 0;
  virtual bool ContainsState(std::string_view stateName) const = 0;
  // The state of that name, or nullptr.
  virtual State* FindState(std::string_view stateName) const = 0;
  // The state registered under the short name of that class, or nullptr.
  virtual State* FindState(std::type_index stateClass) const = 0;

  template <class S>
  void Init() { Init(std::type_index(typeid(S))); }
  template <class S>
  void ChangeState() { ChangeState(std::type_index(typeid(S))); }
  template <class S>
  S* GetState() const { return dynamic_cast<S*>(FindState(std::type_index(typeid(S)))); }
  template <class S>
  S* GetState(std::string_view stateName) const { return dynamic_cast<S*>(FindState(stateName)); }
};

}  // namespace Kestro
