/*
 * Checks how button callbacks are resolved and called. CallbackReceiver registers its methods with
 * reflection and records each call as text; the tests build lists of target, component name,
 * method name and argument string, and pass them to InvokeCallbacks. The returned count and the
 * recorded calls together show which entries ran, in what order and with which arguments.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/World.h"
#include "framework/scene/ui/ButtonCallback.h"

namespace Kestro::Testing {

// A receiver with methods bound by name, as a screen registers its button handlers.
class CallbackReceiver : public Engine::Behaviour {
  KESTRO_REFLECTED(CallbackReceiver)

 public:
  std::vector<std::string> calls;
  void OnNextClicked() { calls.push_back("next"); }
  void OnCount(std::int32_t n) { calls.push_back("count " + std::to_string(n)); }
  void OnName(const std::string& s) { calls.push_back("name " + s); }
};

KESTRO_TYPE(CallbackReceiver, "Kestro.Testing.CallbackReceiver", Engine::Behaviour)
void CallbackReceiver::Reflect(Engine::TypeBuilder<CallbackReceiver>& t) {
  // Callbacks find methods by these registered strings, so a method left out here could not be
  // called by name.
  t.method("OnNextClicked", &CallbackReceiver::OnNextClicked)
      .method("OnCount", &CallbackReceiver::OnCount)
      .method("OnName", &CallbackReceiver::OnName);
}

namespace {

using Kestro::Entities::ButtonCallback;
using Kestro::Entities::InvokeCallbacks;

// The three entries give the component as an empty name, a full type name and a short one, and all
// reach the same receiver. The string "42" arrives as an integer and is recorded as "count 42".
TEST(ButtonCallbacks, CallMethodsByNameInOrderWithConvertedArguments) {
  Engine::World world;
  auto& target = world.CreateObject("screen");
  auto& receiver = target.AddComponent<CallbackReceiver>();
  const Kestro::Entities::ButtonCallbacks callbacks{
      {&target, "", "OnCount", "42"},
      {&target, "Kestro.Testing.CallbackReceiver", "OnNextClicked", ""},
      {&target, "CallbackReceiver", "OnName", "go"},
  };
  EXPECT_EQ(InvokeCallbacks(callbacks), 3);
  EXPECT_EQ(receiver.calls, (std::vector<std::string>{"count 42", "next", "name go"}));
}

TEST(ButtonCallbacks, UnknownMethodsAndWrongComponentsAreSkippedWithAWarning) {
  Engine::World world;
  auto& target = world.CreateObject("screen");
  auto& receiver = target.AddComponent<CallbackReceiver>();
  const Kestro::Entities::ButtonCallbacks callbacks{
      {&target, "", "OnMissing", ""},
      {&target, "Engine.UI.Image", "OnNextClicked", ""},  // the object has no such component
      {nullptr, "", "OnNextClicked", ""},                 // an unbound entry
      {&target, "", "OnNextClicked", ""},
  };
  // Three of the four entries cannot be resolved. The good one stands last, which shows that a
  // failed entry does not stop the list.
  EXPECT_EQ(InvokeCallbacks(callbacks), 1);
  EXPECT_EQ(receiver.calls, (std::vector<std::string>{"next"}));
  EXPECT_TRUE(world.log().Contains("OnMissing"));
}

}  // namespace
}  // namespace Kestro::Testing
