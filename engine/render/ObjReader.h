#pragma once
// A small Wavefront OBJ reader: v, vt, vn and f (polygons are fanned into triangles; v, v/vt,
// v//vn, v/vt/vn and negative indices). Faces without normals get flat face normals. Coordinates
// are taken as they are (+y up, +z forward); other statements are ignored.
#include <string>

#include "engine/render/Mesh.h"

namespace Engine::Render {

// Throws std::runtime_error with "<name>:<line>: ..." on a malformed line.
Mesh ReadObj(const std::string& text, const std::string& nameForErrors);

}  // namespace Engine::Render
