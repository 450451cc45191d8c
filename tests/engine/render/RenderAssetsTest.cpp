/*
 * Loads materials, meshes and sprites by name from asset folders and checks both the values that
 * come out and the messages given for bad input. Most tests write small files into a temporary
 * folder of their own, build a RenderAssets on it and ask for the asset; one loads everything in
 * the project's real asset folder instead. The pole tests at the end need no folder, as they parse
 * recipe text directly and look at the colours of the vertices.
 */
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/render/MeshRecipes.h"
#include "engine/render/ObjReader.h"
#include "engine/render/RenderAssets.h"
#include "tests/support/ParamName.h"

namespace {

using namespace Engine::Render;
using ::testing::HasSubstr;

// Gives each test an empty asset tree named after the test and deletes it afterwards. Tests write
// their files with Write and then ask a RenderAssets built on root for them.
class TempAssets : public ::testing::Test {
 protected:
  std::filesystem::path root;
  void SetUp() override {
    // Parameterised tests have a slash in their names: the folder stays one folder, so it goes.
    std::string name =
        "kestro-render-assets-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A parameterised name such as Test/Case would otherwise make a folder inside a folder, and
    // TearDown would remove just the inner one.
    std::replace(name.begin(), name.end(), '/', '_');
    root = std::filesystem::temp_directory_path() / name;
    // A run that was cut short may have left files behind, and these could satisfy a lookup that
    // is meant to fail.
    std::filesystem::remove_all(root);
    for (const char* d : {"Materials", "Models", "Sprites"}) std::filesystem::create_directories(root / d);
  }
  void TearDown() override { std::filesystem::remove_all(root); }
  // The stream is a temporary, so it is flushed and closed at the end of the statement and the
  // text is on disk before the next line runs. The subfolder must already exist.
  void Write(const std::string& rel, const std::string& text) { std::ofstream(root / rel) << text; }
};

// Covers the forms a property can take: a list of numbers, a hex colour, a single number and a
// texture reference. In #ffffff00 the last two digits are alpha, which gives (1, 1, 1, 0).
TEST_F(TempAssets, MaterialReadsShaderQueueAndProperties) {
  Write("Materials/Platforms.yaml",
        "shader: Lit\nrenderQueue: 2000\nproperties:\n  _BaseColor: [0.5, 0.8, 0.6]\n  _FinalColor: \"#ffffff00\"\n"
        "  _Glossiness: 0.25\n  _BaseMap: { texture: circle }\n");
  RenderAssets assets(root);
  Material& m = assets.GetMaterial("Platforms");
  EXPECT_EQ(m.name, "Platforms");
  EXPECT_EQ(m.shader, "Lit");
  EXPECT_FALSE(m.transparent());
  EXPECT_EQ(m.GetVector("_BaseColor"), glm::vec4(0.5f, 0.8f, 0.6f, 1.0f));  // alpha defaults to 1
  EXPECT_EQ(m.GetVector("_FinalColor"), glm::vec4(1, 1, 1, 0));
  EXPECT_FLOAT_EQ(m.GetFloat("_Glossiness"), 0.25f);
  ASSERT_NE(m.GetTexture("_BaseMap"), nullptr);
  // No circle file was written, so the name resolves to the built-in sprite, which is 64 pixels
  // wide.
  EXPECT_EQ(m.GetTexture("_BaseMap")->width(), 64);
  // Comparing addresses rather than contents proves that the second request returns the same
  // object.
  EXPECT_EQ(&assets.GetMaterial("Platforms"), &m);  // loaded once, shared
}

// A material file's text and a fragment its error must contain.
struct BadMaterial {
  const char* text;
  const char* message;
};

// Named by the message they must give.
void PrintTo(const BadMaterial& b, std::ostream* os) { *os << b.message; }

// WithParamInterface adds just the parameter. TestWithParam would bring in a second
// ::testing::Test base next to the one from TempAssets.
class BadMaterials : public TempAssets, public ::testing::WithParamInterface<BadMaterial> {};

TEST_P(BadMaterials, FailNamingFileLineAndKey) {
  Write("Materials/Bad.yaml", GetParam().text);
  RenderAssets assets(root);
  try {
    assets.GetMaterial("Bad");
    FAIL() << "loaded a bad material";
  } catch (const AssetError& e) {
    // The file name is checked separately because some fragments mention just the key.
    EXPECT_THAT(e.what(), HasSubstr("Bad.yaml:"));
    EXPECT_THAT(e.what(), HasSubstr(GetParam().message));
  }
}

// The last case is not valid YAML, so the refusal comes from the YAML parser; there just the file
// name and the colon after it are fixed, not the line or the wording.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadMaterials,
    ::testing::Values(BadMaterial{"shader: Shiny\n", "Bad.yaml:1: key 'shader': no shader named 'Shiny'"},
                      BadMaterial{"shader: Lit\ncolour: [1, 0, 0]\n", "Bad.yaml:2: key 'colour': unknown key"},
                      BadMaterial{"shader: Lit\nproperties:\n  _BaseColor: [1, x, 0]\n", "key '_BaseColor': expected a number"},
                      BadMaterial{"shader: Lit\nproperties:\n  _BaseMap: { texture: nothing-here }\n",
                                  "Bad.yaml:3: key '_BaseMap'"},
                      BadMaterial{"shader: Lit\nrenderQueue: soon\n", "Bad.yaml:2: key 'renderQueue': expected a whole number"},
                      BadMaterial{"shader: [Lit\n", "Bad.yaml:"}),
    Kestro::Testing::PrintedName());

