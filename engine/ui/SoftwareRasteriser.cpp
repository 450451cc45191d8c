/*
 * Draws batched canvas triangles into an RGBA byte image on the CPU. Rasterise walks the batches
 * in list order and hands each run of three vertices to FillTriangle, which finds the covered
 * pixel centres, interpolates uv and colour, multiplies by the sampled texel and blends over what
 * the target holds, so later triangles lie on top. Canvas y counts from the bottom while the rows
 * are stored from the top, so both writing and PixelAt flip the row.
 */
#include "engine/ui/SoftwareRasteriser.h"

#include <algorithm>
#include <cmath>

namespace Engine::UI {

Render::Image MakeTarget(int width, int height, glm::u8vec4 fill) {
  Render::Image image;
  image.width = width;
  image.height = height;
  // The sides are widened before multiplying, so a large target does not overflow int.
  image.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  for (std::size_t i = 0; i < image.pixels.size(); i += 4)
    for (int c = 0; c < 4; ++c) image.pixels[i + static_cast<std::size_t>(c)] = fill[c];
  return image;
}

glm::u8vec4 PixelAt(const Render::Image& image, int x, int y) {
  const std::uint8_t* p = image.At(x, image.height - 1 - y);  // stored top row first
  return {p[0], p[1], p[2], p[3]};
}

namespace {

glm::vec4 Sample(const Render::Image* image, glm::vec2 uv) {
  // A batch without an image samples as opaque white, which leaves the vertex colour unchanged.
  if (!image || image->empty()) return glm::vec4(1.0f);
  // On an image 4 wide, u = 0.6 gives floor(2.4) = 2; u = 1 gives 4, one past the end, and is
  // clamped to 3.
  const int x = std::clamp(static_cast<int>(std::floor(uv.x * static_cast<float>(image->width))), 0, image->width - 1);
  const int y = std::clamp(static_cast<int>(std::floor(uv.y * static_cast<float>(image->height))), 0, image->height - 1);
  const std::uint8_t* p = image->At(x, y);  // the draw list's v counts rows from row 0
  return glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

// Twice the signed area of a, b, p: positive when p lies left of the edge a to b with y up.
float Edge(glm::vec2 a, glm::vec2 b, glm::vec2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

// Top-left rule for counter-clockwise triangles in a y-up frame: an edge owns the pixel centres
// exactly on it when it is a top edge (runs left) or a left edge (runs down).
bool OwnsEdge(glm::vec2 a, glm::vec2 b) {
  const glm::vec2 d = b - a;
  return (d.y == 0.0f && d.x < 0.0f) || d.y < 0.0f;
}

void FillTriangle(const CanvasBatch& batch, CanvasVertex v0, CanvasVertex v1, CanvasVertex v2,
                  Render::Image& target) {
  float area = Edge(v0.position, v1.position, v2.position);
  if (area == 0.0f) return;
  // Made counter-clockwise so that inside means three non-negative weights. The vertices are
  // copies, so the swap leaves the draw list alone.
  if (area < 0.0f) {
    std::swap(v1, v2);
    area = -area;
  }
  float xMin = std::min({v0.position.x, v1.position.x, v2.position.x});
  float xMax = std::max({v0.position.x, v1.position.x, v2.position.x});
  float yMin = std::min({v0.position.y, v1.position.y, v2.position.y});
  float yMax = std::max({v0.position.y, v1.position.y, v2.position.y});
  if (batch.clipped) {
    xMin = std::max(xMin, batch.clipRect.x);
    yMin = std::max(yMin, batch.clipRect.y);
    xMax = std::min(xMax, batch.clipRect.z);
    yMax = std::min(yMax, batch.clipRect.w);
  }
  // Limiting the box to the target keeps the pixel writes below inside the image.
  const int x0 = std::max(0, static_cast<int>(std::floor(xMin)));
  const int y0 = std::max(0, static_cast<int>(std::floor(yMin)));
  const int x1 = std::min(target.width - 1, static_cast<int>(std::ceil(xMax)));
  const int y1 = std::min(target.height - 1, static_cast<int>(std::ceil(yMax)));
  const bool own0 = OwnsEdge(v1.position, v2.position), own1 = OwnsEdge(v2.position, v0.position),
             own2 = OwnsEdge(v0.position, v1.position);
  for (int y = y0; y <= y1; ++y) {
    for (int x = x0; x <= x1; ++x) {
      const glm::vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
      // The far sides are exclusive, so two clip rectangles sharing a side never both claim a
      // pixel centre on it.
      if (batch.clipped && (p.x < batch.clipRect.x || p.x >= batch.clipRect.z || p.y < batch.clipRect.y ||
                            p.y >= batch.clipRect.w))
        continue;
      // Each weight comes from the edge opposite its vertex. For (0,0), (4,0), (0,4) and p =
      // (0.5,0.5) they are 12, 2 and 2; their sum is the area value 16, so the fractions add up to
      // 1.
      const float w0 = Edge(v1.position, v2.position, p), w1 = Edge(v2.position, v0.position, p),
                  w2 = Edge(v0.position, v1.position, p);
      if (w0 < 0 || w1 < 0 || w2 < 0) continue;
      if ((w0 == 0 && !own0) || (w1 == 0 && !own1) || (w2 == 0 && !own2)) continue;
      const float b0 = w0 / area, b1 = w1 / area, b2 = w2 / area;
      const glm::vec2 uv = v0.uv * b0 + v1.uv * b1 + v2.uv * b2;
      const glm::vec4 colour = (v0.color * b0 + v1.color * b1 + v2.color * b2) * Sample(batch.image.get(), uv);
      // Targets are stored top row first, like screen read-backs; y here counts from the bottom.
      const std::size_t i = (static_cast<std::size_t>(target.height - 1 - y) * static_cast<std::size_t>(target.width) +
                             static_cast<std::size_t>(x)) * 4;
      const glm::vec4 dst = glm::vec4(target.pixels[i], target.pixels[i + 1], target.pixels[i + 2],
                                      target.pixels[i + 3]) / 255.0f;
      const float a = std::clamp(colour.w, 0.0f, 1.0f);
      const glm::vec4 out(glm::vec3(colour) * a + glm::vec3(dst) * (1.0f - a), a + dst.w * (1.0f - a));
      for (int c = 0; c < 4; ++c)
        target.pixels[i + static_cast<std::size_t>(c)] =
            static_cast<std::uint8_t>(std::lround(std::clamp(out[c], 0.0f, 1.0f) * 255.0f));
    }
  }
}

}  // namespace

void Rasterise(const CanvasDrawList& list, Render::Image& target) {
  // One or two vertices left over at the end of a batch are ignored.
  for (const auto& batch : list.batches)
    for (std::size_t v = batch.firstVertex; v + 3 <= batch.firstVertex + batch.vertexCount; v += 3)
      FillTriangle(batch, list.vertices[v], list.vertices[v + 1], list.vertices[v + 2], target);
  ++target.version;
}

}  // namespace Engine::UI
