// Native plug-in answers delivered to the "events" object (privacy, promotion, prompt, share).
// The first byte picks the message; the rest is its text.
#include <string>

#include "engine/core/World.h"
#include "framework/core/Events.h"
#include "framework/core/Runtime.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const char* const messages[] = {"OnPrivacy", "OnPromotion", "OnPromptResponse", "OnShare"};
  static Kestro::Runtime* runtime = [] {
    auto* r = new Kestro::Runtime();
    Kestro::Events::CreateSceneObject(r->world());
    return r;
  }();
  const std::size_t message = Kestro::Fuzz::Select(data, size, 4);
  runtime->world().SendMessage(Kestro::Events::instanceName, messages[message], Kestro::Fuzz::Text(data, size));
  return 0;
}
