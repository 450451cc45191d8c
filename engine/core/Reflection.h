#pragma once
// Type registry and reflection. Every component, settings asset and data record registers once, in
// its own .cpp, with its dotted full name, its base, a factory and the ordered list of serialised
// fields and bindable methods. One description serves templates, settings and data assets, and the
// overwrite of fields by name from JSON.
//
//   // Coin.h
//   class Coin : public DynamicGenerationElement { KESTRO_REFLECTED(Coin) ... };
//   // Coin.cpp
//   KESTRO_TYPE(Coin, "Kestro.Application.Generation.Coin", DynamicGenerationElement)
//   void Coin::Reflect(Engine::TypeBuilder<Coin>& t) { t.field("value", &Coin::value); }
#include <cstddef>
#include <functional>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Color.h"
#include "engine/core/Value.h"

namespace Engine {

class Object;
class Component;
struct TypeInfo;

// Root of every class that has a runtime type (components, settings assets, data assets).
class Reflected {
 public:
  virtual ~Reflected() = default;
  virtual const TypeInfo& GetType() const = 0;
};

enum class ValueKind {
  Bool, Int, Float, Double, String,
  Vec2, Vec3, Vec4, Color, Quat,
  Enum, List, Record,
  ObjectRef,     // Object*
  ComponentRef,  // T* with T a component type
  AssetRef,      // T* with T a registered asset type, written by name
};

struct EnumInfo {
  std::string name;
  std::vector<std::pair<std::string, int>> items;
  const std::pair<std::string, int>* FindName(std::string_view n) const;
  const std::pair<std::string, int>* FindValue(int v) const;
};

// Describes the C++ type of one serialised value. Made once per type, never changed.
struct ValueType {
  ValueKind kind = ValueKind::Int;
  const EnumInfo* enumInfo = nullptr;   // Enum
  const TypeInfo* type = nullptr;       // Record, ComponentRef, AssetRef
  const ValueType* element = nullptr;   // List
  // Enum storage access (any underlying integer type).
  int (*enumGet)(const void*) = nullptr;
  void (*enumSet)(void*, int) = nullptr;
  // List storage access (std::vector<E>).
  std::size_t (*listSize)(const void*) = nullptr;
  void (*listResize)(void*, std::size_t) = nullptr;
  void* (*listAt)(void*, std::size_t) = nullptr;
  // Int storage access (any integer width) and its range, so readers never write past the field.
  long long (*intGet)(const void*) = nullptr;
  void (*intSet)(void*, long long) = nullptr;
  long long intMin = 0;
  long long intMax = 0;
  // ObjectRef, ComponentRef and AssetRef storage access. The target is passed as the field's own
  // convention: Object* for ObjectRef, Reflected* for reflected types, the record's address else.
  void* (*pointerGet)(const void*) = nullptr;
  void (*pointerSet)(void*, void*) = nullptr;
};

struct FieldInfo {
  std::string name;
  const ValueType* valueType = nullptr;
  const TypeInfo* owner = nullptr;
  // Address of the field inside an instance. For reflected types the instance pointer is the
  // object's Reflected* (as void*); for plain records it is the record's own address.
  std::function<void*(void*)> address;
};

struct MethodInfo {
  std::string name;
  int arity = 0;                        // 0 or 1
  ValueKind argumentKind = ValueKind::String;
  std::function<void(Reflected*, std::span<const Value>)> invoke;
};

struct TypeInfo {
  std::string fullName;
  std::string shortName;
  const TypeInfo* base = nullptr;
  bool reflected = false;   // derives from Reflected
  bool component = false;   // derives from Component
  std::function<std::unique_ptr<Reflected>()> create;  // empty for abstract and plain records
  std::vector<FieldInfo> fields;    // own fields only, in declaration order
  std::vector<MethodInfo> methods;  // own methods only
  std::vector<std::string> tags;    // marks such as "poolable", inherited by subclasses

  bool IsA(const TypeInfo& other) const;            // same type or a subclass
  bool IsSubclassOf(const TypeInfo& other) const;   // strictly below
  bool HasTag(std::string_view tag) const;          // own or inherited
  // Fields of the whole chain, base first; the first field of that name from the most derived side.
  std::vector<const FieldInfo*> AllFields() const;
  const FieldInfo* FindField(std::string_view name) const;
  const MethodInfo* FindMethod(std::string_view name) const;
};

class TypeRegistry {
 public:
  // Filled by static registration before main; read-only afterwards.
  static TypeRegistry& Global();

  void Add(TypeInfo* type);
  const TypeInfo* Find(std::string_view fullName) const;        // by full dotted name
  const TypeInfo* FindShort(std::string_view shortName) const;  // first registered of that short name
  const TypeInfo* FindAny(std::string_view name) const;         // full name, else short name
  const std::vector<TypeInfo*>& All() const { return types_; }
  std::vector<const TypeInfo*> SubclassesOf(const TypeInfo& base, bool includeSelf = false) const;
  std::unique_ptr<Reflected> Create(std::string_view name) const;  // nullptr if unknown or abstract

