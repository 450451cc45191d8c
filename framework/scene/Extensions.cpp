/*
 * Thin setters that write straight to a material or particle system passed by reference, holding
 * no state between calls. Material colours go to the same property that Base uses for meshes, so
 * both act on one value.
 */
#include "framework/scene/Extensions.h"

#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "framework/scene/Base.h"

namespace Kestro::Entities {

void Material_Color::SetColor(Engine::Render::Material& material, float r, float g, float b) {
  material.SetColor(Base::materialColorValue, Engine::Color(r, g, b, 1.0f));
}
void Material_Color::SetColor(Engine::Render::Material& material, const Engine::Color& color) {
  // Passing three channels on drops the alpha: (0.2, 0.4, 0.6, 0.3) is stored with alpha 1.
  SetColor(material, color.r, color.g, color.b);
}

void ParticleSystem_Shape::SetShapeType(Engine::Render::ParticleSystem& particles, Engine::Render::ParticleShape type) {
  // Leaves shapeMesh as it was.
  particles.shape = type;
}
void ParticleSystem_Shape::SetShapeMesh(Engine::Render::ParticleSystem& particles, Engine::Render::Mesh* mesh) {
  particles.shape = Engine::Render::ParticleShape::Mesh;
  particles.shapeMesh = mesh;
}

void ParticleSystem_Emission::SetEmission(Engine::Render::ParticleSystem& particles, bool enable) {
  particles.emissionEnabled = enable;
}
bool ParticleSystem_Emission::GetEmission(const Engine::Render::ParticleSystem& particles) {
  return particles.emissionEnabled;
}
void ParticleSystem_Emission::SetEmissionRate(Engine::Render::ParticleSystem& particles, float rate) {
  // Changes the rate only; the emission switch is separate, so setting a rate does not turn
  // emission on.
  particles.rateOverTime = rate;
}

}  // namespace Kestro::Entities
