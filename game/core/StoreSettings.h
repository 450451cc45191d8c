#pragma once
// The store's settings asset "settings.store": where item models sit when they are drawn into
// their pictures, and the looks of the items (the catalogue points into `itemRepresentations`).
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/core/Reflection.h"
#include "framework/resources/settings/BaseSettings.h"

namespace Kestro::Application::Settings {

// A placement: position, Euler angles in degrees, scale.
struct TRS {
  KESTRO_RECORD(TRS)

  glm::vec3 position{0.0f};
  glm::vec3 rotation{0.0f};
  glm::vec3 scale{1.0f};
};

// One item's look: its mesh (by name, from "Models") and the two sprites the lucky box shows. A
// pole's mesh is the whole pole; a skin's is what it wears on the runner's head, and its body
// colour dresses every part of the figure in the runner's body material.
struct ItemRepresentation {
  KESTRO_RECORD(ItemRepresentation)

  std::string mesh;
  std::string outlineSprite;
  std::string fillSprite;
  Engine::Color bodyColor{1.0f, 1.0f, 1.0f, 1.0f};
};

class Store : public Kestro::Settings::BaseSettings {
  KESTRO_REFLECTED(Store)

 public:
  static constexpr const char* assetName = "settings.store";

  TRS stickRendererParams;
  TRS skinRendererParams;
  std::vector<ItemRepresentation> itemRepresentations;
};

}  // namespace Kestro::Application::Settings
