#include "engine/render/GpuHandle.h"

namespace Engine::Render {

GpuHandle::~GpuHandle() {
  auto bin = trash.lock();
  if (!bin) return;  // the context is gone, and its names with it
  if (vertexBuffer) bin->buffers.push_back(vertexBuffer);
  if (indexBuffer) bin->buffers.push_back(indexBuffer);
  if (vertexArray) bin->vertexArrays.push_back(vertexArray);
  if (texture) bin->textures.push_back(texture);
  if (depthTexture) bin->textures.push_back(depthTexture);
  if (framebuffer) bin->framebuffers.push_back(framebuffer);
}

}  // namespace Engine::Render
