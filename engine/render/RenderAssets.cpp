/*
 * Loads and caches materials, meshes and sprites by name, from files under a root folder or from
 * built-in recipes. A Get call looks in its cache, then uses Find to locate a file, parses it and
 * stores the result, so a second request returns the same object. The Parse functions check the
 * YAML through ParseRoot and Reader before building anything from it, and report trouble as
 * AssetError with file and line. Names that match nothing raise AssetMissing. The Add functions
 * put ready-made objects into the same caches, where they take precedence over files.
 */
#include "engine/render/RenderAssets.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

#include <fmt/format.h>
#include <glm/gtc/matrix_transform.hpp>
#include <yaml-cpp/yaml.h>

#include "engine/core/Transform.h"
#include "engine/io/DataError.h"
#include "engine/io/DataLimits.h"
#include "engine/render/MeshRecipes.h"
#include "engine/render/ObjReader.h"
#include "engine/render/SpriteRecipes.h"

namespace Engine::Render {

namespace {

// Opened as binary, so the text arrives without newline translation. An empty file gives an empty
// string; only a file that cannot be opened throws.
std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw AssetError(fmt::format("{}: cannot be read", path.string()));
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// yaml-cpp counts lines from 0 and marks a node without a position with a negative line, so the
// first line is reported as 1 and an unknown one as 0. Being [[noreturn]], it lets readers such as
// Int and Bool end a catch block with it and return nothing.
[[noreturn]] void Fail(const std::string& file, const YAML::Node& node, std::string_view key, std::string_view why) {
  const int line = node.Mark().line >= 0 ? node.Mark().line + 1 : 0;
  throw AssetError(fmt::format("{}:{}: key {}: {}", file, line, IO::QuoteText(key, 60, '\''), why));
}

// Runs a whole reader: a conversion yaml-cpp refuses anywhere in it still names the file and line.
template <class Body>
auto Guard(const std::string& file, Body&& body) {
  try {
    // Only yaml-cpp's own exceptions are translated; errors raised by Fail already carry their
    // place and pass through.
    return body();
  } catch (const YAML::Exception& e) {
    throw AssetError(fmt::format("{}:{}: {}", file, e.mark.line >= 0 ? e.mark.line + 1 : 0, e.msg));
  }
}

// The ranges recipe numbers are checked against where they are read: a mesh or a picture is made
// in memory from them, so a stray digit must not ask for gigabytes.
constexpr float kMaxExtent = 10000.0f;  // sizes, radii, lengths (metres)
// Number applies this limit to every value it reads; the narrower ranges are checked after it.
constexpr float kMaxOffset = 1.0e6f;    // positions, rotations, colours, material vectors
constexpr int kMaxPixels = 4096;        // a side of a sprite recipe

// The bounds check runs on the raw text before yaml-cpp builds a tree from it. Both steps turn
// their failures into AssetError, so callers have one type to catch. Empty text parses to a null
// node and is refused by the map check.
YAML::Node ParseRoot(const std::string& yaml, const std::string& file) {
  try {
    IO::CheckYamlBounds(yaml, file);
  } catch (const IO::DataError& e) {
    throw AssetError(e.what());
  }
  YAML::Node root;
  try {
    root = YAML::Load(yaml);
  } catch (const YAML::Exception& e) {
    throw AssetError(fmt::format("{}:{}: {}", file, e.mark.line + 1, e.msg));
  }
  if (!root.IsMap()) throw AssetError(fmt::format("{}:1: expected a map of keys", file));
  return root;
}

// Reads a key of the map, checked; `allowed` lists every key the map may hold.
struct Reader {
  // Both are references, so the node and the file name must outlive the Reader.
  const YAML::Node& map;
  const std::string& file;

