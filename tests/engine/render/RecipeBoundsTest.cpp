// Damaged render recipes: every number is checked for its range where it is read, and yaml-cpp's
// own refusals still name the file, the line and the key.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/render/RenderAssets.h"

namespace Engine::Render {
namespace {

// Selects which of the three parsers a case's text is handed to.
enum class Kind { Mesh, Sprite, Material };

// One damaged document and a piece of the message it must produce. The name becomes part of the
// test's name, so it may hold just letters, digits and underscores. The text is a std::string
// because one case builds 100000 characters.
struct RecipeCase {
  const char* name;
  Kind kind;
  std::string yaml;
  const char* mentions;
};

class DamagedRecipes : public ::testing::TestWithParam<RecipeCase> {};

// The parser has to throw an AssetError whose text contains the case's fragment. A normal return
// reaches FAIL, and an exception of another type escapes the catch, which GoogleTest also reports
// as a failure.
TEST_P(DamagedRecipes, FailWithFileLineAndKey) {
  const RecipeCase& c = GetParam();
  try {
    // The path is a label for messages, since the text is passed in directly; that is why sprite
    // and material cases also expect thing.yaml. Materials get no asset store, and none of their
    // cases names a texture.
    if (c.kind == Kind::Mesh) RenderAssets::ParseMeshRecipe(c.yaml, "Models/thing.yaml");
    else if (c.kind == Kind::Sprite) RenderAssets::ParseSpriteRecipe(c.yaml, "Models/thing.yaml");
    else RenderAssets::ParseMaterial(c.yaml, "Models/thing.yaml", nullptr);
    FAIL() << "accepted";
  } catch (const AssetError& e) {
    EXPECT_NE(std::string(e.what()).find(c.mentions), std::string::npos) << e.what();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedRecipes,
    ::testing::Values(
        RecipeCase{"TwoBillionSides", Kind::Mesh, "recipe: cylinder\nsides: 2000000000\n", "thing.yaml:2: key 'sides': must lie in [3, 256]"},
        RecipeCase{"SidesBeyondInt", Kind::Mesh, "recipe: cylinder\nsides: 99999999999\n", "thing.yaml:2: key 'sides': must lie in"},
        RecipeCase{"AMillionRings", Kind::Mesh, "recipe: sphere\nrings: 1000000\n", "key 'rings': must lie in [2, 256]"},
        RecipeCase{"NoSegments", Kind::Mesh, "recipe: capsule\nsegments: 0\n", "key 'segments'"},
        RecipeCase{"ManyDivisions", Kind::Mesh, "recipe: plane\ndivisions: 100000\n", "key 'divisions'"},
        RecipeCase{"ManyBones", Kind::Mesh, "recipe: pole\nbones: 100000\n", "key 'bones': must lie in [1, 64]"},
        RecipeCase{"PoleOfLengthZero", Kind::Mesh, "recipe: pole\nlength: 0\n", "thing.yaml:2: key 'length': must lie in (0, 10000]"},
        RecipeCase{"NanRadius", Kind::Mesh, "recipe: sphere\nradius: .nan\n", "key 'radius'"},
        RecipeCase{"InfiniteHeight", Kind::Mesh, "recipe: cylinder\nheight: .inf\n", "key 'height'"},
        RecipeCase{"ZeroSize", Kind::Mesh, "recipe: box\nsize: [1, 0, 1]\n", "key 'size': each size must lie in (0, 10000]"},
        RecipeCase{"HugePosition", Kind::Mesh, "recipe: box\nposition: [0, 1e30, 0]\n", "key 'position'"},
        RecipeCase{"AMapAsAKey", Kind::Mesh, "? {a: 1}\n: box\n", "thing.yaml:1: key '': a key must be a plain name"},
        RecipeCase{"AliasesInParts", Kind::Mesh,
                   "a: &a [1, 1, 1, 1, 1, 1, 1, 1, 1, 1]\nb: &b [*a, *a, *a, *a, *a, *a, *a, *a, *a, *a]\n"
                   "c: &c [*b, *b, *b, *b, *b, *b, *b, *b, *b, *b]\nd: &d [*c, *c, *c, *c, *c, *c, *c, *c, *c, *c]\n"
                   "e: &e [*d, *d, *d, *d, *d, *d, *d, *d, *d, *d]\nparts: [*e, *e]\n",
                   "thing.yaml:6: the document holds more than"},
        RecipeCase{"DeepNesting", Kind::Mesh, std::string(100000, '['), "nested deeper than"},
        RecipeCase{"AHundredThousandPixels", Kind::Sprite, "recipe: rounded-rect\nsize: [100000, 100000]\n",
                   "thing.yaml:2: key 'size': each side must lie in [1, 4096] pixels"},
        RecipeCase{"ZeroPixels", Kind::Sprite, "recipe: circle\nsize: 0\n", "key 'size'"},
        RecipeCase{"NegativePixelsPerUnit", Kind::Sprite, "recipe: circle\npixelsPerUnit: -1\n", "key 'pixelsPerUnit'"},
        RecipeCase{"RingThickerThanItself", Kind::Sprite, "recipe: ring\nthickness: 7\n", "key 'thickness'"},
        RecipeCase{"SpriteMapKey", Kind::Sprite, "recipe: circle\n? [1]\n: 2\n", "thing.yaml:2: key '': a key must be a plain name"},
        RecipeCase{"MaterialMapKeyInProperties", Kind::Material, "properties:\n  ? {a: 1}\n  : 2\n",
                   "thing.yaml:2: key 'properties': a key must be a plain name"},
        RecipeCase{"MaterialInfiniteProperty", Kind::Material, "properties:\n  _Glow: .inf\n", "thing.yaml:2: key '_Glow'"},
        RecipeCase{"MaterialHugeQueue", Kind::Material, "renderQueue: 1000000000\n", "key 'renderQueue': must lie in [0, 5000]"},
        RecipeCase{"MaterialOutsideTextIsQuoted", Kind::Material, "shader: \"Gl\\0as\"\n", "no shader named 'Gl\\0as'"}),
    [](const auto& info) { return std::string(info.param.name); });

// Names in data lead to files: they stay inside their folder, and a name no file system takes
// (a 300-byte file name) is refused like any other bad name, not with a file system exception.
TEST(RecipeBounds, TextureNamesThatLeaveTheFolderOrNoFileCanHaveAreRefused) {
  // The test does not create this folder. The expected message therefore separates a name refused
  // as a name from a file that is merely absent.
  RenderAssets textures(std::filesystem::temp_directory_path() / "kestro-no-such-assets");
  // In turn: a file name longer than common file systems take, a climb out of the folder, an
  // absolute path, an empty path segment and a lone dot segment.
  for (const std::string& name : {std::string(300, 'x'), std::string("../../Settings/api"), std::string("/etc/passwd"),
                                  std::string("a//b"), std::string("a/./b")}) {
    try {
      RenderAssets::ParseMaterial("properties:\n  _BaseMap: { texture: \"" + name + "\" }\n", "Materials/m.yaml", &textures);
      // ADD_FAILURE records the failure without leaving the test, so the remaining names are still
      // tried; FAIL would return here.
      ADD_FAILURE() << "accepted " << name;
    } catch (const AssetError& e) {
      EXPECT_NE(std::string(e.what()).find("is not an asset name"), std::string::npos) << e.what();
      // The property stands on the second line of the text, hence the 2 in the expected place.
      EXPECT_NE(std::string(e.what()).find("Materials/m.yaml:2: key '_BaseMap'"), std::string::npos) << e.what();
    }
  }
  // Meshes asked for by name from code follow the same rule as names found in data.
  EXPECT_THROW(textures.GetMesh("../Models/pole"), AssetError);
  EXPECT_NO_THROW(textures.GetMesh("box"));  // a bare recipe name is still a name
}

// Shows that the upper limits themselves are allowed: 256 sides and 4096 pixels pass. A height of
// 1 tests the lower limit as well and keeps the picture at 4096 pixels instead of nearly 17
// million. The mesh's name is its path without the extension.
TEST(RecipeBounds, TheLargestAllowedRecipesAreMade) {
  EXPECT_EQ(RenderAssets::ParseMeshRecipe("recipe: cylinder\nsides: 256\n", "a.yaml")->name, "a");
  EXPECT_EQ(RenderAssets::ParseSpriteRecipe("recipe: rounded-rect\nradius: 0\nsize: [4096, 1]\n", "b.yaml")->width(), 4096);
}

}  // namespace
}  // namespace Engine::Render
