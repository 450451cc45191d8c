#pragma once
// A texture: an image uploaded on first use, or a render target (colour + depth) that cameras
// draw into off-screen. Render targets can be read back into an Image.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Reflection.h"
#include "engine/render/GpuHandle.h"
#include "engine/render/Image.h"

namespace Engine::Render {

enum class TextureFilter { Linear, Point };

class Texture : public Reflected {
  KESTRO_REFLECTED(Texture)

 public:
  Texture() = default;
  explicit Texture(Image image, std::string name = {});
  // A render target of this size with a depth buffer of depthBits (0, 16 or 24).
  static std::unique_ptr<Texture> RenderTarget(int width, int height, int depthBits = 24, std::string name = {});

  std::string name;
  TextureFilter filter = TextureFilter::Linear;
  bool repeat = false;

  int width() const { return width_; }
  int height() const { return height_; }
  bool isRenderTarget() const { return renderTarget_; }
  int depthBits() const { return depthBits_; }
  const Image& image() const { return image_; }
  void SetImage(Image image);
  // Takes `image` as the new picture and hands back the previous one in its place, so that a
  // picture redrawn again and again (a label's text) reuses the same two buffers.
  void SwapImage(Image& image);
  std::uint64_t version() const { return version_; }

  mutable std::shared_ptr<GpuHandle> gpu;

 private:
  Image image_;
  int width_ = 0, height_ = 0, depthBits_ = 0;
  bool renderTarget_ = false;
  std::uint64_t version_ = 1;
};

}  // namespace Engine::Render
