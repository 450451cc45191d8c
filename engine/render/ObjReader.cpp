/*
 * Turns OBJ text into a Mesh in one pass over the lines. Positions, normals and texture
 * coordinates collect in separate lists, and each `f` line looks its corners up in them through
 * Resolve, so a face can only use entries that stand above it. Triangles share no vertices: each
 * corner is written out anew, which lets a face without normals carry its own flat one.
 */
#include "engine/render/ObjReader.h"

#include <sstream>
#include <stdexcept>
#include <vector>

#include <fmt/format.h>

namespace Engine::Render {

namespace {
// Indices as written in the file; 0 means not given, which works because OBJ counts from 1.
struct Corner {
  int v = 0, vt = 0, vn = 0;
};

// Turns a 1-based or negative index into a 0-based one. With 8 entries, 1 gives 0, 8 gives 7 and
// -1 gives 7, while 9 and -9 throw.
int Resolve(int index, std::size_t count, const std::string& where) {
  const int n = static_cast<int>(count);
  const int i = index < 0 ? n + index : index - 1;
  if (index == 0 || i < 0 || i >= n) throw std::runtime_error(fmt::format("{}: index {} out of range", where, index));
  return i;
}
}  // namespace

Mesh ReadObj(const std::string& text, const std::string& name) {
  std::vector<glm::vec3> v, vn;
  std::vector<glm::vec2> vt;
  Mesh mesh;
  mesh.name = name;
  std::istringstream lines(text);
  std::string line;
  int lineNumber = 0;
  while (std::getline(lines, line)) {
    ++lineNumber;
    const std::string where = fmt::format("{}:{}", name, lineNumber);
    std::istringstream in(line);
    std::string kind;
    if (!(in >> kind) || kind[0] == '#') continue;
    if (kind == "v" || kind == "vn") {
      glm::vec3 p;
      if (!(in >> p.x >> p.y >> p.z)) throw std::runtime_error(where + ": expected three numbers");
      (kind == "v" ? v : vn).push_back(p);
    } else if (kind == "vt") {
      glm::vec2 t;
      if (!(in >> t.x >> t.y)) throw std::runtime_error(where + ": expected two numbers");
      vt.push_back(t);
    } else if (kind == "f") {
      std::vector<Corner> corners;
      std::string token;
      while (in >> token) {
        Corner c;
        int* slots[3] = {&c.v, &c.vt, &c.vn};
        std::size_t start = 0;
        // Splits on slashes, leaving empty parts at 0: "3//5" gives v = 3, vt = 0, vn = 5. The
        // `<=` lets a trailing slash yield one last empty part.
        for (int k = 0; k < 3 && start <= token.size(); ++k) {
          const std::size_t slash = token.find('/', start);
          const std::string part = token.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
          if (!part.empty()) {
            try {
              *slots[k] = std::stoi(part);
            } catch (const std::exception&) {
              throw std::runtime_error(fmt::format("{}: '{}' is not a face index", where, token));
            }
          }
          if (slash == std::string::npos) break;
          start = slash + 1;
        }
        if (c.v == 0) throw std::runtime_error(fmt::format("{}: '{}' has no vertex index", where, token));
        corners.push_back(c);
      }
      if (corners.size() < 3) throw std::runtime_error(where + ": a face needs three corners");
      // Fans around the first corner: four corners give (0, 1, 2) and (0, 2, 3).
      for (std::size_t k = 1; k + 1 < corners.size(); ++k) {
        const Corner tri[3] = {corners[0], corners[k], corners[k + 1]};
        glm::vec3 p[3];
        for (int j = 0; j < 3; ++j) p[j] = v[static_cast<std::size_t>(Resolve(tri[j].v, v.size(), where))];
        glm::vec3 face = glm::cross(p[1] - p[0], p[2] - p[0]);
        // A triangle without area has a zero cross product, and normalizing that would give NaN,
        // so it gets an up normal.
        face = glm::dot(face, face) > 0 ? glm::normalize(face) : glm::vec3(0, 1, 0);
        for (int j = 0; j < 3; ++j) {
          mesh.positions.push_back(p[j]);
          mesh.normals.push_back(tri[j].vn ? vn[static_cast<std::size_t>(Resolve(tri[j].vn, vn.size(), where))] : face);
          mesh.uvs.push_back(tri[j].vt ? vt[static_cast<std::size_t>(Resolve(tri[j].vt, vt.size(), where))] : glm::vec2(0.0f));
          mesh.indices.push_back(static_cast<std::uint32_t>(mesh.indices.size()));
        }
      }
    }
  }
  mesh.MarkChanged();
  return mesh;
}

}  // namespace Engine::Render
