#pragma once
// Every material of the resource folder "Materials", by name. Built by its class initialiser at
// boot, or on first use before that.
#include <string>
#include <vector>

#include "framework/scene/Fwd.h"

namespace Kestro::Managers {

class MaterialsManager {
 public:
  static constexpr const char* materialsFolderName = "Materials";

  // Loads and indexes every material; a second one of a name fails with
  // "Material with name <b>NAME</b> already added to the dictionary".
  static void Initialize();
  // std::out_of_range "Material with name <b>NAME</b> did not found" when missing.
  static Engine::Render::Material& GetMaterialByName(const std::string& name);
  static const std::vector<Engine::Render::Material*>& GetMaterials();  // load order
};

}  // namespace Kestro::Managers
