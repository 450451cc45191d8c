/*
 * Answers questions about registered types: ancestry, fields, methods, names and creation. Queries
 * on a TypeInfo climb the base links from the type itself to the root, while the registry scans
 * its list in the order of registration. Create relies on FindAny, which tries the full name
 * before the short one.
 */
#include "engine/core/Reflection.h"

#include <algorithm>

namespace Engine {

const std::pair<std::string, int>* EnumInfo::FindName(std::string_view n) const {
  for (const auto& item : items)
    if (item.first == n) return &item;
  return nullptr;
}

const std::pair<std::string, int>* EnumInfo::FindValue(int v) const {
  for (const auto& item : items)
    if (item.second == v) return &item;
  return nullptr;
}

bool TypeInfo::IsA(const TypeInfo& other) const {
  // Types are compared by address, so each type must have exactly one TypeInfo.
  for (const TypeInfo* t = this; t; t = t->base)
    if (t == &other) return true;
  return false;
}

bool TypeInfo::IsSubclassOf(const TypeInfo& other) const { return base && base->IsA(other); }

bool TypeInfo::HasTag(std::string_view tag) const {
  for (const TypeInfo* t = this; t; t = t->base)
    if (std::find(t->tags.begin(), t->tags.end(), tag) != t->tags.end()) return true;
  return false;
}

std::vector<const FieldInfo*> TypeInfo::AllFields() const {
  std::vector<const TypeInfo*> chain;
  for (const TypeInfo* t = this; t; t = t->base) chain.push_back(t);
  std::vector<const FieldInfo*> out;
  // The chain runs from derived to base, so walking it backwards lists base fields first.
  for (auto it = chain.rbegin(); it != chain.rend(); ++it)
    for (const auto& f : (*it)->fields) out.push_back(&f);
  return out;
}

const FieldInfo* TypeInfo::FindField(std::string_view name) const {
  // The nearest type is searched first, so a derived field hides a base field of the same name.
  for (const TypeInfo* t = this; t; t = t->base)
    for (const auto& f : t->fields)
      if (f.name == name) return &f;
  return nullptr;
}

const MethodInfo* TypeInfo::FindMethod(std::string_view name) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (const auto& m : t->methods)
      if (m.name == name) return &m;
  return nullptr;
}

// A function-local static is built on first use, so types can register during static
// initialisation whatever order the source files run in.
TypeRegistry& TypeRegistry::Global() {
  static TypeRegistry registry;  // filled during static initialisation only
  return registry;
}

void TypeRegistry::Add(TypeInfo* type) { types_.push_back(type); }

const TypeInfo* TypeRegistry::Find(std::string_view fullName) const {
  for (const auto* t : types_)
    if (t->fullName == fullName) return t;
  return nullptr;
}

const TypeInfo* TypeRegistry::FindShort(std::string_view shortName) const {
  const TypeInfo* found = nullptr;
  for (const auto* t : types_) {
    if (t->shortName != shortName) continue;
    // A second match makes the short name ambiguous, which the caller sees as the same null as an
    // unknown name; DescribeMissing tells the two apart.
    if (found) return nullptr;
    found = t;
  }
  return found;
}

std::string TypeRegistry::DescribeMissing(std::string_view name) const {
  std::string candidates;
  for (const auto* t : types_)
    if (t->shortName == name) candidates += (candidates.empty() ? "" : ", ") + t->fullName;
  // The separator is added only from the second match on, so finding it marks an ambiguous name.
  if (candidates.find(", ") != std::string::npos)
    return "ambiguous type name \"" + std::string(name) + "\": write one of " + candidates;
  return "unknown type \"" + std::string(name) + "\"";
}

const TypeInfo* TypeRegistry::FindAny(std::string_view name) const {
  if (const auto* t = Find(name)) return t;
  return FindShort(name);
}

std::vector<const TypeInfo*> TypeRegistry::SubclassesOf(const TypeInfo& base, bool includeSelf) const {
  std::vector<const TypeInfo*> out;
  for (const auto* t : types_)
    if (includeSelf ? t->IsA(base) : t->IsSubclassOf(base)) out.push_back(t);
  return out;
}

std::unique_ptr<Reflected> TypeRegistry::Create(std::string_view name) const {
  const TypeInfo* t = FindAny(name);
  // A type without a create function gives null, just like an unknown name.
  if (!t || !t->create) return nullptr;
  return t->create();
}

}  // namespace Engine
