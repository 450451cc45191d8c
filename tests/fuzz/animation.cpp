// Animation data: clips, animator controllers (their clips by name) and skeletons. The first
// byte picks the reader.
#include <memory>
#include <stdexcept>

#include "engine/animation/AnimationClip.h"
#include "engine/animation/AnimatorController.h"
#include "engine/animation/SkeletonData.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace Engine::Animation;
  // This must run before the text is taken, because it moves the pointer past the selector byte. A
  // first byte of 7 gives 7 % 3 = 1, the controller reader; empty input gives 0.
  const std::size_t reader = Kestro::Fuzz::Select(data, size, 3);
  const std::string text = Kestro::Fuzz::Text(data, size);
  try {
    if (reader == 0) {
      (void)AnimationClip::FromYaml(text, "fuzz.yaml");
    } else if (reader == 1) {
      const auto clip = std::make_shared<AnimationClip>();
      (void)AnimatorController::FromYaml(text, "fuzz.yaml", [&](const std::string& name) {
        // One empty clip serves every name except "missing", which exercises the unresolved clip
        // path.
        return name == "missing" ? nullptr : clip;
      });
    } else {
      (void)SkeletonData::FromYaml(text, "fuzz.yaml");
    }
  } catch (const std::runtime_error&) {
  }
  return 0;
}
