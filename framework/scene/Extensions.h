#pragma once
// Small operations on engine types that the game calls as if they were their own.
#include "engine/core/Color.h"
#include "framework/scene/Fwd.h"

namespace Engine::Render {
enum class ParticleShape;
}  // namespace Engine::Render

namespace Kestro::Entities {

struct Material_Color {
  // "_BaseColor" = (r, g, b, 1); the colour's own alpha is not used.
  static void SetColor(Engine::Render::Material& material, float r, float g, float b);
  static void SetColor(Engine::Render::Material& material, const Engine::Color& color);
};

struct ParticleSystem_Shape {
  static void SetShapeType(Engine::Render::ParticleSystem& particles, Engine::Render::ParticleShape type);
  // The shape becomes the mesh.
  static void SetShapeMesh(Engine::Render::ParticleSystem& particles, Engine::Render::Mesh* mesh);
};

struct ParticleSystem_Emission {
  static void SetEmission(Engine::Render::ParticleSystem& particles, bool enable);
  static bool GetEmission(const Engine::Render::ParticleSystem& particles);
  static void SetEmissionRate(Engine::Render::ParticleSystem& particles, float rate);  // over time
};

}  // namespace Kestro::Entities
