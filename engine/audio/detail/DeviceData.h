#pragma once
// What a device keeps next to a clip (its uploaded buffer). Each device derives its own record;
// the clip only owns them, so a clip can outlive or predate any device.
#include "engine/audio/AudioClip.h"

namespace Engine::Audio {

struct AudioClip::DeviceData {
  virtual ~DeviceData() = default;
};

}  // namespace Engine::Audio
