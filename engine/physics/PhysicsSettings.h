#pragma once
// The physics settings asset: gravity and which layer pairs collide. In YAML:
//   gravity: [0, -9.81, 0]
//   ignoreCollisions:            # every pair not listed collides
//     - [Coin, Coin]
//     - [Stick, Character]
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace Engine::Physics {

struct LayerPair {
  std::string a;
  std::string b;
  int line = 0;  // in the source file, for messages
};

struct PhysicsSettings {
  std::string source;  // file name, for messages
  glm::vec3 gravity{0.0f, -9.81f, 0.0f};
  std::vector<LayerPair> ignoreCollisions;
};

// Throws std::runtime_error naming the file, the line and the key on bad input.
PhysicsSettings ParsePhysicsSettings(std::string_view yamlText, std::string_view fileName);
PhysicsSettings LoadPhysicsSettingsFile(const std::string& path);

}  // namespace Engine::Physics
