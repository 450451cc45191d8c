/*
 * Builds ready-made meshes from a few dimensions, with y as the up axis. Boxes, planes and
 * cylinders are assembled from quads and triangles that own their vertices, which gives hard
 * edges; spheres and capsules start as a shared-vertex grid from Lathe that FlatShaded splits into
 * separate triangles. BoneChainTube instead keeps smooth normals and adds skin weights. Recipes
 * end in MarkChanged, directly or through FlatShaded, so the bounds are current on return.
 */
#include "engine/render/MeshRecipes.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace Engine::Render::MeshRecipes {

namespace {

// Adds a flat quad a-b-c-d (in order around its edge); flips it if needed so that it faces `outward`.
void AddQuad(Mesh& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 outward, glm::vec4 color) {
  // The cross product shows which way the given order faces. For a (0,0,0), b (1,0,0), c (1,0,1)
  // it is (0,-1,0), so with outward +y the order becomes a, d, c, b. The uvs are dealt out after
  // the swap, so a flip also mirrors them about the a-c diagonal.
  glm::vec3 n = glm::cross(b - a, c - a);
  if (glm::dot(n, outward) < 0.0f) {
    std::swap(b, d);
    n = -n;
  }
  n = glm::normalize(n);
  const auto base = static_cast<std::uint32_t>(m.positions.size());
  const glm::vec3 p[4] = {a, b, c, d};
  const glm::vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (int i = 0; i < 4; ++i) {
    m.positions.push_back(p[i]);
    m.normals.push_back(n);
    m.uvs.push_back(uv[i]);
    m.colors.push_back(color);
  }
  for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) m.indices.push_back(base + i);
}

void AddTriangle(Mesh& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 outward, glm::vec4 color) {
  glm::vec3 n = glm::cross(b - a, c - a);
  if (glm::dot(n, outward) < 0.0f) {
    std::swap(b, c);
    n = -n;
  }
  // A triangle without area has no normal of its own and takes outward as given, so callers pass a
  // unit vector.
  n = glm::length(n) > 0.0f ? glm::normalize(n) : outward;
  const auto base = static_cast<std::uint32_t>(m.positions.size());
  for (const auto& p : {a, b, c}) {
    m.positions.push_back(p);
    m.normals.push_back(n);
    m.uvs.push_back(glm::vec2(0.5f));
    m.colors.push_back(color);
  }
  for (std::uint32_t i : {0u, 1u, 2u}) m.indices.push_back(base + i);
}

// A grey vertex colour with full alpha; values above 1 are let through, as with the 1.08 of the
// cylinder's top.
glm::vec4 Tint(float t) { return {t, t, t, 1.0f}; }

// A smooth lat-long grid around the y axis: profile(ring) gives (radius, y) for each ring.
template <class Profile>
Mesh Lathe(int rings, int segments, Profile profile) {
  // The grid gets no normals or colours; FlatShaded supplies both afterwards.
  Mesh m;
  for (int r = 0; r <= rings; ++r) {
    const glm::vec2 ry = profile(r);
    // The first column is repeated at the end, because the seam needs u = 0 on one side and u = 1
    // on the other: 8 segments make 9 vertices per ring.
    for (int s = 0; s <= segments; ++s) {
      const float a = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
      m.positions.push_back({ry.x * std::cos(a), ry.y, ry.x * std::sin(a)});
      m.uvs.push_back({static_cast<float>(s) / segments, static_cast<float>(r) / rings});
    }
  }
  const int row = segments + 1;
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < segments; ++s) {
      // With 8 segments a row is 9 long, so r = 1, s = 2 gives i0 = 11, i1 = 12, i2 = 20 and i3 =
      // 21.
      const auto i0 = static_cast<std::uint32_t>(r * row + s), i1 = i0 + 1;
      const auto i2 = static_cast<std::uint32_t>(i0 + row), i3 = i2 + 1;
      // Rings go upwards and segments turn from +x towards +z: (i0, i2, i1) faces outwards.
      m.indices.insert(m.indices.end(), {i0, i2, i1, i1, i2, i3});
    }
  return m;
}

}  // namespace

