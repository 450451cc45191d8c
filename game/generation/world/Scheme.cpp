/*
 * Registers the colour scheme's type and its data names, through which the asset loader fills the
 * lights, fog and material colours that ColorSchemeManager applies.
 */
#include "game/generation/world/Scheme.h"

namespace Kestro::Application::Generation {

KESTRO_TYPE(Scheme, "Kestro.Application.Generation.Scheme", void)
void Scheme::Reflect(Engine::TypeBuilder<Scheme>& t) {
  // `locationIndex` ties the scheme to its location; each loaded location needs at least one
  // match, or LocationsManager::Initialize throws.
  t.field("locationIndex", &Scheme::locationIndex)
      .field("schemeIndex", &Scheme::schemeIndex)
      .field("skyColor", &Scheme::skyColor)
      .field("equatorColor", &Scheme::equatorColor)
      .field("groundColor", &Scheme::groundColor)
      .field("directionalLightColor", &Scheme::directionalLightColor)
      .field("directionalIntensity", &Scheme::directionalIntensity)
      .field("fogStartColor", &Scheme::fogStartColor)
      .field("fogEndColor", &Scheme::fogEndColor)
      .field("platformsColor", &Scheme::platformsColor)
      .field("decorationsColor", &Scheme::decorationsColor);
}

}  // namespace Kestro::Application::Generation
