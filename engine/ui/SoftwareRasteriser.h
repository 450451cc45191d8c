#pragma once
// Fills a draw list into a CPU image the way the renderer draws it (nearest sampling, straight
// alpha "source over", scissor clipping, pixel centres at +0.5, top-left fill rule so the two
// triangles of a quad never blend twice). Lets tests check the canvas pixel by pixel without GL.
#include <glm/glm.hpp>

#include "engine/render/Image.h"
#include "engine/ui/CanvasDrawList.h"

namespace Engine::UI {

// A target of that size filled with one colour (0..255 per channel). Like screen read-backs it is
// stored top row first, so it can be written as a PNG as it stands.
Render::Image MakeTarget(int width, int height, glm::u8vec4 fill = {0, 0, 0, 255});
void Rasterise(const CanvasDrawList& list, Render::Image& target);
// Pixel (x, y) with y counted from the bottom row.
glm::u8vec4 PixelAt(const Render::Image& image, int x, int y);

}  // namespace Engine::UI
