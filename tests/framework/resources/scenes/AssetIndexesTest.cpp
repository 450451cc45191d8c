/*
 * Checks how materials, meshes and sprites are indexed by name and how nodes and templates use
 * them. One parameterised suite puts three managers through the same cases, each given as a
 * folder, a sample file and two calls. The tests after it hand asset names to a node and look at
 * what reaches its image or renderers. The last ones read the shipped assets and two templates
 * whose material is broken or has no file. Where a test writes files, it does so before SetRoot
 * points the run at them.
 */
#include <functional>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/io/Template.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/core/Runtime.h"
#include "framework/resources/scenes/MaterialsManager.h"
#include "framework/resources/scenes/MeshesManager.h"
#include "framework/resources/scenes/ResourcesContext.h"
#include "framework/resources/scenes/SpritesManager.h"
#include "framework/scene/Node.h"
#include "tests/framework/resources/pools/AssetFolder.h"

namespace Kestro::Managers {
namespace {

// Returns the exception's text, or "no error" when the call succeeds, so a call that should have
// failed shows up as a mismatch in the caller's comparison. Anything thrown that is not a
// std::exception passes through. The template test at the end uses it too, since a reopened
// unnamed namespace is the same one within a file.
std::string MessageOf(const std::function<void()>& call) {
  try {
    call();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "no error";
}

struct IndexCase {
  const char* folder;
  const char* kind;     // as the messages write it
  const char* content;  // one asset file
  // The two calls hide the managers' different result types: one drops the asset it finds, the
  // other reduces the index to its size. That lets a single case type serve all three kinds.
  std::function<void(const std::string&)> get;
  std::function<std::size_t()> count;
};

// GoogleTest finds this function by the argument's type and uses it to print the parameter;
// without it the case would be shown as raw bytes.
void PrintTo(const IndexCase& c, std::ostream* os) { *os << c.kind; }

class AssetIndexes : public ::testing::TestWithParam<IndexCase> {
 protected:
  Testing::AssetFolder assets;
  Runtime runtime;
};

TEST_P(AssetIndexes, IndexAssetsByNameAndNameTheMissingOne) {
  const IndexCase& c = GetParam();
  assets.Write(std::string(c.folder) + "/Coin.yaml", c.content);
  assets.Write(std::string(c.folder) + "/Road.yaml", c.content);
  ResourcesContext::SetRoot(assets.root());
  EXPECT_EQ(c.count(), 2u);
  EXPECT_NO_THROW(c.get("Coin"));
  EXPECT_EQ(MessageOf([&] { c.get("Chest"); }), std::string(c.kind) + " with name <b>Chest</b> did not found");
  // MessageOf accepts any std::exception, so the type needs a check of its own.
  EXPECT_THROW(c.get("Chest"), std::out_of_range);
}

TEST_P(AssetIndexes, TwoAssetsOfOneNameFailTheIndexForTheRun) {
  const IndexCase& c = GetParam();
  assets.Write(std::string(c.folder) + "/Coin.yaml", c.content);
  // The index key is the bare file name, so this file clashes with the one above although it sits
  // in a subfolder.
  assets.Write(std::string(c.folder) + "/Old/Coin.yaml", c.content);
  // SetRoot does not report the clash; it comes out when the index is used. The lookup after it
  // has to fail with the same text, so a failed build must not leave a half-filled index that
  // could answer for Coin.
  ResourcesContext::SetRoot(assets.root());
  const std::string duplicate = std::string(c.kind) + " with name <b>Coin</b> already added to the dictionary";
  EXPECT_EQ(MessageOf([&] { c.count(); }), duplicate);
  EXPECT_EQ(MessageOf([&] { c.get("Coin"); }), duplicate);  // still unusable
}

// The last argument names each test after its kind. GoogleTest needs these names to be unique and
// made of letters, digits or underscores, which a new kind has to respect.
INSTANTIATE_TEST_SUITE_P(
    Kinds, AssetIndexes,
    ::testing::Values(
        IndexCase{"Materials", "Material", "shader: Unlit\n",
                  [](const std::string& n) { MaterialsManager::GetMaterialByName(n); },
                  [] { return MaterialsManager::GetMaterials().size(); }},
        IndexCase{"Models", "Mesh", "recipe: box\n", [](const std::string& n) { MeshesManager::GetMeshesByName(n); },
                  [] { return MeshesManager::GetMeshes().size(); }},
        IndexCase{"Sprites", "Sprite", "recipe: circle\nsize: [16, 8]\n",
                  [](const std::string& n) { SpritesManager::GetSpritesByName(n); },
                  [] { return SpritesManager::GetSprites().size(); }}),
    [](const auto& info) { return std::string(info.param.kind); });

class NodeAssets : public ::testing::Test {
 protected:
  NodeAssets() {
    assets.Write("Materials/Coin.yaml", "shader: Unlit\nproperties:\n  _BaseColor: [1, 0.8, 0, 1]\n");
    assets.Write("Models/coin.yaml", "recipe: cylinder\nradius: 0.5\nheight: 0.1\n");
    assets.Write("Sprites/Star.yaml", "recipe: rounded-rect\nsize: [32, 24]\nradius: 4\n");
    ResourcesContext::SetRoot(assets.root());
  }
  Testing::AssetFolder assets;
  Runtime runtime;
};

TEST_F(NodeAssets, SetSpriteGivesAnImageTheSpriteAndItsNativeSize) {
  // The object gets a RectTransform in place of the plain Transform, because the node's width and
  // height are checked: the sprite's size of 32 by 24 has to arrive there.
  Engine::Object& o =
      runtime.world().CreateObject(std::make_unique<Engine::UI::RectTransform>(), "icon", nullptr);
  auto& node = o.AddComponent<Entities::Node>();
  auto& image = o.AddComponent<Engine::UI::Image>();
  node.SetSprite("Star");
  ASSERT_NE(image.overrideSprite, nullptr);
  EXPECT_EQ(image.overrideSprite->name, "Star");
  EXPECT_EQ(node.GetWidth(), 32.0f);
  EXPECT_EQ(node.GetHeight(), 24.0f);
  auto white = std::make_shared<Engine::Render::Sprite>();
  // Nothing but the name is set on this sprite, and SetSprite has to leave the image as it is.
  white->name = "white-square";
  node.SetSprite(white);
  EXPECT_EQ(image.overrideSprite->name, "Star");  // unchanged
}

TEST_F(NodeAssets, SetSpriteAndMeshReachTheRenderers) {
  Engine::Object& o = runtime.world().CreateObject("coin");
  auto& node = o.AddComponent<Entities::Node>();
  auto& sprite = o.AddComponent<Engine::Render::SpriteRenderer>();
  auto& mesh = o.AddComponent<Engine::Render::MeshRenderer>();
  // A path with the folder works as well as the bare name used for the image: Sprites/Star and
  // Star lead to the same file.
  node.SetSprite("Sprites/Star");
  EXPECT_NE(sprite.sprite, nullptr);
  node.SetMesh("coin");
  EXPECT_EQ(mesh.mesh, &MeshesManager::GetMeshesByName("coin"));
  node.SetMaterial("Coin");
  EXPECT_EQ(sprite.sharedMaterial(), &MaterialsManager::GetMaterialByName("Coin"));
  // The node does not swallow a failed lookup: the index's own error reaches the caller.
  EXPECT_THROW(node.SetMaterial("Gold"), std::out_of_range);
}

TEST_F(NodeAssets, MeshColourGoesToTheMaterialWithFullAlpha) {
  Engine::Object& o = runtime.world().CreateObject("block");
  auto& node = o.AddComponent<Entities::Node>();
  auto& mesh = o.AddComponent<Engine::Render::MeshRenderer>();
  mesh.sharedMaterials.push_back(&MaterialsManager::GetMaterialByName("Coin"));
  // The alpha of 0.4 is dropped and the material gets 1.0. Transparency goes through SetFade
  // instead, which keeps the colour: 0.1, 0.2, 0.3 then carries 0.5.
  node.SetColor(0.1f, 0.2f, 0.3f, 0.4f);
  EXPECT_EQ(mesh.material()->GetColor("_BaseColor"), Engine::Color(0.1f, 0.2f, 0.3f, 1.0f));
  node.SetFade(0.5f);
  EXPECT_FLOAT_EQ(node.GetFade(), 0.5f);
  EXPECT_EQ(node.GetColor(), Engine::Color(0.1f, 0.2f, 0.3f, 0.5f));
  // The shared material is untouched: the renderer has its own copy.
  EXPECT_EQ(MaterialsManager::GetMaterialByName("Coin").GetColor("_BaseColor"), Engine::Color(1, 0.8f, 0, 1));
}

TEST(ShippedAssets, EveryShippedMaterialMeshAndSpriteIsIndexed) {
  Runtime runtime;
  ResourcesContext::SetRoot(std::string(KESTRO_SOURCE_DIR) + "/assets");
  // Two assets of one name make an index throw, so these calls also fail the test when a shipped
  // name is used twice within a kind.
  EXPECT_FALSE(MaterialsManager::GetMaterials().empty());
  EXPECT_FALSE(MeshesManager::GetMeshes().empty());
  EXPECT_FALSE(SpritesManager::GetSprites().empty());
  EXPECT_NO_THROW(MaterialsManager::GetMaterialByName("Coin"));
}

}  // namespace
}  // namespace Kestro::Managers

namespace Kestro::Managers {
namespace {

// A template naming a broken asset: the asset's own file, line and key come first, then which
// template asked; a name with no file at all is still the template's own error.
TEST(TemplateAssets, ABrokenAssetIsBlamedOnItsOwnFileThenTheTemplate) {
  Testing::AssetFolder assets;
  Runtime runtime;
  assets.Write("Settings/layers.yaml", "0: Default\n");
  assets.Write("Materials/Coin.yaml", "shader: Lit\nproperties:\n  _Glow: .inf\n");
  assets.Write("Templates/coin.yaml", "name: coin\ncomponents:\n  - MeshRenderer:\n      mesh: box\n      materials: [Coin]\n");
  assets.Write("Templates/nope.yaml", "name: coin\ncomponents:\n  - MeshRenderer:\n      mesh: box\n      materials: [Nope]\n");
  ResourcesContext::SetRoot(assets.root());
  const std::string broken =
      MessageOf([] { (void)Engine::IO::Template::Load(ResourcesContext::Resources(), "Templates/coin", ResourcesContext::ReadContext()); });
  // The result is compared with 0, not just with npos: the asset's full path, line and key have to
  // open the message.
  EXPECT_EQ(broken.find((assets.root() / "Materials/Coin.yaml").string() + ":3: key '_Glow': expected a finite number"), 0u) << broken;
  // The template follows in brackets, with its path starting at the asset root's own folder name
  // instead of the full path.
  EXPECT_NE(broken.find("(needed by " + assets.root().filename().string() + "/Templates/coin.yaml:5: key \"MeshRenderer.materials[0]\")"),
            std::string::npos)
      << broken;
  const std::string missing =
      MessageOf([] { (void)Engine::IO::Template::Load(ResourcesContext::Resources(), "Templates/nope", ResourcesContext::ReadContext()); });
  EXPECT_NE(missing.find("Templates/nope.yaml:5:"), std::string::npos) << missing;
  EXPECT_NE(missing.find("no Material asset named \"Nope\""), std::string::npos) << missing;
}

}  // namespace
}  // namespace Kestro::Managers