Mesh FlatShaded(const Mesh& smooth) {
  Mesh m;
  m.name = smooth.name;
  for (std::size_t t = 0; t + 2 < smooth.indices.size(); t += 3) {
    const glm::vec3 a = smooth.positions[smooth.indices[t]], b = smooth.positions[smooth.indices[t + 1]],
                    c = smooth.positions[smooth.indices[t + 2]];
    const glm::vec3 n = glm::cross(b - a, c - a);
    // Compares a squared length, so the limit is a cross product about 1e-7 long; very small
    // triangles are dropped as well.
    if (glm::dot(n, n) < 1e-14f) continue;  // degenerate (poles of a sphere)
    const glm::vec3 normal = glm::normalize(n);
    for (int k = 0; k < 3; ++k) {
      const auto i = smooth.indices[t + k];
      m.positions.push_back(smooth.positions[i]);
      m.normals.push_back(normal);
      m.uvs.push_back(i < smooth.uvs.size() ? smooth.uvs[i] : glm::vec2(0.0f));
      m.colors.push_back(i < smooth.colors.size() ? smooth.colors[i] : glm::vec4(1.0f));
      // Vertices and indices grow together here, so the index count before the push is also the
      // number of the vertex just added.
      m.indices.push_back(static_cast<std::uint32_t>(m.indices.size()));
    }
  }
  m.MarkChanged();
  return m;
}

Mesh Box(glm::vec3 size) {
  Mesh m;
  m.name = "box";
  const glm::vec3 h = size * 0.5f;
  for (int axis = 0; axis < 3; ++axis)
    for (float sign : {-1.0f, 1.0f}) {
      glm::vec3 n(0.0f);
      n[axis] = sign;
      // The other two axes in cyclic order: axis 1 gives u = 2 and v = 0. The corners then wind
      // towards the positive side, and AddQuad turns them round for the negative one.
      const int u = (axis + 1) % 3, v = (axis + 2) % 3;
      glm::vec3 corner[4];
      const float su[4] = {-1, 1, 1, -1}, sv[4] = {-1, -1, 1, 1};
      for (int i = 0; i < 4; ++i) {
        corner[i][axis] = sign * h[axis];
        corner[i][u] = su[i] * h[u];
        corner[i][v] = sv[i] * h[v];
      }
      AddQuad(m, corner[0], corner[1], corner[2], corner[3], n, glm::vec4(1.0f));
    }
  m.MarkChanged();
  return m;
}

Mesh BevelBox(glm::vec3 size, float bevel, float topTint, float sideTint) {
  Mesh m;
  m.name = "bevel-box";
  const glm::vec3 h = size * 0.5f;
  // Staying under the smallest half-size keeps some area in the inset top: a box of (2, 1, 2)
  // limits the bevel to 0.475.
  const float b = std::clamp(bevel, 0.0f, std::min({h.x, h.y, h.z}) * 0.95f);
  const float top = h.y, edge = h.y - b;
  // The chamfer is a touch brighter than midway between top and side. Tints of 1.0 and 0.8 give it
  // 0.95, and the bottom 0.56.
  const glm::vec4 topColor = Tint(topTint), chamfer = Tint((topTint + sideTint) * 0.5f + 0.05f),
                  side = Tint(sideTint), bottom = Tint(sideTint * 0.7f);
  // Top face, inset by the bevel.
  AddQuad(m, {-h.x + b, top, -h.z + b}, {h.x - b, top, -h.z + b}, {h.x - b, top, h.z - b}, {-h.x + b, top, h.z - b},
          {0, 1, 0}, topColor);
  // Bottom face.
  AddQuad(m, {-h.x, -h.y, -h.z}, {h.x, -h.y, -h.z}, {h.x, -h.y, h.z}, {-h.x, -h.y, h.z}, {0, -1, 0}, bottom);
  // Sides up to the bevel line, and the chamfer strips between them and the top face.
  struct Side { glm::vec3 n; glm::vec3 a, c; };  // a, c: the two far corners of the side, xz only
  // The y of these corners is a placeholder; each quad below puts in its own height.
  const Side sides[4] = {
      {{0, 0, 1}, {-h.x, 0, h.z}, {h.x, 0, h.z}},
      {{0, 0, -1}, {-h.x, 0, -h.z}, {h.x, 0, -h.z}},
      {{1, 0, 0}, {h.x, 0, -h.z}, {h.x, 0, h.z}},
      {{-1, 0, 0}, {-h.x, 0, -h.z}, {-h.x, 0, h.z}},
  };
  for (const auto& s : sides) {
    const glm::vec3 a0(s.a.x, -h.y, s.a.z), c0(s.c.x, -h.y, s.c.z), a1(s.a.x, edge, s.a.z), c1(s.c.x, edge, s.c.z);
    AddQuad(m, a0, c0, c1, a1, s.n, side);
    // Inset top corners: move each far corner inwards by the bevel on both horizontal axes.
    auto inset = [&](glm::vec3 p) {
      // Moves the corner towards the centre on both axes, so neighbouring chamfers meet at one
      // point: with b = 0.1, (1, -1) in x and z becomes (0.9, -0.9).
      return glm::vec3(p.x - b * (p.x > 0 ? 1.0f : -1.0f), top, p.z - b * (p.z > 0 ? 1.0f : -1.0f));
    };
    AddQuad(m, a1, c1, inset(s.c), inset(s.a), glm::normalize(s.n + glm::vec3(0, 1, 0)), chamfer);
  }
  m.MarkChanged();
  return m;
}

