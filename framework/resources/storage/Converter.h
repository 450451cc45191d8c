#pragma once
// Turns pictures into PNG file bytes for sharing: render targets are read back from the GPU, plain
// pictures are encoded as they are.
//
// Textures are found by resource path through the runtime's texture lookup (by default the
// sprites of the run's asset folder), render targets read back through the world's renderer; the
// application or a test may replace either.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/Texture.h"

namespace Kestro::Managers {

class Converter {
 public:
  static constexpr const char* unsupportedMessage =
      "Converter can process only <b>RenderTexture</b> or <b>Texture2D</b>.";

  struct Sources {
    // The texture at a resource path, or null.
    std::function<const Engine::Render::Texture*(const std::string& path)> findTexture;
    // The pixels of a render target, top row first; an empty picture when it cannot be read.
    std::function<Engine::Render::Image(const Engine::Render::Texture& target)> readTarget;
  };
  static Sources& sources();

  // A new picture of the target's size with all its pixels. std::runtime_error when the target
  // cannot be read back (no graphics device); Exceptions::Exception with unsupportedMessage when
  // it is no render target.
  static Engine::Render::Image ConvertRenderTexture2Texture2D(const Engine::Render::Texture& renderTexture);
  static Engine::Render::Image ConvertRenderTexture2Texture2D(const std::string& renderTexturePath);
  // PNG bytes of the texture at the path: a render target read back, a picture as it is; anything
  // else (or nothing there) throws Exceptions::Exception with unsupportedMessage.
  static std::vector<std::uint8_t> ConvertTexture2Bitmap(const std::string& texturePath);
  static std::vector<std::uint8_t> ConvertRenderTexture2Bitmap(const Engine::Render::Texture& renderTexture);
  static std::vector<std::uint8_t> ConvertTexture2D2Bitmap(const Engine::Render::Image& texture);
};

}  // namespace Kestro::Managers