  // Run this before reading values: a misspelt key would otherwise go unnoticed and leave its
  // setting at the fallback.
  void CheckKeys(std::initializer_list<std::string_view> allowed) const {
    for (const auto& kv : map) {
      if (!kv.first.IsScalar()) Fail(file, kv.first, "", "a key must be a plain name");
      const std::string key = kv.first.Scalar();
      if (std::find(allowed.begin(), allowed.end(), key) == allowed.end()) Fail(file, kv.first, key, "unknown key");
    }
  }
  float Number(const YAML::Node& n, std::string_view key) const {
    float v = 0.0f;
    try {
      v = n.as<float>();
    } catch (const YAML::Exception&) {
      Fail(file, n, key, "expected a number");
    }
    // NaN and infinity must stop here. NaN compares false with everything, so a later test like `v
    // < low || v > high` would let it through.
    if (!std::isfinite(v) || std::fabs(v) > kMaxOffset) Fail(file, n, key, fmt::format("expected a number within ±{:g}", kMaxOffset));
    return v;
  }
  float Float(std::string_view key, float fallback) const {
    // The map is const, so looking up an absent key gives an empty node and does not add the key.
    // The fallback is returned without a check.
    const YAML::Node n = map[std::string(key)];
    return n ? Number(n, key) : fallback;
  }
  // A number in [low, high] (low excluded when `openLow`).
  float Float(std::string_view key, float fallback, float low, float high, bool openLow = false) const {
    // Here the fallback must satisfy the range too, unlike in the plain overload. When the key is
    // absent, an error points at the map as a whole.
    const float v = Float(key, fallback);
    if (v < low || v > high || (openLow && v == low))
      Fail(file, map[std::string(key)] ? map[std::string(key)] : map, key,
           fmt::format("must lie in {}{:g}, {:g}]", openLow ? "(" : "[", low, high));
    return v;
  }
  int Int(std::string_view key, int fallback, int low, int high) const {
    const YAML::Node n = map[std::string(key)];
    if (!n) return fallback;
    // Read as long long so that a number too big for int, such as 3000000000, gets the range
    // message and is not cut down by the cast.
    long long v = 0;
    try {
      v = n.as<long long>();
    } catch (const YAML::Exception&) {
      Fail(file, n, key, "expected a whole number");
    }
    if (v < low || v > high) Fail(file, n, key, fmt::format("must lie in [{}, {}]", low, high));
    return static_cast<int>(v);
  }
  std::string String(std::string_view key, std::string fallback) const {
    const YAML::Node n = map[std::string(key)];
    if (!n) return fallback;
    if (!n.IsScalar()) Fail(file, n, key, "expected a name");
    return n.as<std::string>();
  }
  bool Bool(std::string_view key, bool fallback) const {
    const YAML::Node n = map[std::string(key)];
    if (!n) return fallback;
    try {
      return n.as<bool>();
    } catch (const YAML::Exception&) {
      Fail(file, n, key, "expected true or false");
    }
  }
  // 1-4 numbers (a list), or a colour "#rrggbb[aa]"; `count` receives how many were given.
  glm::vec4 Vector(const YAML::Node& n, std::string_view key, int& count) const {
    // Components not given stay 0, 0, 0, 1, so a colour of three numbers is opaque: [1, 0, 0]
    // becomes (1, 0, 0, 1).
    glm::vec4 v(0.0f, 0.0f, 0.0f, 1.0f);
    if (n.IsScalar() && n.Scalar().starts_with("#")) {
      Color c;
      if (!Color::FromHex(n.Scalar().c_str(), c)) Fail(file, n, key, "expected a colour like \"#rrggbb\"");
      // A hex colour counts as four numbers even when written without alpha, so it meets any
      // `need`.
      count = 4;
      return c.ToVec4();
    }
    if (n.IsScalar()) {  // one number
      v.x = Number(n, key);
      count = 1;
      return v;
    }
    if (!n.IsSequence() || n.size() < 1 || n.size() > 4) Fail(file, n, key, "expected 1 to 4 numbers");
    for (std::size_t i = 0; i < n.size(); ++i) v[static_cast<int>(i)] = Number(n[i], key);
    count = static_cast<int>(n.size());
    return v;
  }
  // `need` is a minimum: a longer list is accepted, and callers that want fewer components drop
  // the rest.
  glm::vec4 Vector(std::string_view key, glm::vec4 fallback, int need) const {
    const YAML::Node n = map[std::string(key)];
    if (!n) return fallback;
    int count = 0;
    glm::vec4 v = Vector(n, key, count);
    if (count < need) Fail(file, n, key, fmt::format("expected {} numbers", need));
    // Where three numbers are asked for and given, w comes from the caller's fallback, not from
    // the opaque default above. A position with a zero fallback therefore keeps w = 0.
    if (count == 3 && need == 3) v.w = fallback.w;
    return v;
  }
  // A size: `need` components, each above zero and at most `high`.
  glm::vec4 Size(std::string_view key, glm::vec4 fallback, int need, float high) const {
    const glm::vec4 v = Vector(key, fallback, need);
    // Only the first `need` components are tested; the others may hold filler such as w = 1.
    for (int i = 0; i < need; ++i)
      if (!(v[i] > 0.0f) || v[i] > high) Fail(file, map[std::string(key)], key, fmt::format("each size must lie in (0, {:g}]", high));
    return v;
  }
};

// Bands painted onto a pole's vertex colours, so the one skinned tube keeps its bones: `stripes`
// bands of stripeColor spaced evenly up the pole and a tip of tipColor over its top tipLength.
void PaintPole(const Reader& r, Mesh& m) {
  // RecipeMesh reads the same key with the same default when it builds the tube. The two defaults
  // must stay equal, or the bands would be laid out for another length than the mesh has.
  const float length = r.Float("length", 4.0f);
  const int stripes = r.Int("stripes", 0, 0, 64);
  const float tipLength = r.Float("tipLength", 0.0f, 0.0f, length);
  if (stripes == 0 && tipLength <= 0.0f) return;
  const glm::vec4 stripeColor = r.Vector("stripeColor", glm::vec4(1.0f), 3);
  const glm::vec4 tipColor = r.Vector("tipColor", glm::vec4(1.0f), 3);
  // Vertices that get neither stripe nor tip keep the colour they had, or white if the mesh had
  // none.
  if (m.colors.empty()) m.colors.assign(m.vertexCount(), glm::vec4(1.0f));
  for (std::size_t i = 0; i < m.positions.size(); ++i) {
    const float y = m.positions[i].y;
    // The small tolerance counts a ring lying exactly on the tip's lower edge as tip despite
    // rounding.
    if (tipLength > 0.0f && y >= length - tipLength - 1e-4f) {
      m.colors[i] = tipColor;
      continue;
    }
    // 2 * stripes + 1 equal parts below the tip: the odd ones are the stripes.
    const float below = std::max(length - tipLength, 1e-4f);
    // With length 4, no tip and 2 stripes there are 5 parts of 0.8 each: y = 1 falls in part 1 and
    // is painted, y = 2 falls in part 2 and is not.
    const int part = static_cast<int>(std::floor(y / below * static_cast<float>(2 * stripes + 1)));
    if (stripes > 0 && part % 2 == 1) m.colors[i] = stripeColor;
  }
}

// Builds one mesh from one recipe map: shape first, then tint, pole bands and placement. The key
// list covers all recipes together, so a key that belongs to another shape is accepted and simply
// not read.
Mesh RecipeMesh(const Reader& r) {
  r.CheckKeys({"recipe", "size", "bevel", "topTint", "sideTint", "radius", "height", "length", "sides", "rings",
               "segments", "divisions", "bones", "color", "position", "rotation", "parts", "stripes", "stripeColor",
               "tipColor", "tipLength"});
  const std::string recipe = r.String("recipe", "");
  const YAML::Node recipeNode = r.map["recipe"];
  const auto size3 = [&](float fallback) { return glm::vec3(r.Size("size", glm::vec4(fallback), 3, kMaxExtent)); };
  const auto size2 = [&](float fallback) { return glm::vec2(r.Size("size", glm::vec4(fallback), 2, kMaxExtent)); };
  // The low end is excluded: a radius, height or length of exactly 0 is refused.
  const auto extent = [&](const char* key, float fallback) { return r.Float(key, fallback, 0.0f, kMaxExtent, true); };
  // `low` is the least the shape can be built from, such as 3 sides for a cylinder, and 256 caps
  // the vertex count.
  const auto count = [&](const char* key, int fallback, int low) { return r.Int(key, fallback, low, 256); };
  Mesh m;
  if (recipe == "box") m = MeshRecipes::Box(size3(1.0f));
  else if (recipe == "bevel-box")
    m = MeshRecipes::BevelBox(size3(1.0f), r.Float("bevel", 0.1f, 0.0f, kMaxExtent), r.Float("topTint", 1.12f, 0.0f, 16.0f),
                              r.Float("sideTint", 0.8f, 0.0f, 16.0f));
  else if (recipe == "cylinder") m = MeshRecipes::Cylinder(extent("radius", 0.5f), extent("height", 1.0f), count("sides", 12, 3));
  else if (recipe == "sphere") m = MeshRecipes::Sphere(extent("radius", 0.5f), count("rings", 6, 2), count("segments", 10, 3));
  else if (recipe == "capsule")
    m = MeshRecipes::Capsule(extent("radius", 0.5f), extent("height", 2.0f), count("rings", 4, 1), count("segments", 10, 3));
  else if (recipe == "plane") m = MeshRecipes::Plane(size2(10.0f), count("divisions", 1, 1));
  else if (recipe == "quad") m = MeshRecipes::Quad(size2(1.0f));
  else if (recipe == "pole")
    m = MeshRecipes::BoneChainTube(extent("length", 4.0f), extent("radius", 0.05f), r.Int("bones", 4, 1, 64), count("rings", 16, 1),
                                   count("sides", 6, 3));
  else if (recipeNode) Fail(r.file, recipeNode, "recipe", fmt::format("no mesh recipe named {}", IO::QuoteText(recipe, 60, '\'')));
  else Fail(r.file, r.map, "recipe", "missing (or give 'parts')");

  const glm::vec4 tint = r.Vector("color", glm::vec4(1.0f), 3);
  // White would change nothing, so an untinted mesh is not given a colour array it lacks.
  // Otherwise missing colours start as white and the tint multiplies in, keeping baked shading
  // such as a bevel box's lighter top.
  if (tint != glm::vec4(1.0f)) {
    if (m.colors.empty()) m.colors.assign(m.vertexCount(), glm::vec4(1.0f));
    for (auto& c : m.colors) c *= tint;
  }
  // Comes after the tint because it overwrites colours: stripes and tip show exactly the colour
  // given, untouched by `color`.
  if (recipe == "pole") PaintPole(r, m);
  const glm::vec3 position(r.Vector("position", glm::vec4(0.0f), 3));
  const glm::vec3 rotation(r.Vector("rotation", glm::vec4(0.0f), 3));
  if (position != glm::vec3(0.0f) || rotation != glm::vec3(0.0f)) {
    Mesh placed;
    placed.name = m.name;
    // Rotation applies first, about the mesh's own origin, and then the move; the other order
    // would swing the mesh around the origin.
    const glm::mat4 t = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(Transform::EulerToQuat(rotation));
    placed.Append(m, t);
    // The skinning data is carried over by hand and unchanged; the bind poses do not take on the
    // placement.
    placed.boneWeights = m.boneWeights;
    placed.boneIndices = m.boneIndices;
    placed.bindPoses = m.bindPoses;
    m = std::move(placed);
  }
  return m;
}

}  // namespace

// Only remembers the folder; nothing is read until an asset is asked for.
RenderAssets::RenderAssets(std::filesystem::path root) : root_(std::move(root)) {}
RenderAssets::~RenderAssets() = default;

namespace {
// Asset names come from data (materials name sprites, templates name everything): a relative path
// of plain file names that stays inside its folder.
bool IsAssetName(std::string_view name) {
  // "UI/coin" passes, while "/coin", "../coin" and "UI//coin" do not. Backslashes are refused on
  // every platform, so a name means the same everywhere.
  if (name.empty() || name.front() == '/' || name.find('\\') != std::string_view::npos || name.find('\0') != std::string_view::npos)
    return false;
  std::size_t start = 0;
  // The `<=` gives a name ending in a slash one last, empty part, which is then refused.
  while (start <= name.size()) {
    const std::size_t end = std::min(name.find('/', start), name.size());
    const std::string_view part = name.substr(start, end - start);
    if (part.empty() || part == "." || part == ".." || part.size() > 200) return false;
    start = end + 1;
  }
  return true;
}
}  // namespace

// Returns the first file that exists, trying extensions in the order given, so .yaml wins over
// .yml. An empty path means no such file, which callers treat as a cue to try the next source; a
// malformed name throws instead.
std::filesystem::path RenderAssets::Find(std::string_view folder, std::string_view name,
                                         std::initializer_list<const char*> exts) const {
  if (!IsAssetName(name))
    throw AssetError(fmt::format("{}: {} is not an asset name (a relative path inside the folder)",
                                 (root_ / folder).string(), IO::QuoteText(name, 60, '\'')));
  for (const char* ext : exts) {
    // The extension is appended to the string, since replace_extension would turn "coin.small"
    // into "coin.yaml".
    std::filesystem::path p = root_ / folder / (std::string(name) + ext);
    std::error_code ec;  // an unreadable folder is a missing asset, not an exception of its own
    if (std::filesystem::is_regular_file(p, ec)) return p;
  }
  return {};
}

// Gives names in the form Find accepts: relative to the folder and without extension. Files of any
// type are listed, so two that differ only in extension give the same name twice. A folder that
// does not exist gives an empty list.
std::vector<std::string> RenderAssets::List(std::string_view folder) const {
  std::vector<std::string> names;
  const auto dir = root_ / folder;
  if (!std::filesystem::is_directory(dir)) return names;
  for (const auto& e : std::filesystem::recursive_directory_iterator(dir)) {
    if (!e.is_regular_file()) continue;
    auto rel = std::filesystem::relative(e.path(), dir);
    rel.replace_extension();
    // generic_string writes forward slashes on every platform, and IsAssetName refuses
    // backslashes.
    names.push_back(rel.generic_string());
  }
  // Directory iteration has no fixed order, so sorting makes the result repeatable.
  std::sort(names.begin(), names.end());
  return names;
}

// With a null `textures`, texture entries are checked for their form but not looked up or set, so
// a material can be parsed without any sprites at hand.
std::unique_ptr<Material> RenderAssets::ParseMaterial(const std::string& yaml, const std::string& file,
                                                      RenderAssets* textures) {
  return Guard(file, [&] {
  const YAML::Node root = ParseRoot(yaml, file);
  const Reader r{root, file};
  r.CheckKeys({"shader", "renderQueue", "cull", "blend", "properties"});
  auto m = std::make_unique<Material>();
  // GetMaterial later replaces this with the full asset name; the stem stays for callers that
  // parse directly.
  m->name = std::filesystem::path(file).stem().string();
  m->shader = r.String("shader", "Lit");
  static constexpr std::string_view kShaders[] = {"Lit", "Unlit", "Particles", "Sprite", "ScreenHole"};
  if (std::find(std::begin(kShaders), std::end(kShaders), m->shader) == std::end(kShaders))
    Fail(file, root["shader"], "shader", fmt::format("no shader named {}", IO::QuoteText(m->shader, 60, '\'')));
  m->renderQueue = r.Int("renderQueue", Material::opaqueQueue, 0, 5000);
  const std::string cull = r.String("cull", "back");
  if (cull != "back" && cull != "off") Fail(file, root["cull"], "cull", "expected back or off");
  m->cullBack = cull == "back";
  const std::string blend = r.String("blend", "alpha");
  if (blend != "alpha" && blend != "additive") Fail(file, root["blend"], "blend", "expected alpha or additive");
  m->additive = blend == "additive";
  if (const YAML::Node props = root["properties"]) {
    if (!props.IsMap()) Fail(file, props, "properties", "expected a map of property names");
    for (const auto& kv : props) {
      if (!kv.first.IsScalar()) Fail(file, kv.first, "properties", "a key must be a plain name");
      const std::string key = kv.first.Scalar();
      const YAML::Node& v = kv.second;
      if (v.IsMap()) {
        const YAML::Node t = v["texture"];
        // The map must hold `texture` and nothing else, so a misspelt or extra key is caught here,
        // as CheckKeys does not look inside properties.
        if (!t || !t.IsScalar() || v.size() != 1) Fail(file, v, key, "expected { texture: <sprite name> }");
        if (textures) {
          try {
            // The material stores a pointer to a texture held in the cache of `textures`, so that
            // cache has to outlive the material.
            m->SetTexture(key, &textures->GetSprite(t.as<std::string>()));
          } catch (const AssetError& e) {
            // Reports the sprite's trouble at the line of the material that asked for it, with the
            // sprite's own message inside.
            Fail(file, t, key, e.what());
          }
        }
      } else if (v.IsScalar() && !v.Scalar().starts_with("#")) {
        // A bare number becomes a float property.
        float number = 0.0f;
        try {
          number = v.as<float>();
        } catch (const YAML::Exception&) {
          Fail(file, v, key, "expected a number, a list of numbers, a colour or { texture: name }");
        }
        if (!std::isfinite(number) || std::fabs(number) > kMaxOffset) Fail(file, v, key, "expected a finite number");
        m->SetFloat(key, number);
      } else {
        // Lists and hex colours become vectors, even a list of one: 0.5 sets a float, but [0.5]
        // sets the vector (0.5, 0, 0, 1).
        int count = 0;
        m->SetVector(key, r.Vector(v, key, count));
      }
    }
  }
  return m;
  });
}

std::unique_ptr<Mesh> RenderAssets::ParseMeshRecipe(const std::string& yaml, const std::string& file) {
  return Guard(file, [&] {
  const YAML::Node root = ParseRoot(yaml, file);
  auto mesh = std::make_unique<Mesh>();
  if (const YAML::Node parts = root["parts"]) {
    // Tint and placement belong to the individual parts; next to `parts` they would have no
    // effect, so they are refused.
    if (root.size() != 1) Fail(file, root, "parts", "a mesh of parts holds only 'parts'");
    if (!parts.IsSequence() || parts.size() == 0) Fail(file, parts, "parts", "expected a list of recipes");
    for (const auto& part : parts) {
      if (!part.IsMap()) Fail(file, part, "parts", "each part is a map with a recipe");
      // Each part arrives with its own tint and placement already baked into its vertices, so
      // joining them needs no transform.
      mesh->Append(RecipeMesh(Reader{part, file}));
    }
  } else {
    *mesh = RecipeMesh(Reader{root, file});
  }
  mesh->name = std::filesystem::path(file).stem().string();
  // Called once, after the last part is in and the name is set.
  mesh->MarkChanged();
  return mesh;
  });
}

// Draws a sprite from a recipe. `size` is one number for a square or two for width and height, and
// is 64 pixels when left out; only rounded-rect uses the height, the other shapes take the width
// alone.
std::unique_ptr<Texture> RenderAssets::ParseSpriteRecipe(const std::string& yaml, const std::string& file) {
  return Guard(file, [&] {
  const YAML::Node root = ParseRoot(yaml, file);
  const Reader r{root, file};
  r.CheckKeys({"recipe", "size", "radius", "thickness", "pixelsPerUnit", "filter", "repeat"});
  const std::string recipe = r.String("recipe", "");
  int given = 0;
  const glm::vec4 size = root["size"] ? r.Vector(root["size"], "size", given) : glm::vec4(64.0f);
  // Checks only the sides in use: one when a single number or nothing was given, at most two
  // otherwise. The minimum of 1 still holds after the cast to int below, which cuts 64.9 to 64.
  for (int i = 0; i < std::max(1, std::min(given, 2)); ++i)
    if (!(size[i] >= 1.0f) || size[i] > static_cast<float>(kMaxPixels))
      Fail(file, root["size"], "size", fmt::format("each side must lie in [1, {}] pixels", kMaxPixels));
  const int w = static_cast<int>(size.x);
  const int h = given > 1 ? static_cast<int>(size.y) : w;
  Image image;
  if (recipe == "white-square") image = SpriteRecipes::WhiteSquare(w);
  else if (recipe == "circle") image = SpriteRecipes::Circle(w);
  else if (recipe == "soft-circle") image = SpriteRecipes::SoftCircle(w);
  else if (recipe == "ring") image = SpriteRecipes::Ring(w, r.Float("thickness", 0.15f, 0.0f, 1.0f, true));
  else if (recipe == "rounded-rect") image = SpriteRecipes::RoundedRect(w, h, r.Float("radius", 24.0f, 0.0f, static_cast<float>(kMaxPixels)));
  else Fail(file, root["recipe"] ? root["recipe"] : root, "recipe", fmt::format("no sprite recipe named {}", IO::QuoteText(recipe, 60, '\'')));
  auto t = std::make_unique<Texture>(std::move(image), std::filesystem::path(file).stem().string());
  const std::string filter = r.String("filter", "linear");
  if (filter != "linear" && filter != "point") Fail(file, root["filter"], "filter", "expected linear or point");
  t->filter = filter == "point" ? TextureFilter::Point : TextureFilter::Linear;
  t->repeat = r.Bool("repeat", false);
  (void)r.Float("pixelsPerUnit", 100.0f, 0.0f, 1.0e5f, true);  // read by sprite renderers from their own field; checked here
  return t;
  });
}

// The material is cached only after it has parsed, so a failed load leaves no entry and the next
// call reads the file again.
Material& RenderAssets::GetMaterial(std::string_view name) {
  if (auto it = materials_.find(name); it != materials_.end()) return *it->second;
  const auto path = Find("Materials", name, {".yaml", ".yml"});
  if (path.empty()) throw AssetMissing(fmt::format("{}: no material named {}", (root_ / "Materials").string(), IO::QuoteText(name, 60, '\'')));
  auto m = ParseMaterial(ReadText(path), path.string(), this);
  // The asset name keeps its folders: "UI/coin" where the parser had set "coin".
  m->name = std::string(name);
  return *materials_.emplace(std::string(name), std::move(m)).first->second;
}

// Looks for a model file first, then a recipe file, and last treats the name itself as a recipe,
// so a file called sphere.obj replaces the built-in sphere.
Mesh& RenderAssets::GetMesh(std::string_view name) {
  if (auto it = meshes_.find(name); it != meshes_.end()) return *it->second;
  std::unique_ptr<Mesh> mesh;
  if (auto obj = Find("Models", name, {".obj"}); !obj.empty()) {
    try {
      mesh = std::make_unique<Mesh>(ReadObj(ReadText(obj), obj.string()));
    } catch (const std::runtime_error& e) {
      // ReadObj reports malformed lines as std::runtime_error; callers of this class expect
      // AssetError.
      throw AssetError(e.what());
    }
  } else if (auto yaml = Find("Models", name, {".yaml", ".yml"}); !yaml.empty()) {
    mesh = ParseMeshRecipe(ReadText(yaml), yaml.string());
  } else {
    try {
      // "sphere" becomes the text "recipe: sphere" and so gets the recipe's default sizes. If that
      // fails, the name was no recipe either, and the error becomes AssetMissing.
      mesh = ParseMeshRecipe(fmt::format("recipe: {}", name), std::string(name));
    } catch (const AssetError&) {
      throw AssetMissing(fmt::format("{}: no mesh named {}", (root_ / "Models").string(), IO::QuoteText(name, 60, '\'')));
    }
  }
  mesh->name = std::string(name);
  return *meshes_.emplace(std::string(name), std::move(mesh)).first->second;
}

// Sources are tried in the order picture, recipe file, built-in, so a project can override a
// built-in sprite by adding a file of the same name.
Texture& RenderAssets::GetSprite(std::string_view name) {
  if (auto it = textures_.find(name); it != textures_.end()) return *it->second;
  std::unique_ptr<Texture> t;
  if (auto png = Find("Sprites", name, {".png"}); !png.empty()) {
    try {
      t = std::make_unique<Texture>(Image::LoadPng(png.string()), std::string(name));
    } catch (const std::runtime_error& e) {
      throw AssetError(e.what());
    }
  } else if (auto yaml = Find("Sprites", name, {".yaml", ".yml"}); !yaml.empty()) {
    t = ParseSpriteRecipe(ReadText(yaml), yaml.string());
  } else if (SpriteRecipes::IsBuiltIn(name)) {
    t = std::make_unique<Texture>(SpriteRecipes::BuiltIn(name), std::string(name));
  } else {
    throw AssetMissing(fmt::format("{}: no sprite named {}", (root_ / "Sprites").string(), IO::QuoteText(name, 60, '\'')));
  }
  t->name = std::string(name);
  return *textures_.emplace(std::string(name), std::move(t)).first->second;
}

// Replaces any mesh already stored under the name, so don't keep references to the old one. `mesh`
// must not be null, as its name is set right away.
Mesh& RenderAssets::AddMesh(std::string name, std::unique_ptr<Mesh> mesh) {
  auto& slot = meshes_[name];
  slot = std::move(mesh);
  // The name is moved only now, after it has served as the map key.
  slot->name = std::move(name);
  return *slot;
}

// Later GetMaterial calls with this name return this object without looking for a file. It must
// not be null.
Material& RenderAssets::AddMaterial(std::string name, std::unique_ptr<Material> material) {
  auto& slot = materials_[name];
  slot = std::move(material);
  slot->name = std::move(name);
  return *slot;
}

// GetSprite finds textures added here, so a material parsed afterwards can refer to one by name.
// Materials parsed earlier still point at the texture they were given then.
Texture& RenderAssets::AddTexture(std::string name, std::unique_ptr<Texture> texture) {
  auto& slot = textures_[name];
  slot = std::move(texture);
  slot->name = std::move(name);
  return *slot;
}

}  // namespace Engine::Render
