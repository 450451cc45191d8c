#pragma once
// Window pixels (origin top-left, y down) to canvas units (1920 high, width by aspect, origin
// bottom-left) — the space every pointer event of the game is in — and the picture's place in a
// window of another shape.
#include <glm/glm.hpp>

namespace Engine::Platform {

glm::vec2 CanvasSize(glm::ivec2 windowSize);
glm::vec2 WindowToCanvas(glm::vec2 windowPixel, glm::ivec2 windowSize);

// Where a picture of the given shape (width:height) sits in an area: as large as fits, centred,
// with bars on the two other sides. `origin` is the offset from the area's top-left corner (or
// bottom-left: the bars are even, so both read the same up to one pixel). An aspect of {0, 0}
// fills the whole area.
struct PictureRect {
  glm::ivec2 origin{0};
  glm::ivec2 size{1};
  bool operator==(const PictureRect&) const = default;
};
PictureRect FitPicture(glm::ivec2 area, glm::ivec2 aspect);

// A window point to canvas units of a picture placed at `picture` (window units); a point on a
// bar lands on the nearest edge of the picture.
glm::vec2 WindowToPicture(glm::vec2 windowPixel, const PictureRect& picture);

}  // namespace Engine::Platform
