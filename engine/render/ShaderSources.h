#pragma once
// GLSL 3.30 sources of the built-in shaders, by name. A shader may come in variants: the device
// compiles it with a #define per feature the frame uses (ShaderFeature), so a frame without point
// lights runs no point-light loop and one without a shadow map samples none.
#include <cstdint>
#include <string>
#include <string_view>

namespace Engine::Render {

// Bit flags of the features a variant is compiled with.
struct ShaderFeature {
  static constexpr std::uint32_t None = 0;
  static constexpr std::uint32_t PointLights = 1u << 0;  // KESTRO_POINT_LIGHTS
  static constexpr std::uint32_t Shadows = 1u << 1;      // KESTRO_SHADOWS
  static constexpr std::uint32_t Fog = 1u << 2;          // KESTRO_FOG
  static constexpr std::uint32_t All = PointLights | Shadows | Fog;
};

struct ShaderSource {
  std::string_view name;
  std::string_view vertex;
  std::string_view fragment;
  std::uint32_t features = ShaderFeature::None;  // the ones its text knows about
};

// The text of one stage for a set of features: the #version line, then a #define for each feature
// the shader knows and the set holds, then the rest.
std::string ShaderVariantText(std::string_view stage, std::uint32_t features);

// nullptr when no shader has that name.
const ShaderSource* FindShaderSource(std::string_view name);

}  // namespace Engine::Render
