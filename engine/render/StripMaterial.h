#pragma once
// The material effect renderers (particles, trails, lines, sprites) fall back on when none is set.
#include <memory>
#include <string>

#include "engine/render/Material.h"

namespace Engine::Render {

std::unique_ptr<Material> MakeDefaultEffectMaterial(const std::string& shader, const std::string& name);

}  // namespace Engine::Render
