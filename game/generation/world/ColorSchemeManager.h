#pragma once
// Gives the shown location one of its colour schemes and keeps the choice across launches: the
// first location shown after a start uses the scheme the last run stored, every later location
// change draws and stores a fresh one. The scheme colours the ambient light, the sun, the fog and
// sky, and the shared track and decoration materials; the store has lights of its own.
#include <cstdint>
#include <vector>

#include "game/generation/world/Scheme.h"

namespace Kestro::Application::Managers {

class ColorSchemeManager {
 public:
  static constexpr const char* bootKey = "Kestro.Application.Managers.ColorSchemeManager";
  static constexpr const char* schemesFolder = "ColorSchemes/";
  static constexpr const char* lastSavedSchemeKey = "lastSavedScheme";
  static constexpr const char* fogStartColorPropertyName = "startColor";
  static constexpr const char* fogEndColorPropertyName = "endColor";
  static constexpr const char* decorationMaterialName = "Background";
  static constexpr const char* treesMaterialName = "Background.trees";
  static constexpr const char* bridgeFrontMaterialName = "BridgeFront";
  static constexpr const char* platformMaterialName = "Platforms";
  static constexpr const char* crackMaterialName = "Crack";
  ColorSchemeManager() = delete;

  static void SetScheme(Generation::Scheme* scheme);
  static void UpdateColors();
  static void SetStoreLights();

  static Generation::Scheme* GetCurrentScheme();
  static Generation::Scheme* GetPreviousScheme();
  static Generation::Scheme* GetDefaultScheme();
  static const std::vector<Generation::Scheme*>& GetSchemes();
  static std::int32_t GetLastSavedScheme();
  // The fog colour the last UpdateColors gave the scene: 10 % of the way from the fog's start
  // colour to its end colour, in 8 bits a channel.
  static Engine::Color GetFogColor();

  static void Initialize();

 private:
  static void OnLocationChanged(std::int32_t index);
  static void OnMenuState();
  static void OnStoreState();
  static void OnApplicationFinished();
};

}  // namespace Kestro::Application::Managers
