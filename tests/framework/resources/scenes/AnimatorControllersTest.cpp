// Templates name an animator's controller by its name under Animations/; the run's read context
// finds it, shares one controller between the animators that name it, and a missing name fails
// with the template's file, line and key.
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "engine/animation/AnimationAssets.h"
#include "engine/animation/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/io/DataNode.h"
#include "engine/io/Template.h"
#include "framework/core/Runtime.h"
#include "framework/resources/scenes/ResourcesContext.h"
#include "tests/framework/resources/pools/AssetFolder.h"

namespace Kestro::Managers {
namespace {

Engine::IO::Template Read(const std::string& controller) {
  const std::string text = "name: door\n"
                           "components:\n"
                           "  - Engine.Animation.Animator: {controller: " + controller + "}\n";
  return Engine::IO::Template::Read(Engine::IO::ParseYaml(text, "Templates/door.yaml"), ResourcesContext::ReadContext());
}

class AnimatorControllers : public ::testing::Test {
 protected:
  AnimatorControllers() {
    // A single key at time 0 holds scale.x at 3, so the exact length of a step does not matter to
    // the check.
    assets.Write("Animations/Door/open.yaml", "length: 1\nloop: true\ncurves:\n  - {property: scale.x, keys: [[0, 3]]}\n");
    // The clip is named relative to Animations/ and without .yaml: Door/open means
    // Animations/Door/open.yaml.
    assets.Write("Animations/Door/door.controller.yaml",
                 "parameters: [{name: open, type: bool}]\nlayers:\n  - states: [{name: Open, clip: Door/open}]\n");
    ResourcesContext::SetRoot(assets.root());
  }
  Testing::AssetFolder assets;
  Runtime runtime;
};

TEST_F(AnimatorControllers, ATemplatesAnimatorPlaysTheNamedControllerSharedByEveryInstance) {
  const auto tmpl = Read("Door/door.controller");
  Engine::Object& a = tmpl.Instantiate(runtime.world());
  Engine::Object& b = tmpl.Instantiate(runtime.world());
  auto* animator = a.GetComponent<Engine::Animation::Animator>();
  ASSERT_NE(animator, nullptr);
  // Addresses are compared, not contents: the animator has to hold the very controller that the
  // run's assets hand out.
  EXPECT_EQ(animator->controller(), &ResourcesContext::AnimationAssets().GetController("Door/door.controller"));
  EXPECT_EQ(animator->controller(), b.GetComponent<Engine::Animation::Animator>()->controller());
  // Steps the animator by hand, without a world frame, so the scale checked below comes from this
  // one call.
  animator->Step(0.1f);
  EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "Open");
  EXPECT_FLOAT_EQ(a.transform().localScale().x, 3.0f);
}

TEST_F(AnimatorControllers, AMissingControllerNamesTheTemplatesLineAndKey) {
  try {
    // Read has to throw by itself: a missing controller is found while the template is read,
    // before anything is instantiated.
    Read("Door/window.controller");
    ADD_FAILURE() << "a template naming a missing controller was read";
  } catch (const std::exception& e) {
    const std::string message = e.what();
    EXPECT_NE(message.find("Templates/door.yaml:3"), std::string::npos) << message;
    EXPECT_NE(message.find("controller"), std::string::npos) << message;
  }
}

TEST_F(AnimatorControllers, ABrokenControllerKeepsItsOwnError) {
  assets.Write("Animations/Door/broken.controller.yaml", "layers:\n  - states: [{name: A, clip: Door/missing}]\n");
  try {
    Read("Door/broken.controller");
    ADD_FAILURE() << "a template naming a broken controller was read";
  } catch (const std::exception& e) {
    EXPECT_NE(std::string(e.what()).find("broken.controller.yaml:2: clip: no clip named 'Door/missing'"), std::string::npos)
        << e.what();
  }
}

}  // namespace
}  // namespace Kestro::Managers
