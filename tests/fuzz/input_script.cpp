// The --script input format.
#include "engine/platform/InputScript.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Only the parser's own error counts as a refusal; any other exception escapes and libFuzzer
  // reports it.
  try {
    (void)Engine::Platform::InputScript::Parse(Kestro::Fuzz::Text(data, size), "fuzz.script");
  } catch (const Engine::Platform::InputScriptError&) {
  }
  return 0;
}
