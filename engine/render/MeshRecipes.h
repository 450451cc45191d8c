#pragma once
// Procedural meshes in the game's low-poly, flat-shaded look. Every recipe is centred on the
// origin, faces wind counter-clockwise seen from outside, and vertex colours carry the baked
// shading tints (a lighter top face, darker sides) that the lit shader multiplies in.
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/render/Mesh.h"

namespace Engine::Render::MeshRecipes {

Mesh Box(glm::vec3 size = glm::vec3(1.0f));
// A slab with chamfered top edges: lighter top, mid-tone chamfer, darker sides and bottom.
Mesh BevelBox(glm::vec3 size = glm::vec3(1.0f), float bevel = 0.1f, float topTint = 1.12f, float sideTint = 0.8f);
Mesh Cylinder(float radius = 0.5f, float height = 1.0f, int sides = 12);   // along y
Mesh Sphere(float radius = 0.5f, int rings = 6, int segments = 10);
Mesh Capsule(float radius = 0.5f, float height = 2.0f, int rings = 4, int segments = 10);  // along y
Mesh Plane(glm::vec2 size = glm::vec2(10.0f), int divisions = 1);            // xz, facing +y
Mesh Quad(glm::vec2 size = glm::vec2(1.0f));                                 // xy, facing -z
// A tube from y = 0 to y = length skinned to `bones` bones spaced evenly along it (bone i sits at
// y = i * length / bones). Weights blend between the two nearest bones so the tube bends smoothly.
Mesh BoneChainTube(float length = 4.0f, float radius = 0.05f, int bones = 4, int rings = 16, int sides = 6);

// Splits shared vertices so every triangle has its own face normal (the flat look).
Mesh FlatShaded(const Mesh& smooth);

}  // namespace Engine::Render::MeshRecipes
