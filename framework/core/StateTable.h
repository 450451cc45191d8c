#pragma once
// The state classes a machine class declares, in declaration order, with a link to the table of
// its base machine class. A machine collects its own table first, then its base's, and so on; a
// name already collected (from a subclass) shadows the same name further up.
//
//   const StateTable& GameStateMachine::States() {
//     static const StateTable table = StateTable(&BaseGlobalStateMachine::States())
//         .Add<Menu>("Menu").Add<Game>("Game");
//     return table;
//   }
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "framework/core/State.h"

namespace Kestro {

class StateTable {
 public:
  struct Entry {
    std::string name;
    std::type_index type;
    bool isGeneric = false;
    std::unique_ptr<State> (*create)() = nullptr;  // nullptr for abstract classes
  };

  explicit StateTable(const StateTable* base = nullptr) : base_(base) {}

  template <class S>
  StateTable& Add(std::string shortName) {
    static_assert(std::is_base_of_v<State, S>, "a state class derives from State");
    Entry entry{std::move(shortName), std::type_index(typeid(S)), false, nullptr};
    if constexpr (!std::is_abstract_v<S>) entry.create = [] { return std::unique_ptr<State>(new S()); };
    entries_.push_back(std::move(entry));
    return *this;
  }
  // A class template instance: machines refuse to create it.
  template <class S>
  StateTable& AddGeneric(std::string shortName) {
    Add<S>(std::move(shortName));
    entries_.back().isGeneric = true;
    return *this;
  }

  const std::vector<Entry>& entries() const { return entries_; }
  const StateTable* base() const { return base_; }

 private:
  const StateTable* base_;
  std::vector<Entry> entries_;
};

}  // namespace Kestro
