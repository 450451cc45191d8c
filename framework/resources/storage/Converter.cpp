/*
 * Finds textures by path, reads render targets back into images and encodes images as PNG. The
 * path and texture overloads all funnel into one read-back function and one encoder. Both the
 * lookup and the read-back first try a replacement function held in the runtime's state and
 * otherwise use the sprite assets and the world's renderer.
 */
#include "framework/resources/storage/Converter.h"

#include <stdexcept>

#include "engine/core/World.h"
#include "engine/platform/Desktop.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/Renderer.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Runtime.h"
#include "framework/resources/scenes/ResourcesContext.h"

namespace Kestro::Managers {

namespace {

struct ConverterState {
  Converter::Sources sources;
};

ConverterState& State() { return Runtime::Current().Slot<ConverterState>(); }

const Engine::Render::Texture* FindDefault(const std::string& path) {
  // A view avoids copying the path. The eight characters removed are "Sprites/", so "Sprites/hero"
  // and "hero" find the same sprite.
  std::string_view name = path;
  if (name.starts_with("Sprites/")) name.remove_prefix(8);
  try {
    return &ResourcesContext::RenderAssets().GetSprite(name);
  } catch (const std::exception&) {
    return nullptr;  // reported as an unsupported picture by the caller
  }
}

Engine::Render::Image ReadDefault(const Engine::Render::Texture& target) {
  auto* renderer = Runtime::Current().world().GetSubsystem<Engine::Render::Renderer>();
  // Without a renderer the empty image is turned into an error by the size check in the caller.
  return renderer ? renderer->ReadTarget(target) : Engine::Render::Image{};
}

const Engine::Render::Texture* Find(const std::string& path) {
  // Looked up on each call, so a replacement set through sources() takes effect at the next
  // conversion.
  const auto& find = State().sources.findTexture;
  return find ? find(path) : FindDefault(path);
}

}  // namespace

Converter::Sources& Converter::sources() { return State().sources; }

Engine::Render::Image Converter::ConvertRenderTexture2Texture2D(const Engine::Render::Texture& renderTexture) {
  if (!renderTexture.isRenderTarget()) throw Exceptions::Exception(unsupportedMessage);
  const auto& read = State().sources.readTarget;
  Engine::Render::Image picture = read ? read(renderTexture) : ReadDefault(renderTexture);
  // The size must match as well, so a partial picture from a replacement reader is rejected too.
  if (picture.empty() || picture.width != renderTexture.width() || picture.height != renderTexture.height())
    throw std::runtime_error("The render target \"" + renderTexture.name + "\" could not be read back");
  picture.name = renderTexture.name;
  ++picture.version;
  return picture;
}

Engine::Render::Image Converter::ConvertRenderTexture2Texture2D(const std::string& renderTexturePath) {
  const auto* texture = Find(renderTexturePath);
  if (!texture) throw Exceptions::Exception(unsupportedMessage);
  return ConvertRenderTexture2Texture2D(*texture);
}

std::vector<std::uint8_t> Converter::ConvertTexture2Bitmap(const std::string& texturePath) {
  const auto* texture = Find(texturePath);
  // A render target takes the read-back route even if it also carries an image. A plain texture
  // with an empty image falls through to the same exception as a missing one.
  if (texture && texture->isRenderTarget()) return ConvertRenderTexture2Bitmap(*texture);
  if (texture && !texture->image().empty()) return ConvertTexture2D2Bitmap(texture->image());
  throw Exceptions::Exception(unsupportedMessage);
}

std::vector<std::uint8_t> Converter::ConvertRenderTexture2Bitmap(const Engine::Render::Texture& renderTexture) {
  return ConvertTexture2D2Bitmap(ConvertRenderTexture2Texture2D(renderTexture));
}

std::vector<std::uint8_t> Converter::ConvertTexture2D2Bitmap(const Engine::Render::Image& texture) {
  return Engine::Platform::EncodePng(texture);
}

}  // namespace Kestro::Managers
