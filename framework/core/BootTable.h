#pragma once
// The classes the Director initialises at boot, in their fixed order, and the class initialisers
// registered for them. Every entry exists from the start; a class registers its initialiser (and
// its table of state-named methods) for its key from its own .cpp:
//
//   KESTRO_CLASS_INITIALISER("Kestro.Managers.AudioManager", &AudioManager::Initialize,
//                            &AudioManager::StateMethods)
//
// An entry nothing registered for (nested types, classes still to come) has an empty initialiser
// and binds nothing, but still takes its two boot frames.
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "framework/core/Fwd.h"

namespace Kestro {

struct BootEntry {
  const char* key;        // full dotted name, nested types under their declaring class
  const char* shortName;  // what the progress callback reports ("AudioManager", "Reward")
};

// The 73 entries: marked framework facades, framework managers, game managers and their nested types.
std::span<const BootEntry> BootOrder();

class ClassInitialisers {
 public:
  using Initialiser = void (*)();
  using MethodTable = const StateMethodTable& (*)();
  struct Entry {
    Initialiser initialiser = nullptr;
    MethodTable stateMethods = nullptr;
  };

  // Filled by static registration before main; read-only afterwards.
  static ClassInitialisers& Global();

  void Register(std::string key, Initialiser initialiser, MethodTable stateMethods = nullptr);
  const Entry* Find(std::string_view key) const;

 private:
  std::unordered_map<std::string, Entry> entries_;
};

struct ClassInitialiserRegistrar {
  ClassInitialiserRegistrar(const char* key, ClassInitialisers::Initialiser initialiser,
                            ClassInitialisers::MethodTable stateMethods = nullptr) {
    ClassInitialisers::Global().Register(key, initialiser, stateMethods);
  }
};

}  // namespace Kestro

#define KESTRO_DETAIL_INIT_CAT2(a, b) a##b
#define KESTRO_DETAIL_INIT_CAT(a, b) KESTRO_DETAIL_INIT_CAT2(a, b)
#define KESTRO_CLASS_INITIALISER(Key, ...)                                                     \
  namespace {                                                                                  \
  const ::Kestro::ClassInitialiserRegistrar KESTRO_DETAIL_INIT_CAT(kestroClassInit_, __LINE__){ \
      Key, __VA_ARGS__};                                                                       \
  }
