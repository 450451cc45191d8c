/*
 * Registers the fields of an audio reference for reflection and chooses the pitch of a play.
 */
#include "framework/resources/audio/Reference.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/World.h"
#include "framework/core/Runtime.h"

namespace Kestro::Audio {

KESTRO_TYPE(Reference, "Kestro.Audio.Reference", void)
void Reference::Reflect(Engine::TypeBuilder<Reference>& t) {
  // These strings are the keys used in settings assets, so changing one breaks the assets that
  // still use the old key.
  t.field("clip", &Reference::clip)
      .field("chance", &Reference::chance)
      .field("volume", &Reference::volume)
      .field("pitch", &Reference::pitch)
      .field("delay", &Reference::delay)
      .field("spatial", &Reference::spatial)
      .field("randomPitch", &Reference::randomPitch)
      .field("minRandomPitch", &Reference::minRandomPitch)
      .field("maxRandomPitch", &Reference::maxRandomPitch)
      .field("output", &Reference::output);
}

float Reference::GetTargetPitch() const {
  // Returning early leaves the world's generator untouched, so a fixed pitch does not shift later
  // random draws.
  if (!randomPitch) return pitch;
  return Runtime::Current().world().random().Range(minRandomPitch, maxRandomPitch);
}

}  // namespace Kestro::Audio
