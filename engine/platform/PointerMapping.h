#pragma once
// Window pixels (origin top-left, y down) to canvas units (1920 high, width by aspect, origin
// bottom-left) — the space every pointer event of the game is in.
#include <glm/glm.hpp>

namespace Engine::Platform {

glm::vec2 CanvasSize(glm::ivec2 windowSize);
glm::vec2 WindowToCanvas(glm::vec2 windowPixel, glm::ivec2 windowSize);

}  // namespace Engine::Platform
