/*
 * Registers a few small types with the reflection system and then uses them through their
 * descriptions alone. The macros and Reflect functions supply names, bases, fields and methods;
 * the tests look these up in the global registry or through StaticType, and then create objects,
 * write fields and call methods without naming the C++ members. The registered strings are what
 * lookups go by, so they may differ from the C++ names.
 */
#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace ReflectionTests {

// The gap before Laser makes its value 3 differ from its position 2, so a mix-up of the two would
// show.
enum class Reason { Fall = 0, Tesla = 1, Laser = 3 };

// A plain value type without a base, registered with void in that place. It serves as the element
// of a reflected list.
struct Range {
  KESTRO_RECORD(Range)
  float min = 0, max = 1;
};

class Base : public Engine::Behaviour {
  KESTRO_REFLECTED(Base)
 public:
  int count = 0;
  void Bump() { ++count; }
};

// Adds an enum, a list of records and a component pointer to the inherited int, so that one type
// covers several kinds of field.
class Derived : public Base {
  KESTRO_REFLECTED(Derived)
 public:
  Reason reason = Reason::Fall;
  std::vector<Range> ranges;
  Engine::Transform* target = nullptr;
};

}  // namespace ReflectionTests

KESTRO_DECLARE_ENUM(ReflectionTests::Reason)
KESTRO_ENUM(ReflectionTests::Reason, "Tests.Reason", {{"Fall", 0}, {"Tesla", 1}, {"Laser", 3}})

namespace ReflectionTests {

KESTRO_TYPE(Range, "Tests.Range", void)
void Range::Reflect(Engine::TypeBuilder<Range>& t) { t.field("min", &Range::min).field("max", &Range::max); }
KESTRO_TYPE(Base, "Tests.Base", Engine::Behaviour)
void Base::Reflect(Engine::TypeBuilder<Base>& t) { t.field("count", &Base::count).method("Bump", &Base::Bump); }
KESTRO_TYPE(Derived, "Tests.Sub.Derived", Base)
void Derived::Reflect(Engine::TypeBuilder<Derived>& t) {
  t.field("reason", &Derived::reason).field("ranges", &Derived::ranges).field("target", &Derived::target);
}

TEST(Reflection, RegistryAnswersNamesBasesAndCreation) {
  const auto& registry = Engine::TypeRegistry::Global();
  const Engine::TypeInfo* d = registry.Find("Tests.Sub.Derived");
  ASSERT_NE(d, nullptr);
  // There is one description per type, so comparing addresses is enough to tell types apart.
  EXPECT_EQ(d, &Derived::StaticType());
  EXPECT_EQ(d->shortName, "Derived");
  // FindAny takes the short name, the part after the last dot, as well as the full one.
  EXPECT_EQ(registry.FindAny("Derived"), d);
  EXPECT_TRUE(d->IsSubclassOf(Base::StaticType()));
  EXPECT_TRUE(d->IsSubclassOf(Engine::TypeOf<Engine::Behaviour>()));
  EXPECT_FALSE(Base::StaticType().IsSubclassOf(*d));
  // A type is no subclass of itself; IsA is the test that includes the type itself.
  EXPECT_FALSE(d->IsSubclassOf(*d));
  EXPECT_TRUE(d->IsA(*d));
  auto made = registry.Create("Tests.Sub.Derived");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(&made->GetType(), d);
  EXPECT_EQ(registry.Create("Tests.Nothing"), nullptr);
}

TEST(Reflection, FieldsAreOrderedBaseFirstAndAddressable) {
  const auto fields = Derived::StaticType().AllFields();
  std::vector<std::string> names;
  for (const auto* f : fields) names.push_back(f->name);
  EXPECT_EQ(names, (std::vector<std::string>{"count", "reason", "ranges", "target"}));

  Derived d;
  // Field addresses are worked out from a Reflected pointer, so the object is converted to that
  // base first.
  Engine::Reflected* asReflected = &d;
  // The address comes back untyped. The cast below must match the declared type of the field,
  // which is int here.
  const auto* count = Derived::StaticType().FindField("count");
  *static_cast<int*>(count->address(asReflected)) = 7;
  EXPECT_EQ(d.count, 7);

  const auto* reason = Derived::StaticType().FindField("reason");
  ASSERT_EQ(reason->valueType->kind, Engine::ValueKind::Enum);
  // FindName yields a name and value pair; its second part, 3 for Laser, is what enumSet stores in
  // the field.
  reason->valueType->enumSet(reason->address(asReflected), reason->valueType->enumInfo->FindName("Laser")->second);
  EXPECT_EQ(d.reason, Reason::Laser);

  const auto* ranges = Derived::StaticType().FindField("ranges");
  ASSERT_EQ(ranges->valueType->kind, Engine::ValueKind::List);
  EXPECT_EQ(ranges->valueType->element->kind, Engine::ValueKind::Record);
  // Resizes the vector through its description, without the caller knowing the element type.
  ranges->valueType->listResize(ranges->address(asReflected), 2);
  EXPECT_EQ(d.ranges.size(), 2u);

  EXPECT_EQ(Derived::StaticType().FindField("target")->valueType->kind, Engine::ValueKind::ComponentRef);
}

TEST(Reflection, MethodsBindByName) {
  Engine::World world;
  auto& d = world.CreateObject("o").AddComponent<Derived>();
  const auto* bump = d.GetType().FindMethod("Bump");  // inherited from the base
  ASSERT_NE(bump, nullptr);
  // Bump takes no parameters, hence the empty argument list.
  bump->invoke(&d, {});
  EXPECT_EQ(d.count, 1);
  // The type is chosen at run time by its registered name, so the result is a general component
  // reference and its type is checked through GetType.
  auto& byName = world.CreateObject("p").AddComponent(*Engine::TypeRegistry::Global().Find("Tests.Base"));
  EXPECT_EQ(&byName.GetType(), &Base::StaticType());
}

}  // namespace ReflectionTests

namespace ReflectionTests {

class Twin : public Engine::Behaviour {
  KESTRO_REFLECTED(Twin)
};
// Its C++ name differs from Twin, but its registered name also ends in Twin, which makes the short
// name ambiguous.
class OtherTwin : public Engine::Behaviour {
  KESTRO_REFLECTED(OtherTwin)
};
KESTRO_TYPE(Twin, "Tests.Left.Twin", Engine::Behaviour)
void Twin::Reflect(Engine::TypeBuilder<Twin>&) {}
KESTRO_TYPE(OtherTwin, "Tests.Right.Twin", Engine::Behaviour)
void OtherTwin::Reflect(Engine::TypeBuilder<OtherTwin>&) {}

TEST(Reflection, ASharedShortNameFindsNothingAndSaysWhichToWrite) {
  const auto& registry = Engine::TypeRegistry::Global();
  EXPECT_EQ(registry.FindShort("Twin"), nullptr);
  EXPECT_EQ(registry.FindAny("Twin"), nullptr);
  EXPECT_EQ(registry.FindAny("Tests.Right.Twin"), &OtherTwin::StaticType());
  // The message lists both full names, so that the reader can pick one. A name that matches
  // nothing gets the plain unknown type text instead.
  const std::string why = registry.DescribeMissing("Twin");
  EXPECT_NE(why.find("ambiguous"), std::string::npos);
  EXPECT_NE(why.find("Tests.Left.Twin"), std::string::npos);
  EXPECT_NE(why.find("Tests.Right.Twin"), std::string::npos);
  EXPECT_EQ(registry.DescribeMissing("Nowhere"), "unknown type \"Nowhere\"");
}

}  // namespace ReflectionTests