Mesh Cylinder(float radius, float height, int sides) {
  // With two sides p0 and p1 would lie opposite each other, and their sum below would have no
  // direction to normalize.
  sides = std::max(sides, 3);
  Mesh m;
  m.name = "cylinder";
  const float hy = height * 0.5f;
  for (int s = 0; s < sides; ++s) {
    const float a0 = glm::two_pi<float>() * s / sides, a1 = glm::two_pi<float>() * (s + 1) / sides;
    const glm::vec3 p0(radius * std::cos(a0), 0, radius * std::sin(a0)), p1(radius * std::cos(a1), 0, radius * std::sin(a1));
    // Points out through the middle of the side, which is what AddQuad needs to settle the
    // winding.
    const glm::vec3 mid = glm::normalize(p0 + p1);
    AddQuad(m, p0 + glm::vec3(0, -hy, 0), p1 + glm::vec3(0, -hy, 0), p1 + glm::vec3(0, hy, 0), p0 + glm::vec3(0, hy, 0),
            mid, Tint(0.9f));
    // Each cap is a fan around its centre, one triangle per side.
    AddTriangle(m, {0, hy, 0}, p0 + glm::vec3(0, hy, 0), p1 + glm::vec3(0, hy, 0), {0, 1, 0}, Tint(1.08f));
    AddTriangle(m, {0, -hy, 0}, p0 + glm::vec3(0, -hy, 0), p1 + glm::vec3(0, -hy, 0), {0, -1, 0}, Tint(0.7f));
  }
  m.MarkChanged();
  return m;
}

Mesh Sphere(float radius, int rings, int segments) {
  rings = std::max(rings, 2);
  segments = std::max(segments, 3);
  Mesh smooth = Lathe(rings, segments, [&](int r) {
    // Rings must climb from bottom to top to suit Lathe's winding; 4 rings give -90, -45, 0, 45
    // and 90 degrees.
    const float phi = glm::pi<float>() * (static_cast<float>(r) / rings - 0.5f);  // -pi/2 .. pi/2
    return glm::vec2(radius * std::cos(phi), radius * std::sin(phi));
  });
  Mesh m = FlatShaded(smooth);
  m.name = "sphere";
  return m;
}

Mesh Capsule(float radius, float height, int rings, int segments) {
  rings = std::max(rings, 1);
  segments = std::max(segments, 3);
  // The height includes both caps: height 2 and radius 0.5 leave hemisphere centres at ±0.5. A
  // height below twice the radius gives a sphere of that radius.
  const float half = std::max(height * 0.5f - radius, 0.0f);
  // rings per hemisphere; one extra band for the straight middle.
  const int total = rings * 2 + 1;
  // The equator occurs twice, once per hemisphere. With rings = 2, r = 2 ends the lower half and r
  // = 3 starts the upper one, and the band between them is the straight middle. When half is 0
  // that band has no area and FlatShaded drops it.
  Mesh smooth = Lathe(total, segments, [&](int r) {
    if (r <= rings) {
      const float phi = glm::half_pi<float>() * (static_cast<float>(r) / rings - 1.0f);  // -pi/2 .. 0
      return glm::vec2(radius * std::cos(phi), -half + radius * std::sin(phi));
    }
    const float phi = glm::half_pi<float>() * static_cast<float>(r - rings - 1) / rings;  // 0 .. pi/2
    return glm::vec2(radius * std::cos(phi), half + radius * std::sin(phi));
  });
  Mesh m = FlatShaded(smooth);
  m.name = "capsule";
  return m;
}