TEST_F(TempAssets, MissingAssetsNameWhatWasAskedFor) {
  RenderAssets assets(root);
  // EXPECT_THROW looks at the type alone. The inner catch checks the message and then rethrows, so
  // that the macro still sees the exception.
  EXPECT_THROW(
      {
        try {
          assets.GetMaterial("Nope");
        } catch (const AssetError& e) {
          EXPECT_THAT(e.what(), HasSubstr("no material named 'Nope'"));
          throw;
        }
      },
      AssetError);
  EXPECT_THROW(assets.GetMesh("nope"), AssetError);
  EXPECT_THROW(assets.GetSprite("nope"), AssetError);
}

// Parts are joined in the order written, with no vertices merged, so the counts add up. The
// sphere's top is 1.8 + 0.3 = 2.1, and the capsule's foot is 0.75 - 1.5 / 2 = 0.
TEST_F(TempAssets, MeshRecipeWithPartsJoinsThem) {
  Write("Models/Runner.yaml",
        "parts:\n  - { recipe: capsule, radius: 0.4, height: 1.5, position: [0, 0.75, 0] }\n"
        "  - { recipe: sphere, radius: 0.3, position: [0, 1.8, 0], color: [1, 0, 0] }\n");
  RenderAssets assets(root);
  Mesh& m = assets.GetMesh("Runner");
  const Mesh capsule = MeshRecipes::Capsule(0.4f, 1.5f);
  const Mesh sphere = MeshRecipes::Sphere(0.3f);
  EXPECT_EQ(m.vertexCount(), capsule.vertexCount() + sphere.vertexCount());
  EXPECT_NEAR(m.bounds().max.y, 2.1f, 1e-4f);
  EXPECT_NEAR(m.bounds().min.y, 0.0f, 1e-4f);
  // The last vertex belongs to the last part, the red sphere; its three-number colour gets alpha
  // 1.
  EXPECT_EQ(m.colors.back(), glm::vec4(1, 0, 0, 1));
  EXPECT_NO_THROW(m.Validate());
}

TEST_F(TempAssets, BareRecipeNamesNeedNoFileAndUnknownKeysFail) {
  RenderAssets assets(root);
  // Six faces with four corners each make 24: corners are not shared between faces, as each face
  // needs its own normal.
  EXPECT_EQ(assets.GetMesh("box").vertexCount(), 24u);
  // Written after the RenderAssets was built, so files have to be looked up when asked for, not
  // listed at construction.
  Write("Models/Slab.yaml", "recipe: bevel-box\nsize: [6, 1]\n");
  try {
    assets.GetMesh("Slab");
    FAIL();
  } catch (const AssetError& e) {
    EXPECT_THAT(e.what(), HasSubstr("Slab.yaml:2: key 'size': expected 3 numbers"));
  }
  Write("Models/Odd.yaml", "recipe: box\nwobble: 3\n");
  EXPECT_THROW(assets.GetMesh("Odd"), AssetError);
}

TEST_F(TempAssets, ObjFilesLoadWithFlatNormalsAndFacesFanned) {
  // The one face has four corners and no normals. Fanning from its first corner gives the
  // triangles 1-4-3 and 1-3-2.
  Write("Models/Tile.obj", "# a square\nv 0 0 0\nv 1 0 0\nv 1 0 1\nv 0 0 1\nf 1 4 3 2\n");
  RenderAssets assets(root);
  Mesh& m = assets.GetMesh("Tile");
  EXPECT_EQ(m.triangleCount(), 2u);
  // The square lies flat in y = 0, so the computed normals must be vertical; the absolute value
  // accepts either winding.
  for (const auto& n : m.normals) EXPECT_NEAR(std::abs(n.y), 1.0f, 1e-5f);
  // The face refers to vertices 2 and 3 when one vertex exists, and this must be refused rather
  // than read out of bounds.
  EXPECT_THROW(ReadObj("v 0 0 0\nf 1 2 3\n", "broken.obj"), std::runtime_error);
}

