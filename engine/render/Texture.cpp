/*
 * Holds a picture or the description of a render target, with a version number that rises whenever
 * the picture is replaced, so a copy made earlier can be recognised as stale.
 */
#include "engine/render/Texture.h"

#include <utility>

namespace Engine::Render {

KESTRO_TYPE(Texture, "Engine.Render.Texture", void)
void Texture::Reflect(TypeBuilder<Texture>&) {}

Texture::Texture(Image image, std::string n) : name(std::move(n)) { SetImage(std::move(image)); }

// Sets only size and depth; image() stays empty.
std::unique_ptr<Texture> Texture::RenderTarget(int width, int height, int depthBits, std::string n) {
  auto t = std::make_unique<Texture>();
  t->name = std::move(n);
  t->width_ = width;
  t->height_ = height;
  t->depthBits_ = depthBits;
  t->renderTarget_ = true;
  return t;
}

void Texture::SetImage(Image image) {
  image_ = std::move(image);
  width_ = image_.width;
  height_ = image_.height;
  ++version_;
}

// The caller's image holds the previous picture afterwards, and no pixels are copied.
void Texture::SwapImage(Image& image) {
  std::swap(image_, image);
  width_ = image_.width;
  height_ = image_.height;
  ++version_;
}

}  // namespace Engine::Render
