#pragma once
// What block data says about one cycler of an element: which cycler (its object's name and its
// class), its points, and its delays. Points carry the authored completion callbacks in templates;
// block data gives points without callbacks, and the cycler keeps its own.
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Reflection.h"
#include "engine/tween/Ease.h"
#include "framework/scene/ui/ButtonCallback.h"

namespace Kestro::Application::Generation {

class Cycler;

struct CyclerPoint {
  KESTRO_RECORD(CyclerPoint)
  bool isAdditive = false;  // by `vector` rather than to it
  glm::vec3 vector{0.0f};
  float time = 1.0f;        // seconds
  Engine::Tweening::Ease ease = Engine::Tweening::Ease::Linear;
  Kestro::Entities::ButtonCallbacks onComplete;  // run when the point is reached
};

struct CyclerData {
  KESTRO_RECORD(CyclerData)
  std::string name;              // the scene name of the cycler's object inside the element
  std::string cyclerTypeString;  // the cycler's full class name
  std::vector<CyclerPoint> points;
  float startDelay = 0.0f;
  float delayBetweenCycles = 0.0f;

  // The cycler's object name, class, points and delays.
  static CyclerData Capture(const Cycler& cycler);
};

}  // namespace Kestro::Application::Generation

KESTRO_DECLARE_ENUM(Engine::Tweening::Ease)
