#pragma once
// One colour scheme of a location: ambient, sun, fog, track and decoration colours. A data asset
// under "ColorSchemes/"; a location has its schemes numbered by `schemeIndex`.
#include <cstdint>

#include "engine/core/Color.h"
#include "engine/core/Reflection.h"

namespace Kestro::Application::Generation {

class Scheme : public Engine::Reflected {
  KESTRO_REFLECTED(Scheme)

 public:
  std::int32_t locationIndex = 0;
  std::int32_t schemeIndex = 0;
  Engine::Color skyColor;
  Engine::Color equatorColor;
  Engine::Color groundColor;
  Engine::Color directionalLightColor;
  float directionalIntensity = 1.0f;
  Engine::Color fogStartColor;
  Engine::Color fogEndColor;
  Engine::Color platformsColor;
  Engine::Color decorationsColor;
};

}  // namespace Kestro::Application::Generation
