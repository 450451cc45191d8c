/*
 * Covers the path from YAML text to live objects: Template::Read parses and checks a description
 * against reflected types, and Instantiate builds a new object tree from it in a World. The probe
 * types declared first supply the fields, references and asset pointers that the descriptions fill
 * in. The fixture owns the layer table, the one known asset and the ReadContext that connects them
 * to the reader. Later tests cover parents, derived transforms and failed instantiation, and a
 * table of broken descriptions pins the file, line, key and reason of each error.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/io/DataError.h"
#include "engine/io/LayerTable.h"
#include "engine/io/Template.h"

namespace templatetest {

// Reflected but not a Component, so a description can refer to it by asset name but cannot attach
// it to an object.
class TemplateMesh : public Engine::Reflected {
  KESTRO_REFLECTED(TemplateMesh)
 public:
  std::string name;
};

class TemplateProbe : public Engine::Component {
  KESTRO_REFLECTED(TemplateProbe)
 public:
  std::string tag;
};

class TemplateNode : public Engine::Behaviour {
  KESTRO_REFLECTED(TemplateNode)
 public:
  int value = 0;
};

// Has one pointer of each kind a description can fill: an object, a component, a transform and an
// asset. Awake copies what it finds, so a test can tell whether the fields were set before or
// after it ran.
class TemplateCoin : public TemplateNode {
  KESTRO_REFLECTED(TemplateCoin)
 public:
  Engine::Object* target = nullptr;
  TemplateProbe* probe = nullptr;
  Engine::Transform* anchor = nullptr;
  TemplateMesh* mesh = nullptr;
  // What Awake saw: fields and references must be in place before it runs.
  int valueAtAwake = -1;
  TemplateProbe* probeAtAwake = nullptr;
  void Awake() override {
    valueAtAwake = value;
    probeAtAwake = probe;
  }
};

// A derived transform such as a layout rectangle.
class TemplateRect : public Engine::Transform {
  KESTRO_REFLECTED(TemplateRect)
 public:
  glm::vec2 size{0.0f};
};

// The third argument names the reflected base; void marks a type that has none to inherit fields
// from.
KESTRO_TYPE(TemplateMesh, "Tests.Templates.TemplateMesh", void)
void TemplateMesh::Reflect(Engine::TypeBuilder<TemplateMesh>&) {}
KESTRO_TYPE(TemplateProbe, "Tests.Templates.TemplateProbe", Engine::Component)
void TemplateProbe::Reflect(Engine::TypeBuilder<TemplateProbe>& t) { t.field("tag", &TemplateProbe::tag); }
KESTRO_TYPE(TemplateNode, "Tests.Templates.TemplateNode", Engine::Behaviour)
void TemplateNode::Reflect(Engine::TypeBuilder<TemplateNode>& t) { t.field("value", &TemplateNode::value); }
KESTRO_TYPE(TemplateCoin, "Tests.Templates.TemplateCoin", TemplateNode)
void TemplateCoin::Reflect(Engine::TypeBuilder<TemplateCoin>& t) {
  // The inherited "value" is not listed here. TemplateNode registers it, and the description can
  // still set it on a TemplateCoin because KESTRO_TYPE names TemplateNode as the base.
  t.field("target", &TemplateCoin::target)
      .field("probe", &TemplateCoin::probe)
      .field("anchor", &TemplateCoin::anchor)
      .field("mesh", &TemplateCoin::mesh);
}
KESTRO_TYPE(TemplateRect, "Tests.Templates.TemplateRect", Engine::Transform)
void TemplateRect::Reflect(Engine::TypeBuilder<TemplateRect>& t) { t.field("size", &TemplateRect::size); }

using Engine::IO::DataError;
using Engine::IO::Template;

// The references point forward: "mesh" is used by the root's component before the child is
// described, so they can be resolved only once the whole tree is known. "mesh" names the child
// object, "mesh/TemplateProbe" a component on it and "." the object itself. Types may be written
// with their full name or just its last part, and a layer as a name or a number.
constexpr const char* kCoin = R"(name: coin
layer: Interactable
transform:
  position: [1, 2, 3]
  rotation: [0, 90, 0]
  scale: [2, 2, 2]
components:
  - Tests.Templates.TemplateCoin:
      value: 5
      target: {ref: mesh}
      probe: {ref: mesh/TemplateProbe}
      anchor: {ref: .}
      mesh: Coin
children:
  - name: mesh
    layer: 3
    components:
      - TemplateProbe: {tag: body}
    children:
      - name: hidden
        active: false
        components: [TemplateProbe]
)";

// Holds everything a read needs, created anew for each test. The context keeps a pointer to layers
// and a resolver that captures this, so a template read through it must not be instantiated after
// the fixture is gone.
class TemplateTest : public ::testing::Test {
 protected:
  TemplateTest() {
    coinMesh.name = "Coin";
    layers.Set(9, "Interactable");
    context.layers = &layers;
    // The resolver returns void*, so the mesh is converted to Reflected* first. A void* may be
    // cast back only to the pointer type it was made from, and this fixes that type for whoever
    // receives it.
    context.SetAssetResolver(Engine::TypeOf<TemplateMesh>(), [this](std::string_view name) -> void* {
      return name == "Coin" && meshAvailable ? static_cast<Engine::Reflected*>(&coinMesh) : nullptr;
    });
  }
  Template Read(const char* text) { return Template::Read(Engine::IO::ParseYaml(text, "assets/Templates/coin.yaml"), context); }

  TemplateMesh coinMesh;
  // Tests clear this to make the resolver stop finding "Coin" after a successful read.
  bool meshAvailable = true;
  Engine::IO::LayerTable layers;
  Engine::IO::ReadContext context;
  Engine::World world;
};

TEST_F(TemplateTest, InstantiateBuildsTheDescribedTree) {
  const Template t = Read(kCoin);
  EXPECT_EQ(t.name(), "coin");
  // The count includes every level: coin, mesh and hidden.
  EXPECT_EQ(t.objectCount(), 3u);
  Engine::Object& root = t.Instantiate(world);

  EXPECT_EQ(root.name(), "coin");
  // The name "Interactable" became 9 through the fixture's layer table; the child's plain number 3
  // needs no entry there.
  EXPECT_EQ(root.layer(), 9);
  EXPECT_EQ(root.transform().localPosition(), glm::vec3(1, 2, 3));
  EXPECT_NEAR(root.transform().localEulerAngles().y, 90.0f, 1e-3f);
  EXPECT_EQ(root.transform().localScale(), glm::vec3(2, 2, 2));
  EXPECT_GT(root.transform().version(), 0u) << "placement must go through the Transform setters";

  ASSERT_EQ(root.transform().childCount(), 1);
  Engine::Object& mesh = root.transform().GetChild(0)->object();
  EXPECT_EQ(mesh.name(), "mesh");
  EXPECT_EQ(mesh.layer(), 3);
  ASSERT_NE(mesh.GetComponent<TemplateProbe>(), nullptr);
  EXPECT_EQ(mesh.GetComponent<TemplateProbe>()->tag, "body");
  Engine::Object& hidden = mesh.transform().GetChild(0)->object();
  EXPECT_FALSE(hidden.activeSelf());

  auto* coin = root.GetComponent<TemplateCoin>();
  ASSERT_NE(coin, nullptr);
  EXPECT_EQ(coin->value, 5);
  EXPECT_EQ(coin->target, &mesh);
  EXPECT_EQ(coin->probe, mesh.GetComponent<TemplateProbe>());
  EXPECT_EQ(coin->anchor, &root.transform());
  EXPECT_EQ(coin->mesh, &coinMesh);
  // These compare what Awake recorded with the final state, so filling fields or references after
  // Awake would leave -1 or null here.
  EXPECT_EQ(coin->valueAtAwake, 5);
  EXPECT_EQ(coin->probeAtAwake, coin->probe);
}

TEST_F(TemplateTest, EachInstanceIsAFreshTreeWithItsOwnReferences) {
  const Template t = Read(kCoin);
  Engine::Object& a = t.Instantiate(world);
  // The first instance is changed before the second is made. If the template handed out shared
  // state, the 99 or the moved position would show up in b.
  a.GetComponent<TemplateCoin>()->value = 99;
  a.transform().SetLocalPosition({7, 7, 7});
  Engine::Object& b = t.Instantiate(world);

  ASSERT_NE(&a, &b);
  // Two instances of three objects each.
  EXPECT_EQ(world.objectCount(), 6u);
  auto* coinB = b.GetComponent<TemplateCoin>();
  EXPECT_EQ(coinB->value, 5);
  EXPECT_EQ(b.transform().localPosition(), glm::vec3(1, 2, 3));
  // References must be resolved inside each new tree; a pointer remembered from the first instance
  // would lead into a.
  EXPECT_EQ(coinB->target, &b.transform().GetChild(0)->object());
  EXPECT_EQ(coinB->probe, b.transform().GetChild(0)->object().GetComponent<TemplateProbe>());
  EXPECT_NE(coinB->probe, a.GetComponent<TemplateCoin>()->probe);
}

TEST_F(TemplateTest, InstantiatesUnderAParent) {
  const Template t = Read(kCoin);
  Engine::Object& holder = world.CreateObject("holder");
  holder.transform().SetLocalPosition({10, 0, 0});
  Engine::Object& root = t.Instantiate(world, &holder.transform());
  EXPECT_EQ(root.parent(), &holder);
  EXPECT_EQ(root.transform().localPosition(), glm::vec3(1, 2, 3));
  // The described position stays local to the parent: x is 10 from the holder plus 1 from the
  // template.
  EXPECT_NEAR(root.transform().position().x, 11.0f, 1e-5f);
}

TEST_F(TemplateTest, RootComponentIsTheRootsSubclassOfTheBase) {
  const Template t = Read(kCoin);
  // Asked with a base type, it answers with the concrete type on the root, and needs no instance
  // for that. TemplateProbe gives null because it sits on a child, and children are not searched.
  EXPECT_EQ(t.RootComponent(Engine::TypeOf<TemplateNode>()), &Engine::TypeOf<TemplateCoin>());
  EXPECT_EQ(t.RootComponent(Engine::TypeOf<TemplateProbe>()), nullptr);
}

TEST_F(TemplateTest, DerivedTransformBlocksUseTheirFactory) {
  // Registers a second block name beside "transform". The factory supplies the derived object, and
  // the type tells the reader which extra fields, here size, the block may hold.
  context.SetTransformFactory("rectTransform", {&Engine::TypeOf<TemplateRect>(), [] {
                                                  return std::unique_ptr<Engine::Transform>(new TemplateRect());
                                                }});
  const Template t = Read("name: panel\nrectTransform:\n  position: [1, 0, 0]\n  size: [300, 200]\n");
  Engine::Object& root = t.Instantiate(world);
  auto* rect = dynamic_cast<TemplateRect*>(&root.transform());
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->size, glm::vec2(300, 200));
  EXPECT_EQ(rect->localPosition(), glm::vec3(1, 0, 0));
  // Placement keys keep their short names in a derived block too, so "localPosition" is an unknown
  // key and not another way to write "position".
  EXPECT_THROW(Read("name: panel\nrectTransform:\n  localPosition: [1, 0, 0]\n"), DataError);
}

TEST_F(TemplateTest, AFailedInstantiateLeavesNothingBehind) {
  const Template t = Read(kCoin);
  meshAvailable = false;  // the asset went away after the template was read
  // The asset is looked up again at instantiation, so a successful read does not guarantee this
  // step.
  EXPECT_THROW(t.Instantiate(world), DataError);
  // Objects built before the failure must be removed again, or the world would keep part of a
  // tree.
  EXPECT_EQ(world.objectCount(), 0u);
}

// One broken description with the error it must cause. The line counts from 1, and the key is the
// path to the bad value: child names joined by slashes, then the component and field, without the
// root's own name. The name becomes part of the test's name, so it may hold only letters and
// digits.
struct TemplateErrorCase {
  const char* name;
  const char* text;
  int line;
  const char* key;
  const char* reason;
};

// GoogleTest finds this by argument-dependent lookup and prints the case name instead of the
// struct's raw bytes.
void PrintTo(const TemplateErrorCase& c, std::ostream* os) { *os << c.name; }

class TemplateErrorTest : public TemplateTest, public ::testing::WithParamInterface<TemplateErrorCase> {};

TEST_P(TemplateErrorTest, NamesFileLineAndKey) {
  const auto& c = GetParam();
  try {
    Read(c.text);
    FAIL() << c.name;
  } catch (const DataError& e) {
    const std::string m = e.what();
    EXPECT_EQ(e.file(), "assets/Templates/coin.yaml");
    EXPECT_EQ(e.line(), c.line) << m;
    EXPECT_EQ(e.key(), c.key) << m;
    // Just a fragment of the message is compared, so the rest of the wording can change freely.
    EXPECT_NE(m.find(c.reason), std::string::npos) << m;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TemplateErrorTest,
    ::testing::Values(
        TemplateErrorCase{"UnknownType", "name: a\ncomponents:\n  - Tests.Templates.Nope: {}\n", 3, "components[0]", "unknown type"},
        TemplateErrorCase{"UnknownField", "name: a\nchildren:\n  - name: b\n    components:\n      - TemplateProbe:\n          colour: red\n", 6, "b/TemplateProbe.colour", "has no field \"colour\""},
        TemplateErrorCase{"WrongValueType", "name: a\ncomponents:\n  - TemplateCoin:\n      value: lots\n", 4, "TemplateCoin.value", "expected an integer"},
        TemplateErrorCase{"DanglingObject", "name: a\ncomponents:\n  - TemplateCoin:\n      target: {ref: nowhere}\n", 4, "TemplateCoin.target", "dangling reference \"nowhere\""},
        TemplateErrorCase{"DanglingComponent", "name: a\ncomponents:\n  - TemplateCoin:\n      probe: {ref: .}\n", 4, "TemplateCoin.probe", "has no TemplateProbe"},
        TemplateErrorCase{"WrongComponentType", "name: a\ncomponents:\n  - TemplateCoin:\n      probe: {ref: TemplateCoin}\n", 4, "TemplateCoin.probe", "is not a"},
        TemplateErrorCase{"MissingAsset", "name: a\ncomponents:\n  - TemplateCoin:\n      mesh: Gold\n", 4, "TemplateCoin.mesh", "no TemplateMesh asset named \"Gold\""},
        TemplateErrorCase{"UnknownLayer", "name: a\nlayer: Lava\n", 2, "layer", "unknown layer \"Lava\""},
        TemplateErrorCase{"UnknownObjectKey", "name: a\nchildren:\n  - name: b\n    colour: red\n", 4, "b/colour", "unknown key"},
        TemplateErrorCase{"BadPosition", "name: a\ntransform:\n  position: [1, x, 3]\n", 3, "transform.position", "expected a number"},
        TemplateErrorCase{"TransformAsComponent", "name: a\ncomponents: [Engine.Transform]\n", 2, "components[0]", "transform block"},
        TemplateErrorCase{"MalformedYaml", "name: a\ncomponents:\n  - TemplateProbe: {tag: x\n", 4, "", "malformed YAML"}),
    [](const ::testing::TestParamInfo<TemplateErrorCase>& info) { return std::string(info.param.name); });

}  // namespace templatetest
