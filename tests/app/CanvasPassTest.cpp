// The canvas drawn with GL over a cleared screen matches the software rasteriser, which draws
// the same list the way the UI module defines it: order, blending, texture, scissor.
#include <cstdlib>
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/CanvasPass.h"
#include "engine/render/GpuDevice.h"
#include "engine/render/Renderer.h"
#include "engine/ui/CanvasDrawList.h"
#include "engine/ui/SoftwareRasteriser.h"
#include "tests/support/GlContext.h"

namespace {

using namespace Engine;
using Engine::UI::CanvasVertex;

// Draws one small canvas list twice, through CanvasPass on a real GL context and through the
// software rasteriser, and compares chosen pixels. ListOverlay connects the list to the renderer,
// which calls it while rendering the frame. The list is laid out so that each probe point lands on
// one feature, such as a texel, a blend or a clip edge. A second render then checks that an edited
// picture reaches the GPU again and that Release lets the textures go.
constexpr int kWidth = 64, kHeight = 48;

// Draws a given list as the renderer's overlay.
struct ListOverlay : Render::OverlayPass {
  // Neither pointer is owned, and both must be set before the renderer draws, because DrawOverlay
  // dereferences them unchecked.
  Render::CanvasPass* pass = nullptr;
  const UI::CanvasDrawList* list = nullptr;
  void DrawOverlay(Render::Renderer& renderer) override { pass->Draw(renderer, *list); }
};

// Two triangles share the diagonal from min to max. Texture coordinates run from (0, 0) at min to
// (1, 1) at max, so row 0 of a picture lies along the low-y edge.
void Quad(UI::CanvasDrawList& list, const std::shared_ptr<Render::Image>& image, bool clipped, glm::vec4 clip,
          glm::vec2 min, glm::vec2 max, glm::vec4 color) {
  const CanvasVertex a{min, {0, 0}, color}, b{{max.x, min.y}, {1, 0}, color}, c{max, {1, 1}, color},
      d{{min.x, max.y}, {0, 1}, color};
  list.AddTriangle(image, clipped, clip, a, b, c);
  list.AddTriangle(image, clipped, clip, a, c, d);
}

TEST(CanvasPass, DrawsLikeTheSoftwareRasteriser) {
  Kestro::Testing::GlContext context(kWidth, kHeight);
  if (!context.device) GTEST_SKIP() << "no OpenGL 3.3 context can be made here: " << context.why;
  auto& window = context.window;
  auto& device = context.device;
  const glm::ivec2 size = window->drawableSize();
  ASSERT_EQ(size, glm::ivec2(kWidth, kHeight)) << "the off-screen window has the asked size";

  // A 2 x 2 point-sampled picture: red, green / blue, white (row 0 at v = 0).
  auto picture = std::make_shared<Render::Image>(2, 2);
  // Point sampling gives each probe one pure texel; linear filtering would mix neighbours across a
  // quad this much larger than its 2 x 2 picture.
  picture->linearFilter = false;
  picture->SetPixel(0, 0, Color(1, 0, 0, 1));
  picture->SetPixel(1, 0, Color(0, 1, 0, 1));
  picture->SetPixel(0, 1, Color(0, 0, 1, 1));
  picture->SetPixel(1, 1, Color(1, 1, 1, 1));

  UI::CanvasDrawList list;
  list.screenSize = {kWidth, kHeight};
  Quad(list, nullptr, false, {}, {4, 4}, {36, 28}, {1.0f, 0.5f, 0.25f, 1.0f});     // opaque orange
  Quad(list, picture, false, {}, {40, 8}, {60, 40}, {1, 1, 1, 1});                 // textured
  Quad(list, nullptr, false, {}, {20, 16}, {46, 44}, {0.2f, 0.4f, 1.0f, 0.5f});   // half over both
  Quad(list, nullptr, true, {8, 30, 16, 40}, {0, 24}, {30, 48}, {0, 1, 0, 1});     // clipped to a box
  // Eight triangles make four batches, so the two halves of a quad share one. The first and third
  // quads have equal state but stay apart, since the textured quad between them must be drawn in
  // its turn.
  ASSERT_EQ(list.batches.size(), 4u);

  World world(1);
  auto& renderer = world.AddSubsystem<Render::Renderer>(world);
  renderer.SetDevice(device.get());
  renderer.SetScreenSize(size.x, size.y);
  auto& camera = world.CreateObject("camera").AddComponent<Render::Camera>();
  camera.backgroundColor = Color(0, 0, 0, 1);  // what the rasteriser's target starts as
  Render::CanvasPass pass(world, Platform::Window::GlLoader());
  ListOverlay overlay;
  overlay.pass = &pass;
  overlay.list = &list;
  renderer.AddOverlay(&overlay);
  renderer.RenderAll();
  const Render::Image gl = renderer.ReadScreen();  // top row first
  renderer.RemoveOverlay(&overlay);
  EXPECT_EQ(pass.texturesHeld(), 1u) << "one picture uploaded; plain batches use the white texel";

  Render::Image soft = UI::MakeTarget(kWidth, kHeight, {0, 0, 0, 255});
  UI::Rasterise(list, soft);

  // ReadScreen has its top row first while the canvas counts y upwards, so canvas y = 12 is image
  // row 48 - 1 - 12 = 35.
  auto glAt = [&](int x, int y) {  // y from the bottom
    const std::uint8_t* p = gl.At(x, kHeight - 1 - y);
    return glm::ivec4(p[0], p[1], p[2], p[3]);
  };
  // For example, (44, 12) lies about a fifth across and a seventh up the textured quad, so it hits
  // the red texel. The clip box reads as min x, min y, max x, max y: (12, 35) is inside it, x = 4
  // is left of 8, and y = 44 is above 40.
  const struct {
    int x, y;
    const char* what;
  } probes[] = {{10, 10, "opaque"},     {44, 12, "texel red"},       {56, 12, "texel green"},
                {48, 36, "texel blue"}, {56, 30, "texel white"},     {30, 20, "blend over orange"},
                {44, 38, "blend over blue"}, {12, 35, "inside the clip"}, {4, 35, "cut by the clip"},
                {12, 44, "above the clip"},   {2, 2, "background"},  {62, 46, "background corner"}};
  for (const auto& p : probes) {
    const glm::ivec4 expected(UI::PixelAt(soft, p.x, p.y));
    const glm::ivec4 got = glAt(p.x, p.y);
    // Alpha is left out, and a difference of 3 in 255 leaves room for the GPU and the rasteriser
    // to round differently.
    for (int c = 0; c < 3; ++c)
      EXPECT_NEAR(got[c], expected[c], 3) << p.what << " at (" << p.x << ", " << p.y << ") channel " << c;
  }
  // The checks above must see the different things they name.
  EXPECT_NE(glm::ivec4(UI::PixelAt(soft, 12, 35)), glm::ivec4(UI::PixelAt(soft, 4, 35)));
  EXPECT_NE(glm::ivec4(UI::PixelAt(soft, 44, 12)), glm::ivec4(UI::PixelAt(soft, 56, 12)));

  // A changed picture is uploaded again.
  picture->SetPixel(0, 0, Color(1, 1, 0, 1));
  // The version tells the pass that its uploaded copy is out of date, so it has to go up along
  // with the pixel edit.
  ++picture->version;
  renderer.AddOverlay(&overlay);
  renderer.RenderAll();
  const Render::Image again = renderer.ReadScreen();
  renderer.RemoveOverlay(&overlay);
  const std::uint8_t* p = again.At(44, kHeight - 1 - 12);
  EXPECT_GT(p[0], 250);
  EXPECT_GT(p[1], 250) << "the new texel is yellow";
  pass.Release();
  EXPECT_EQ(pass.texturesHeld(), 0u);
}

}  // namespace
