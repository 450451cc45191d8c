// The web API's answers (YAML from the network).
#include "framework/services/Api.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  (void)Kestro::Api::Api::ParseResponse(Kestro::Fuzz::Text(data, size));  // refusals are nullopt, never a throw
  return 0;
}
