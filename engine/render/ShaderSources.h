#pragma once
// GLSL 3.30 sources of the built-in shaders, by name.
#include <string_view>

namespace Engine::Render {

struct ShaderSource {
  std::string_view name;
  std::string_view vertex;
  std::string_view fragment;
};

// nullptr when no shader has that name.
const ShaderSource* FindShaderSource(std::string_view name);

}  // namespace Engine::Render
