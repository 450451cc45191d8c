#pragma once
// Every mesh of the resource folder "Models", by name. Built by its class initialiser at
// boot, or on first use before that.
#include <string>
#include <vector>

#include "framework/scene/Fwd.h"

namespace Kestro::Managers {

class MeshesManager {
 public:
  static constexpr const char* meshesFolderName = "Models";

  // Loads and indexes every mesh; a second one of a name fails with
  // "Mesh with name <b>NAME</b> already added to the dictionary".
  static void Initialize();
  // std::out_of_range "Mesh with name <b>NAME</b> did not found" when missing.
  static Engine::Render::Mesh& GetMeshesByName(const std::string& name);
  static const std::vector<Engine::Render::Mesh*>& GetMeshes();  // load order
};

}  // namespace Kestro::Managers
