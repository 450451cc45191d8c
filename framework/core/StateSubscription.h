#pragma once
// Binds the marked methods of a class to the states they are named after:
//   <prefix><State name in capitalised words><Enter|Exit|Update>
// with prefix "GlobalState" (the global machine) or "UIState" (the user-interface machine).
// Resolution runs once per class and mark kind; the result is cached on the runtime.
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/core/Action.h"
#include "framework/core/StateMachine.h"
#include "framework/core/StateMethodTable.h"

namespace Kestro {

class SubscribeToStateAttribute {
 public:
  // One resolved binding: the method, which handler list of the state, the state.
  struct Binding {
    const StateMethodTable::Method* methodInfo = nullptr;
    Action State::*eventInfo = nullptr;
    State* state = nullptr;
  };

  // The words of a method name with the prefix dropped: {"Menu", "Enter"} for GlobalStateMenuEnter.
  static std::vector<std::string> SplitName(std::string_view methodName, std::string_view prefix);

  static void Subscribe(StateMark mark, StateMachineCore& machine, const StateMethodTable* type, void* instance,
                        std::string_view prefix);
  static void Unsubscribe(StateMark mark, StateMachineCore& machine, const StateMethodTable* type, void* instance,
                          std::string_view prefix);
  static const std::vector<Binding>& GetTypesInfo(StateMark mark, StateMachineCore& machine,
                                                  const StateMethodTable& type, std::string_view prefix);
  // Every method of the class: its own, then the instance methods of its base classes.
  static std::vector<const StateMethodTable::Method*> GetMethods(const StateMethodTable& type);
  static Binding CreateTypeInfo(StateMachineCore& machine, const StateMethodTable::Method& methodInfo,
                                std::string_view prefix);
  static bool IsHasInfoCache(const StateMethodTable& type);
  static bool IsHasInfoCache(StateMark mark, const StateMethodTable& type);
};

class SubscribeToGlobalStateAttribute : public SubscribeToStateAttribute {
 public:
  static constexpr std::string_view prefix = "GlobalState";
  static constexpr StateMark mark = StateMark::GlobalState;
  // A null table is a class without marked methods. A null instance binds static methods only.
  static void Subscribe(const StateMethodTable* type, void* instance);
  static void Unsubscribe(const StateMethodTable* type, void* instance);
  static StateMachineCore& Machine();
};

class SubscribeToUIStateAttribute : public SubscribeToStateAttribute {
 public:
  static constexpr std::string_view prefix = "UIState";
  static constexpr StateMark mark = StateMark::UIState;
  static void Subscribe(const StateMethodTable* type, void* instance);
  static void Unsubscribe(const StateMethodTable* type, void* instance);
  static StateMachineCore& Machine();
};

// The per-runtime cache: class → mark kind → bindings. Filled on first use, never cleared.
class StateBindingCache {
 public:
  using Key = std::pair<const StateMethodTable*, StateMark>;
  std::map<Key, std::vector<SubscribeToStateAttribute::Binding>> typesInfo;
};

}  // namespace Kestro
