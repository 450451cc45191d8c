#pragma once
// The GPU side of a mesh or texture, made lazily by the device the first time it is drawn. When the
// asset dies the names go to the device's trash (if the device still lives) and are deleted at
// the start of its next frame, on the thread that owns the context.
#include <cstdint>
#include <memory>
#include <vector>

namespace Engine::Render {

struct GpuTrash {
  std::vector<std::uint32_t> buffers, vertexArrays, textures, framebuffers;
};

struct GpuHandle {
  std::weak_ptr<GpuTrash> trash;
  std::uint32_t vertexArray = 0, vertexBuffer = 0, indexBuffer = 0;
  std::uint32_t texture = 0, depthTexture = 0, framebuffer = 0;
  std::uint64_t version = 0;     // asset version uploaded
  std::size_t capacity = 0;      // bytes reserved in the vertex buffer (dynamic meshes)
  std::size_t indexCapacity = 0;

  GpuHandle() = default;
  GpuHandle(const GpuHandle&) = delete;
  GpuHandle& operator=(const GpuHandle&) = delete;
  ~GpuHandle();
};

}  // namespace Engine::Render
