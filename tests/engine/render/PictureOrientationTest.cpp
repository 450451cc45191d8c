// A PNG whose top half is red and bottom half blue is drawn the right way up everywhere it can be
// shown: on a canvas image (software rasteriser and GL canvas pass) and on a sprite in the world.
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/CanvasPass.h"
#include "engine/render/GpuDevice.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SoftwareRasteriser.h"
#include "engine/ui/UISystem.h"
#include "tests/support/GlContext.h"

namespace {

using namespace Engine;

constexpr int kWidth = 64, kHeight = 64;

// Sprites/flag.png in a fresh asset folder: 4 x 4, top two rows red, bottom two blue.
struct FlagAssets {
  // Must be filled before the directories and the picture below are made, since both build their
  // paths from it.
  std::filesystem::path root;
  FlagAssets() {
    // The object's own address goes into the folder name, so two of these alive at once in one
    // process write to different folders.
    root = std::filesystem::temp_directory_path() /
           ("kestro-orientation-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
    std::filesystem::create_directories(root / "Sprites");
    Render::Image flag(4, 4);
    // Rows y = 0 and 1 get red, y = 2 and 3 blue, so a flip on any route swaps the two colours
    // instead of going unnoticed.
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) flag.SetPixel(x, y, y < 2 ? Color(1, 0, 0, 1) : Color(0, 0, 1, 1));
    flag.WritePng((root / "Sprites" / "flag.png").string());
  }
  // Passing an error_code makes a failed removal report through it rather than throw a
  // filesystem_error out of a destructor, which would end the whole test program.
  ~FlagAssets() {
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
  }
};

// The limits leave room for rounding, yet a half-and-half blend of the flag's colours, about (128,
// 0, 128), counts as neither red nor blue.
bool IsRed(const std::uint8_t* p) { return p[0] > 200 && p[1] < 50 && p[2] < 50; }
bool IsBlue(const std::uint8_t* p) { return p[0] < 50 && p[1] < 50 && p[2] > 200; }

// The top and bottom quarter of a picture stored top row first, sampled in its middle column.
void ExpectRedOverBlue(const Render::Image& topFirst, const char* what) {
  // In a 64 x 64 picture these are column 32, rows 16 and 48: the middle of each half, well away
  // from the seam at row 32.
  const std::uint8_t* top = topFirst.At(topFirst.width / 2, topFirst.height / 4);
  const std::uint8_t* bottom = topFirst.At(topFirst.width / 2, topFirst.height * 3 / 4);
  EXPECT_TRUE(IsRed(top)) << what << ": top is " << int(top[0]) << "," << int(top[1]) << "," << int(top[2]);
  EXPECT_TRUE(IsBlue(bottom)) << what << ": bottom is " << int(bottom[0]) << "," << int(bottom[1]) << ","
                              << int(bottom[2]);
}

// A canvas of kWidth x kHeight whose one image shows the flag over the whole screen.
struct FlagCanvas {
  // Declared before ui, because ui is bound to a subsystem that this world creates and owns.
  World world;
  UI::UISystem& ui;
  explicit FlagCanvas(const std::shared_ptr<Render::Sprite>& sprite) : ui(world.AddSubsystem<UI::UISystem>(world)) {
    // The screen size has to be known before UpdateLayout, which is called by hand because no
    // frame is run on this world.
    ui.SetScreenSize({kWidth, kHeight});
    auto& canvasObject = world.CreateObject(std::make_unique<UI::RectTransform>(), "canvas", nullptr);
    canvasObject.AddComponent<UI::Canvas>().UpdateLayout();
    auto& o = world.CreateObject(std::make_unique<UI::RectTransform>(), "flag", &canvasObject.transform());
    auto& r = static_cast<UI::RectTransform&>(o.transform());
    // Anchors at the parent's two opposite corners with a zero size delta make the rectangle
    // exactly as large as the canvas.
    r.SetAnchors({0, 0}, {1, 1});
    r.SetSizeDelta({0, 0});
    o.AddComponent<UI::Image>().sprite = sprite;
  }
  UI::CanvasDrawList DrawList() { return UI::Canvas::BuildWorldDrawList(world); }
};

using Kestro::Testing::GlContext;

// Borrows both the pass and the draw list. Both pointers must be set before the renderer draws, as
// DrawOverlay follows them unchecked, and what they point to must outlive the overlay's
// registration.
struct ListOverlay : Render::OverlayPass {
  Render::CanvasPass* pass = nullptr;
  const UI::CanvasDrawList* list = nullptr;
  void DrawOverlay(Render::Renderer& renderer) override { pass->Draw(renderer, *list); }
};

class PictureOrientation : public ::testing::Test {
 protected:
  // The order of these members matters: the PNG has to be on disk before renderAssets is given its
  // folder and the texture is loaded from it. Destruction runs the other way, so the folder goes
  // last.
  FlagAssets assets;
  Render::RenderAssets renderAssets{assets.root};
  Render::Texture& texture = renderAssets.GetSprite("flag");

