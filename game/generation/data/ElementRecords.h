#pragma once
// The plain records a block is made of: where an element sits, its one box collider, its shadow
// mode, and the data of one static and one dynamic element. They are copied by value into the
// elements when a block is laid. The capture functions read them from a scene object, which is how
// a hand-built block is turned into data.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Fwd.h"
#include "engine/core/Reflection.h"
#include "game/generation/cyclers/CyclerData.h"

namespace Engine::Render {
class Material;
}  // namespace Engine::Render

namespace Kestro::Application::Generation {

// The renderer's shadow modes. Our renderer casts or does not; two-sided and shadows-only cast.
enum class ShadowCastingMode : std::int32_t { Off = 0, On = 1, TwoSided = 2, ShadowsOnly = 3 };

struct TransformInfo {
  KESTRO_RECORD(TransformInfo)
  glm::vec3 position{0.0f};               // from the block's origin
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 scale{1.0f};
  std::int32_t layer = 0;                 // collision and rendering layer

  // The object's position and rotation, its local scale and its layer.
  static TransformInfo Capture(const Engine::Object& object);
};

struct CollidersInfo {
  KESTRO_RECORD(CollidersInfo)
  bool isEnabled = false;
  bool isTrigger = false;
  glm::vec3 center{0.0f};
  glm::vec3 size{0.0f};

  // From the first box collider on the object or below it; none gives both flags off and zeros.
  static CollidersInfo Capture(const Engine::Object& object);
};

struct ShadowsInfo {
  KESTRO_RECORD(ShadowsInfo)
  ShadowCastingMode shadowCastingMode = ShadowCastingMode::Off;

  // From the first mesh renderer on the object or below it; none gives Off.
  static ShadowsInfo Capture(const Engine::Object& object);
};

struct StaticGenerationElementData {
  KESTRO_RECORD(StaticGenerationElementData)
  TransformInfo transformInfo;
  CollidersInfo collidersInfo;
  ShadowsInfo shadowsInfo;
  std::string mesh;        // the authored mesh, for reference only
  std::string meshName;    // looked up in the current location's mesh table; "" draws nothing
  Engine::Render::Material* material = nullptr;
};

struct DynamicGenerationElementData {
  KESTRO_RECORD(DynamicGenerationElementData)
  TransformInfo transformInfo;
  std::vector<CyclerData> cyclersData;
  std::string obstacleTypeString;  // full class name of the element to lay
};

}  // namespace Kestro::Application::Generation

KESTRO_DECLARE_ENUM(Kestro::Application::Generation::ShadowCastingMode)
