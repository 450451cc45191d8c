/*
 * Builds a material for the transparent queue with back-face culling off, so thin strips and quads
 * show from both sides.
 */
#include "engine/render/StripMaterial.h"

namespace Engine::Render {

std::unique_ptr<Material> MakeDefaultEffectMaterial(const std::string& shader, const std::string& name) {
  auto m = std::make_unique<Material>(shader, name);
  m->renderQueue = Material::transparentQueue;
  m->cullBack = false;
  return m;
}

}  // namespace Engine::Render