 private:
  std::vector<TypeInfo*> types_;
};

// ---- static type descriptors --------------------------------------------------------------

template <class T>
const TypeInfo& TypeOf() { return T::StaticType(); }

template <class E>
const EnumInfo& EnumOf();  // specialised by KESTRO_ENUM

template <class T> struct IsVector : std::false_type {};
template <class E, class A> struct IsVector<std::vector<E, A>> : std::true_type { using element = E; };

template <class T>
const ValueType& ValueTypeOf();

namespace detail {
template <class T>
ValueType MakeValueType() {
  ValueType v;
  if constexpr (std::is_same_v<T, bool>) v.kind = ValueKind::Bool;
  else if constexpr (std::is_enum_v<T>) {
    v.kind = ValueKind::Enum;
    v.enumInfo = &EnumOf<T>();
    v.enumGet = [](const void* p) { return static_cast<int>(*static_cast<const T*>(p)); };
    v.enumSet = [](void* p, int x) { *static_cast<T*>(p) = static_cast<T>(x); };
  } else if constexpr (std::is_integral_v<T>) {
    v.kind = ValueKind::Int;
    v.intGet = [](const void* p) { return static_cast<long long>(*static_cast<const T*>(p)); };
    v.intSet = [](void* p, long long x) { *static_cast<T*>(p) = static_cast<T>(x); };
    v.intMin = static_cast<long long>(std::numeric_limits<T>::min());
    if constexpr (std::is_unsigned_v<T> && sizeof(T) >= sizeof(long long))
      v.intMax = std::numeric_limits<long long>::max();
    else
      v.intMax = static_cast<long long>(std::numeric_limits<T>::max());
  }
  else if constexpr (std::is_same_v<T, float>) v.kind = ValueKind::Float;
  else if constexpr (std::is_same_v<T, double>) v.kind = ValueKind::Double;
  else if constexpr (std::is_same_v<T, std::string>) v.kind = ValueKind::String;
  else if constexpr (std::is_same_v<T, glm::vec2>) v.kind = ValueKind::Vec2;
  else if constexpr (std::is_same_v<T, glm::vec3>) v.kind = ValueKind::Vec3;
  else if constexpr (std::is_same_v<T, glm::vec4>) v.kind = ValueKind::Vec4;
  else if constexpr (std::is_same_v<T, Color>) v.kind = ValueKind::Color;
  else if constexpr (std::is_same_v<T, glm::quat>) v.kind = ValueKind::Quat;
  else if constexpr (std::is_same_v<T, Object*>) {
    v.kind = ValueKind::ObjectRef;
    v.pointerGet = [](const void* p) -> void* { return *static_cast<Object* const*>(p); };
    v.pointerSet = [](void* p, void* x) { *static_cast<Object**>(p) = static_cast<Object*>(x); };
  } else if constexpr (std::is_pointer_v<T>) {
    using P = std::remove_cv_t<std::remove_pointer_t<T>>;
    v.kind = std::is_base_of_v<Component, P> ? ValueKind::ComponentRef : ValueKind::AssetRef;
    v.type = &TypeOf<P>();
    v.pointerGet = [](const void* p) -> void* {
      P* x = const_cast<P*>(*static_cast<const T*>(p));
      if constexpr (std::is_base_of_v<Reflected, P>) return static_cast<Reflected*>(x);
      else return x;
    };
    v.pointerSet = [](void* p, void* x) {
      if constexpr (std::is_base_of_v<Reflected, P>) *static_cast<T*>(p) = static_cast<P*>(static_cast<Reflected*>(x));
      else *static_cast<T*>(p) = static_cast<P*>(x);
    };
  } else if constexpr (IsVector<T>::value) {
    using E = typename IsVector<T>::element;
    v.kind = ValueKind::List;
    v.element = &ValueTypeOf<E>();
    v.listSize = [](const void* p) { return static_cast<const T*>(p)->size(); };
    v.listResize = [](void* p, std::size_t n) { static_cast<T*>(p)->resize(n); };
    v.listAt = [](void* p, std::size_t i) -> void* { return &(*static_cast<T*>(p))[i]; };
  } else {
    v.kind = ValueKind::Record;
    v.type = &TypeOf<T>();
  }
  return v;
}
}  // namespace detail

template <class T>
const ValueType& ValueTypeOf() {
  static const ValueType value = detail::MakeValueType<T>();  // constant once made
  return value;
}

// ---- registration -----------------------------------------------------------------------

template <class C>
class TypeBuilder {
 public:
  explicit TypeBuilder(TypeInfo& info) : info_(info) {}

