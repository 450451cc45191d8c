/*
 * Turns a method's name into a handler on a state: the name is split into words, the last word
 * picks the handler list and the others, joined, name the state. Subscribe and Unsubscribe both go
 * through GetTypesInfo, which resolves a class's methods once and then serves the cached bindings;
 * they differ in adding or removing the handler built for the given instance. The global and UI
 * variants supply machine, mark and prefix. The states must be registered before a class is first
 * resolved, and a current runtime must exist to hold the cache.
 */
#include "framework/core/StateSubscription.h"

#include "framework/core/BaseGlobalStateMachine.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Runtime.h"

namespace Kestro {

namespace {

// Digits and underscores count as not lower-case, so InsertBlanks can split before them too.
bool IsLower(char c) { return c >= 'a' && c <= 'z'; }

const char* const kConvention = "GlobalStateNameEnter or UIStateMenuExit";

// Blanks between words: "UIStateMenuExit" → "UI State Menu Exit". First before an upper-case
// letter that starts a lower-case word after a non-lower-case one, then after every lower-case
// letter followed by a non-lower-case one; each match is consumed whole, as a regular-expression
// replace does.
std::string InsertBlanks(std::string_view name) {
  std::string first;
  for (std::size_t i = 0; i < name.size();) {
    // In "UIState" this consumes "ISt" as "I St", giving "UI State"; plain capitalised words are
    // left to the second pass.
    if (i + 2 < name.size() && !IsLower(name[i]) && !IsLower(name[i + 1]) && IsLower(name[i + 2])) {
      first += name[i];
      first += ' ';
      first += name[i + 1];
      first += name[i + 2];
      i += 3;
    } else {
      first += name[i++];
    }
  }
  std::string second;
  for (std::size_t i = 0; i < first.size();) {
    if (i + 1 < first.size() && IsLower(first[i]) && !IsLower(first[i + 1])) {
      second += first[i];
      second += ' ';
      second += first[i + 1];
      i += 2;
    } else {
      second += first[i++];
    }
  }
  return second;
}

StateBindingCache& Cache() { return Runtime::Current().bindings(); }

}  // namespace

std::vector<std::string> SubscribeToStateAttribute::SplitName(std::string_view methodName, std::string_view prefix) {
  const std::string spaced = InsertBlanks(methodName);
  // Both prefixes are two words, so spacing adds one blank inside and one after: for
  // "GlobalState", 11 + 2 = 13 skips "Global State ".
  const std::size_t drop = prefix.size() + 2;
  const std::string_view rest = spaced.size() > drop ? std::string_view(spaced).substr(drop) : std::string_view();
  std::vector<std::string> words;
  std::size_t start = 0;
  while (start <= rest.size()) {
    const auto blank = rest.find(' ', start);
    const auto word = rest.substr(start, blank == std::string_view::npos ? std::string_view::npos : blank - start);
    if (!word.empty()) words.emplace_back(word);
    if (blank == std::string_view::npos) break;
    start = blank + 1;
  }
  return words;
}

SubscribeToStateAttribute::Binding SubscribeToStateAttribute::CreateTypeInfo(
    StateMachineCore& machine, const StateMethodTable::Method& methodInfo, std::string_view prefix) {
  std::vector<std::string> words = SplitName(methodInfo.name, prefix);
  std::string last;
  if (!words.empty()) {
    last = words.back();
    words.pop_back();
  }
  std::string stateName;
  // Joining without blanks undoes the splitting: GlobalStateLevel2Enter gives Level, 2 and Enter,
  // and so the state "Level2".
  for (const auto& w : words) stateName += w;

  State* state = machine.FindState(stateName);
  if (!state)
    throw Exceptions::Exception("There is no state " + stateName +
                                "\nPlease make sure you are using right method name convention:\n" + kConvention);
  // Only the event word ignores case; the state name must match exactly.
  std::string lower = last;
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  Action State::*list = State::FindHandlerList(lower);
  if (!list) throw Exceptions::Exception("Not supported event " + last);
  return Binding{&methodInfo, list, state};
}

// Static methods of base classes are left out, unlike the class's own. The pointers lead into the
// tables' vectors, so a table must not gain methods once it has been resolved.
std::vector<const StateMethodTable::Method*> SubscribeToStateAttribute::GetMethods(const StateMethodTable& type) {
  std::vector<const StateMethodTable::Method*> methods;
  for (const auto& m : type.ownMethods()) methods.push_back(&m);
  for (const StateMethodTable* base = type.base(); base; base = base->base())
    for (const auto& m : base->ownMethods())
      if (!m.isStatic) methods.push_back(&m);
  return methods;
}

const std::vector<SubscribeToStateAttribute::Binding>& SubscribeToStateAttribute::GetTypesInfo(
    StateMark mark, StateMachineCore& machine, const StateMethodTable& type, std::string_view prefix) {
  auto& cache = Cache().typesInfo;
  // The machine is not part of the key: it is consulted while an entry is first filled, and the
  // bindings keep pointers to its states.
  const StateBindingCache::Key key{&type, mark};
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  // The entry exists before resolution, so a failure leaves what was resolved so far.
  auto& bindings = cache[key];
  for (const StateMethodTable::Method* method : GetMethods(type)) {
    // Marks are resolved separately, so a badly named UI method is reported only when UI bindings
    // are requested.
    if (method->mark != mark) continue;
    if (!method->name.starts_with(prefix))
      throw Exceptions::Exception("Please make sure you are using right method name convention for method " +
                                  method->name + ":\n" + kConvention);
    bindings.push_back(CreateTypeInfo(machine, *method, prefix));
  }
  // std::map keeps its elements in place, so this reference survives entries added later for other
  // classes.
  return bindings;
}

namespace {
Subscriber<> MakeHandler(const SubscribeToStateAttribute::Binding& binding, const StateMethodTable& type,
                         void* instance) {
  const auto& method = *binding.methodInfo;
  if (method.isStatic) return method.bind(nullptr);
  // A null instance passes only while no instance method of this mark, own or inherited, has to be
  // bound.
  if (!instance)
    throw Exceptions::Exception("Method " + method.name + " of " + type.className() + " needs an instance to be bound");
  return method.bind(instance);
}
}  // namespace

void SubscribeToStateAttribute::Subscribe(StateMark mark, StateMachineCore& machine, const StateMethodTable* type,
                                          void* instance, std::string_view prefix) {
  if (!type) return;
  // The pointer to member selects the list on the bound state. If MakeHandler throws, handlers
  // added before it stay.
  for (const Binding& b : GetTypesInfo(mark, machine, *type, prefix))
    (b.state->*b.eventInfo).Add(MakeHandler(b, *type, instance));
}

void SubscribeToStateAttribute::Unsubscribe(StateMark mark, StateMachineCore& machine, const StateMethodTable* type,
                                            void* instance, std::string_view prefix) {
  if (!type) return;
  // The handler is built anew rather than remembered, so pass the same instance that was given to
  // Subscribe.
  for (const Binding& b : GetTypesInfo(mark, machine, *type, prefix))
    (b.state->*b.eventInfo).Remove(MakeHandler(b, *type, instance));
}

bool SubscribeToStateAttribute::IsHasInfoCache(const StateMethodTable& type) {
  return IsHasInfoCache(StateMark::GlobalState, type) || IsHasInfoCache(StateMark::UIState, type);
}

// A class without methods of this mark also counts once resolved, since its empty list is stored.
// Asking here resolves nothing.
bool SubscribeToStateAttribute::IsHasInfoCache(StateMark mark, const StateMethodTable& type) {
  return Cache().typesInfo.count({&type, mark}) > 0;
}

// ---- the two mark kinds ------------------------------------------------------------------------

StateMachineCore& SubscribeToGlobalStateAttribute::Machine() { return BaseGlobalStateMachine::GetInstance(); }

void SubscribeToGlobalStateAttribute::Subscribe(const StateMethodTable* type, void* instance) {
  StateMachineCore& machine = Machine();
  SubscribeToStateAttribute::Subscribe(mark, machine, type, instance, prefix);
}

void SubscribeToGlobalStateAttribute::Unsubscribe(const StateMethodTable* type, void* instance) {
  StateMachineCore& machine = Machine();
  SubscribeToStateAttribute::Unsubscribe(mark, machine, type, instance, prefix);
}

// Read from the runtime on each call, so the UI machine must exist by the time a class subscribes
// or unsubscribes.
StateMachineCore& SubscribeToUIStateAttribute::Machine() {
  StateMachine<UIState>* machine = Runtime::Current().machines().ui;
  if (!machine) throw Exceptions::Exception("There is no ui state machine.");
  return *machine;
}

void SubscribeToUIStateAttribute::Subscribe(const StateMethodTable* type, void* instance) {
  // Fetched before the table is tested, so a missing UI machine throws even for a null table.
  StateMachineCore& machine = Machine();
  SubscribeToStateAttribute::Subscribe(mark, machine, type, instance, prefix);
}

void SubscribeToUIStateAttribute::Unsubscribe(const StateMethodTable* type, void* instance) {
  StateMachineCore& machine = Machine();
  SubscribeToStateAttribute::Unsubscribe(mark, machine, type, instance, prefix);
}

}  // namespace Kestro
