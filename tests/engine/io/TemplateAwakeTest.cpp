// A component whose Awake refuses its fields: the instantiation fails and leaves nothing behind,
// as a failure while reading the fields does.
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "engine/io/Template.h"

namespace templateawaketest {

class Picky : public Engine::Component {
  KESTRO_REFLECTED(Picky)
 public:
  std::string sprite;
  void Awake() override {
    if (sprite == "none") throw std::runtime_error("Sprites: no sprite named 'none'");
  }
};

KESTRO_TYPE(Picky, "Tests.TemplateAwake.Picky", Engine::Component)
void Picky::Reflect(Engine::TypeBuilder<Picky>& t) { t.field("sprite", &Picky::sprite); }

TEST(TemplateAwake, AComponentRefusingItsFieldsLeavesNoHalfTree) {
  Engine::World world;
  const auto t = Engine::IO::Template::Read(Engine::IO::ParseYaml(
      "name: icon\ncomponents:\n  - Tests.TemplateAwake.Picky: {sprite: ok}\nchildren:\n"
      "  - name: inner\n    components:\n      - Tests.TemplateAwake.Picky: {sprite: none}\n",
      "icon.yaml"));
  EXPECT_THROW(t.Instantiate(world), std::runtime_error);
  EXPECT_TRUE(world.RootObjects().empty());
}

}  // namespace templateawaketest