  template <class F>
  TypeBuilder& field(std::string name, F C::*member) {
    FieldInfo f;
    f.name = std::move(name);
    f.valueType = &ValueTypeOf<F>();
    f.owner = &info_;
    f.address = [member](void* self) -> void* { return &(Cast(self)->*member); };
    info_.fields.push_back(std::move(f));
    return *this;
  }

  TypeBuilder& method(std::string name, void (C::*fn)()) {
    MethodInfo m;
    m.name = std::move(name);
    m.invoke = [fn](Reflected* self, std::span<const Value>) { (static_cast<C*>(self)->*fn)(); };
    info_.methods.push_back(std::move(m));
    return *this;
  }
  template <class A>
  TypeBuilder& method(std::string name, void (C::*fn)(A)) {
    using Arg = std::remove_cvref_t<A>;
    MethodInfo m;
    m.name = std::move(name);
    m.arity = 1;
    m.argumentKind = ValueTypeOf<Arg>().kind;
    m.invoke = [fn](Reflected* self, std::span<const Value> args) {
      Arg value{};
      if (!args.empty()) {
        if (const Arg* a = std::get_if<Arg>(&args[0])) value = *a;
      }
      (static_cast<C*>(self)->*fn)(value);
    };
    info_.methods.push_back(std::move(m));
    return *this;
  }

  TypeBuilder& tag(std::string t) {
    info_.tags.push_back(std::move(t));
    return *this;
  }

 private:
  static C* Cast(void* self) {
    if constexpr (std::is_base_of_v<Reflected, C>) return static_cast<C*>(static_cast<Reflected*>(self));
    else return static_cast<C*>(self);
  }
  TypeInfo& info_;
};

template <class C>
concept HasReflect = requires(TypeBuilder<C>& b) { C::Reflect(b); };

template <class C, class Base>
TypeInfo* DefineType(const char* fullName) {
  auto* info = new TypeInfo();  // lives for the whole program, owned by the registry
  info->fullName = fullName;
  const std::string_view full(fullName);
  const auto dot = full.rfind('.');
  info->shortName = std::string(dot == std::string_view::npos ? full : full.substr(dot + 1));
  if constexpr (!std::is_void_v<Base>) info->base = &TypeOf<Base>();
  info->reflected = std::is_base_of_v<Reflected, C>;
  info->component = std::is_base_of_v<Component, C>;
  if constexpr (std::is_base_of_v<Reflected, C> && !std::is_abstract_v<C> &&
                std::is_default_constructible_v<C>)
    info->create = [] { return std::unique_ptr<Reflected>(new C()); };
  if constexpr (HasReflect<C>) {
    TypeBuilder<C> builder(*info);
    C::Reflect(builder);
  }
  TypeRegistry::Global().Add(info);
  return info;
}

template <class C>
struct TypeRegistrar {
  TypeRegistrar() { (void)TypeOf<C>(); }
};

}  // namespace Engine

// In the class body of a reflected class (components, settings, data assets).
#define KESTRO_REFLECTED(Class)                                   \
 public:                                                          \
  static const ::Engine::TypeInfo& StaticType();                  \
  const ::Engine::TypeInfo& GetType() const override { return StaticType(); } \
  static void Reflect(::Engine::TypeBuilder<Class>& t);           \
                                                                  \
 private:

// In the body of a plain record (a struct without virtual functions) that has fields.
#define KESTRO_RECORD(Class)                                      \
  static const ::Engine::TypeInfo& StaticType();                  \
  static void Reflect(::Engine::TypeBuilder<Class>& t);

#define KESTRO_DETAIL_CAT2(a, b) a##b
#define KESTRO_DETAIL_CAT(a, b) KESTRO_DETAIL_CAT2(a, b)

// In the class's .cpp file, at namespace scope of the class. Base may be `void` for roots.
#define KESTRO_TYPE(Class, FullName, Base)                                             \
  const ::Engine::TypeInfo& Class::StaticType() {                                      \
    static const ::Engine::TypeInfo* info = ::Engine::DefineType<Class, Base>(FullName); \
    return *info;                                                                      \
  }                                                                                    \
  namespace {                                                                          \
  const ::Engine::TypeRegistrar<Class> KESTRO_DETAIL_CAT(kestroRegistrar_, __LINE__);  \
  }

// Declares an enum's name table (in the header, after the enum, at global namespace scope).
#define KESTRO_DECLARE_ENUM(Enum) \
  template <>                     \
  const ::Engine::EnumInfo& ::Engine::EnumOf<Enum>();

// Defines it (in one .cpp, at global namespace scope): KESTRO_ENUM(Ns::Reason, "Ns.Reason", {{"Fall", 0}, ...})
#define KESTRO_ENUM(Enum, FullName, ...)                                   \
  template <>                                                              \
  const ::Engine::EnumInfo& ::Engine::EnumOf<Enum>() {                     \
    static const ::Engine::EnumInfo info{FullName, __VA_ARGS__};           \
    return info;                                                           \
  }
