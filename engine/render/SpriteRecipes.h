#pragma once
// Procedural sprite pictures: white squares, circles, soft dots for particles, rings and rounded
// rectangles (buttons, panels), white on transparent so a tint colours them. Edges are
// anti-aliased over one pixel.
#include <string_view>

#include "engine/render/Image.h"

namespace Engine::Render::SpriteRecipes {

Image WhiteSquare(int size = 4);
Image Circle(int size = 64);
Image SoftCircle(int size = 64);  // alpha falls off from the centre
Image Ring(int size = 64, float thickness = 0.15f);
Image RoundedRect(int width = 128, int height = 128, float radius = 24.0f);
bool IsBuiltIn(std::string_view name);
// A built-in picture by name ("white-square", "circle", "soft-circle", "ring", "rounded-rect").
Image BuiltIn(std::string_view name);

}  // namespace Engine::Render::SpriteRecipes
