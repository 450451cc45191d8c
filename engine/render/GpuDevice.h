#pragma once
// The GPU device as the world outside the renderer sees it: made once a GL context is current (the
// window or an off-screen capture makes one), handed to the renderer, destroyed before the context
// goes. Its GL side lives in engine/render/detail/ and is the renderer's own business.
//
//   auto device = Engine::Render::MakeGpuDevice(window.procLoader());
//   renderer.SetDevice(device.get());
#include <memory>
#include <string>

#include "engine/render/Fwd.h"

namespace Engine::Render {

class GpuDevice;

struct GpuDeviceDeleter {
  void operator()(GpuDevice* device) const;
};
using GpuDevicePtr = std::unique_ptr<GpuDevice, GpuDeviceDeleter>;

using GlProcLoader = void* (*)(const char*);

// Throws std::runtime_error when an entry point is missing or the context is older than 3.3.
GpuDevicePtr MakeGpuDevice(GlProcLoader loader);
// "version | renderer" of the context the device was made in.
std::string DescribeGpuDevice(const GpuDevice& device);

}  // namespace Engine::Render