  // Builds the canvas form of the flag from the loaded texture. The sprite gets an Image object of
  // its own, so turning its filter off does not touch the texture's. The rect spans the whole
  // picture, here {0, 0, 4, 4}.
  std::shared_ptr<Render::Sprite> CanvasSprite() {
    auto sprite = std::make_shared<Render::Sprite>();
    sprite->image = std::make_shared<Render::Image>(texture.image());
    // Without smoothing each source pixel becomes a hard-edged 16 x 16 block on the 64 x 64
    // canvas, so exact colours can be compared.
    sprite->image->linearFilter = false;
    sprite->rect = {0, 0, static_cast<float>(texture.width()), static_cast<float>(texture.height())};
    return sprite;
  }
};

// Checks the loader by itself: if this fails too, the fault in the drawing tests below lies in
// reading the file, not in drawing it.
TEST_F(PictureOrientation, LoadedPngKeepsItsTopRowFirst) {
  ASSERT_EQ(texture.width(), 4);
  EXPECT_TRUE(IsRed(texture.image().At(0, 0)));
  EXPECT_TRUE(IsBlue(texture.image().At(0, 3)));
}

TEST_F(PictureOrientation, CanvasImageShowsThePngUprightInTheSoftwareRasteriser) {
  FlagCanvas canvas(CanvasSprite());
  const UI::CanvasDrawList list = canvas.DrawList();
  Render::Image soft = UI::MakeTarget(kWidth, kHeight);
  // This route needs no OpenGL, so it runs on machines where the GL tests are skipped.
  UI::Rasterise(list, soft);
  // PixelAt counts y from the bottom.
  EXPECT_EQ(UI::PixelAt(soft, kWidth / 2, kHeight * 3 / 4), glm::u8vec4(255, 0, 0, 255)) << "top";
  EXPECT_EQ(UI::PixelAt(soft, kWidth / 2, kHeight / 4), glm::u8vec4(0, 0, 255, 255)) << "bottom";
}

TEST_F(PictureOrientation, CanvasImageShowsThePngUprightThroughTheGlCanvasPass) {
  // Declared first so that it is destroyed last: the world, the renderer and the pass below all go
  // while the context still exists.
  GlContext gl(kWidth, kHeight);
  if (!gl.device) GTEST_SKIP() << "no OpenGL 3.3 context can be made here: " << gl.why;
  FlagCanvas canvas(CanvasSprite());
  const UI::CanvasDrawList list = canvas.DrawList();

  // A second world holds the renderer and the camera. The canvas's own world serves just to
  // produce the draw list, and stays alive while that list is drawn.
  World world(1);
  auto& renderer = world.AddSubsystem<Render::Renderer>(world);
  renderer.SetDevice(gl.device.get());
  // The drawable can have more pixels than the window size asked for, as on high-density displays,
  // so the renderer is told the real size.
  const glm::ivec2 size = gl.window->drawableSize();
  renderer.SetScreenSize(size.x, size.y);
  world.CreateObject("camera").AddComponent<Render::Camera>().backgroundColor = Color(0, 0, 0, 1);
  Render::CanvasPass pass(world, Platform::Window::GlLoader());
  ListOverlay overlay;
  overlay.pass = &pass;
  overlay.list = &list;
  renderer.AddOverlay(&overlay);
  renderer.RenderAll();
  const Render::Image screen = renderer.ReadScreen();  // top row first
  // The renderer was given the address of a local that is destroyed before the world, so it is
  // taken off the list first. The pass is then released while the context is still there.
  renderer.RemoveOverlay(&overlay);
  pass.Release();
  ExpectRedOverBlue(screen, "GL canvas pass");
}

TEST_F(PictureOrientation, WorldSpriteShowsThePngUpright) {
  GlContext gl(kWidth, kHeight);
  if (!gl.device) GTEST_SKIP() << "no OpenGL 3.3 context can be made here: " << gl.why;
  // Point sampling keeps the seam between red and blue sharp when 4 pixels are stretched over the
  // view.
  texture.filter = Render::TextureFilter::Point;

  World world(1);
  world.SetHeadless(false);
  auto& renderer = world.AddSubsystem<Render::Renderer>(world);
  renderer.SetDevice(gl.device.get());
  const glm::ivec2 size = gl.window->drawableSize();
  renderer.SetScreenSize(size.x, size.y);
  auto& cameraObject = world.CreateObject("camera");
  // Cameras look along +z, so from z = -5 the sprite at the origin is in front.
  cameraObject.transform().SetPosition({0, 0, -5});
  auto& camera = cameraObject.AddComponent<Render::Camera>();
  camera.orthographic = true;
  // The size is half the view's height: 1 gives 2 units, and a square drawable makes the width 2
  // as well.
  camera.orthographicSize = 1.0f;  // the 2 x 2 sprite fills the view
  camera.backgroundColor = Color(0, 0, 0, 1);
  auto& sprite = world.CreateObject("flag").AddComponent<Render::SpriteRenderer>();
  sprite.sprite = &texture;
  sprite.pixelsPerUnit = 2.0f;  // 4 pixels -> 2 units
  sprite.color = Color(1, 1, 1, 1);
  renderer.RenderAll();
  ExpectRedOverBlue(renderer.ReadScreen(), "sprite renderer");
}

}  // namespace