TEST_F(TempAssets, SpritesFromRecipesFilesAndBuiltIns) {
  Write("Sprites/Button.yaml", "recipe: rounded-rect\nsize: [120, 60]\nradius: 20\n");
  RenderAssets assets(root);
  Texture& button = assets.GetSprite("Button");
  EXPECT_EQ(button.width(), 120);
  EXPECT_EQ(button.height(), 60);
  // Index 3 is alpha. Pixel (60, 30) is the centre of the 120 x 60 button; the corner pixel is
  // about 28 from the corner arc's centre at (20, 20), beyond the radius of 20.
  EXPECT_EQ(button.image().At(60, 30)[3], 255);  // inside
  EXPECT_EQ(button.image().At(0, 0)[3], 0);      // the rounded-off corner
  Texture& circle = assets.GetSprite("circle");
  EXPECT_EQ(circle.image().At(32, 32)[3], 255);
  // Pixel (1, 1) lies about 44 from the centre of the 64-pixel picture, while the circle's radius
  // can be 32 at most.
  EXPECT_EQ(circle.image().At(1, 1)[3], 0);

  Image dot(2, 1);
  dot.SetPixel(0, 0, Engine::Color(1, 0, 0, 1));
  dot.WritePng((root / "Sprites/Dot.png").string());
  Texture& png = assets.GetSprite("Dot");
  EXPECT_EQ(png.width(), 2);
  EXPECT_EQ(png.image().At(0, 0)[0], 255);
  // The extension promises a PNG but the bytes are not one; the decoding failure has to arrive as
  // an AssetError like any other.
  Write("Sprites/Broken.png", "not a png");
  EXPECT_THROW(assets.GetSprite("Broken"), AssetError);
}

TEST(ShippedRenderAssets, EveryMaterialMeshAndSpriteLoads) {
  // KESTRO_SOURCE_DIR must be defined by the build. A failing asset is reported by name and the
  // loops go on, so one run lists every broken one.
  RenderAssets assets(std::filesystem::path(KESTRO_SOURCE_DIR) / "assets");
  for (const auto& name : assets.List("Materials")) EXPECT_NO_THROW(assets.GetMaterial(name)) << name;
  for (const auto& name : assets.List("Models")) EXPECT_NO_THROW(assets.GetMesh(name).Validate()) << name;
  for (const auto& name : assets.List("Sprites")) EXPECT_NO_THROW(assets.GetSprite(name)) << name;
}

}  // namespace

namespace {

// A pole's colours are painted onto the one skinned tube, so its bones survive the bands.
struct PolePaint {
  // A height on the pole and the colour that all vertices there must have.
  const char* name;
  float y;            // height of the vertices looked at (pole of length 4)
  glm::vec4 colour;
};

class PoleBands : public ::testing::TestWithParam<PolePaint> {};

// The parts end at 0.7, 1.4, 2.1, 2.8 and 3.5. So y = 1.0 falls in the second and 2.4 in the
// fourth, both striped, 1.6 in the plain third, and 3.6 in the tip.
TEST_P(PoleBands, PaintTheVerticesAtTheirHeight) {
  // Two stripes below a tip of 0.5: five equal parts of 0.7 below 3.5, the second and fourth striped.
  const auto mesh = RenderAssets::ParseMeshRecipe(
      "recipe: pole\nlength: 4\nbones: 4\nrings: 40\ncolor: [1, 1, 1, 1]\nstripes: 2\nstripeColor: [1, 0, 0, 1]\n"
      "tipColor: [0, 0, 1, 1]\ntipLength: 0.5\n",
      "pole.yaml");
  EXPECT_EQ(mesh->bindPoses.size(), 4u) << "still skinned";
  // Counts the matching vertices: if no ring lay at the probed height, the loop would compare
  // nothing and the test would pass without having checked a colour.
  int seen = 0;
  for (std::size_t i = 0; i < mesh->positions.size(); ++i)
    if (std::abs(mesh->positions[i].y - GetParam().y) < 1e-3f) {
      EXPECT_EQ(mesh->colors[i], GetParam().colour) << "at y " << mesh->positions[i].y;
      ++seen;
    }
  EXPECT_GT(seen, 0) << "no ring at y " << GetParam().y;
}

// The heights avoid the band edges, where the colour could belong to either side. With 40 rings
// over a length of 4, multiples of 0.1 can be expected to meet a ring.
INSTANTIATE_TEST_SUITE_P(Cases, PoleBands,
                         ::testing::Values(PolePaint{"Foot", 0.0f, glm::vec4(1, 1, 1, 1)},
                                           PolePaint{"FirstStripe", 1.0f, glm::vec4(1, 0, 0, 1)},
                                           PolePaint{"BetweenStripes", 1.6f, glm::vec4(1, 1, 1, 1)},
                                           PolePaint{"SecondStripe", 2.4f, glm::vec4(1, 0, 0, 1)},
                                           PolePaint{"Tip", 3.6f, glm::vec4(0, 0, 1, 1)},
                                           PolePaint{"End", 4.0f, glm::vec4(0, 0, 1, 1)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PoleBands, ANegativeStripeCountIsRefusedWithItsKey) {
  EXPECT_THROW(
      {
        try {
          RenderAssets::ParseMeshRecipe("recipe: pole\nstripes: -1\n", "pole.yaml");
        } catch (const AssetError& e) {
          EXPECT_THAT(e.what(), HasSubstr("stripes"));
          throw;
        }
      },
      AssetError);
}

}  // namespace