Mesh Plane(glm::vec2 size, int divisions) {
  divisions = std::max(divisions, 1);
  Mesh m;
  m.name = "plane";
  // The second component of size runs along z. A width of 4 in 2 divisions gives steps of 2,
  // starting at -2 and 0.
  const glm::vec2 h = size * 0.5f, step = size / static_cast<float>(divisions);
  for (int i = 0; i < divisions; ++i)
    for (int j = 0; j < divisions; ++j) {
      const float x0 = -h.x + i * step.x, z0 = -h.y + j * step.y;
      // Cells share no vertices and each spans the full uv range, so a texture repeats once per
      // cell.
      AddQuad(m, {x0, 0, z0}, {x0 + step.x, 0, z0}, {x0 + step.x, 0, z0 + step.y}, {x0, 0, z0 + step.y}, {0, 1, 0},
              glm::vec4(1.0f));
    }
  m.MarkChanged();
  return m;
}

Mesh Quad(glm::vec2 size) {
  Mesh m;
  m.name = "quad";
  const glm::vec2 h = size * 0.5f;
  // In this order the corners face +z, so AddQuad does swap two of them.
  AddQuad(m, {-h.x, -h.y, 0}, {h.x, -h.y, 0}, {h.x, h.y, 0}, {-h.x, h.y, 0}, {0, 0, -1}, glm::vec4(1.0f));
  // AddQuad may have reordered corners to face -z; give UVs from positions so images stay upright.
  for (std::size_t i = 0; i < m.positions.size(); ++i)
    m.uvs[i] = {m.positions[i].x / size.x + 0.5f, m.positions[i].y / size.y + 0.5f};
  m.MarkChanged();
  return m;
}

Mesh BoneChainTube(float length, float radius, int bones, int rings, int sides) {
  bones = std::max(bones, 1);
  rings = std::max(rings, 1);
  sides = std::max(sides, 3);
  Mesh m;
  m.name = "pole";
  // The last bone sits one bone length before the tip, so the stretch beyond it follows that bone
  // alone.
  const float boneLength = length / static_cast<float>(bones);
  for (int r = 0; r <= rings; ++r) {
    const float y = length * static_cast<float>(r) / rings;
    // Weight between bone k (at k * boneLength) and bone k + 1.
    const float f = std::clamp(y / boneLength, 0.0f, static_cast<float>(bones - 1));
    const int k = std::min(static_cast<int>(std::floor(f)), bones - 1);
    const int next = std::min(k + 1, bones - 1);
    // With bone length 1, y = 1.25 gives k = 1 and w = 0.25: bone 1 weighs 0.75 and bone 2 weighs
    // 0.25.
    const float w = f - static_cast<float>(k);
    for (int s = 0; s < sides; ++s) {
      const float a = glm::two_pi<float>() * s / sides;
      const glm::vec3 n(std::cos(a), 0, std::sin(a));
      m.positions.push_back(glm::vec3(0, y, 0) + n * radius);
      m.normals.push_back(n);
      m.uvs.push_back({static_cast<float>(s) / sides, static_cast<float>(r) / rings});
      m.colors.push_back(glm::vec4(1.0f));
      m.boneIndices.push_back(glm::uvec4(static_cast<unsigned>(k), static_cast<unsigned>(next), 0, 0));
      // At the last bone next equals k, so the full weight goes into one slot.
      m.boneWeights.push_back(next == k ? glm::vec4(1, 0, 0, 0) : glm::vec4(1.0f - w, w, 0, 0));
    }
  }
  for (int r = 0; r < rings; ++r)
    for (int s = 0; s < sides; ++s) {
      const auto i0 = static_cast<std::uint32_t>(r * sides + s);
      // The modulo joins the last side to the first vertex of the ring, as no seam column is
      // stored here, unlike in Lathe.
      const auto i1 = static_cast<std::uint32_t>(r * sides + (s + 1) % sides);
      const auto i2 = i0 + static_cast<std::uint32_t>(sides), i3 = i1 + static_cast<std::uint32_t>(sides);
      m.indices.insert(m.indices.end(), {i0, i2, i1, i1, i2, i3});
    }
  // A bind pose undoes its bone's rest offset: bone 2 with bone length 1 moves vertices down by 2,
  // into that bone's own space.
  for (int b = 0; b < bones; ++b)
    m.bindPoses.push_back(glm::inverse(glm::translate(glm::mat4(1.0f), glm::vec3(0, b * boneLength, 0))));
  m.MarkChanged();
  return m;
}

}  // namespace Engine::Render::MeshRecipes
