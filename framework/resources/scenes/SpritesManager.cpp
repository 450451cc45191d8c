/*
 * Wraps each listed sprite texture in a Sprite and keeps both on the Runtime under the same name,
 * the Sprite for GetSpritesByName and the texture for FindTexture. Initialize fills the index from
 * the folder; LoadSprite puts sprites asked for by path in a separate map, so GetSprites keeps
 * showing just the indexed ones. The lookups go through Ready, which checks for a failed build
 * first.
 */
#include "framework/resources/scenes/SpritesManager.h"

#include <stdexcept>
#include <unordered_map>

#include "engine/render/RenderAssets.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "framework/core/BootTable.h"
#include "framework/core/Runtime.h"
#include "framework/resources/scenes/AssetIndex.h"
#include "framework/resources/scenes/ResourcesContext.h"

namespace Kestro::Managers {

namespace {
constexpr const char* bootKey = "Kestro.Managers.SpritesManager";
struct SpritesState : AssetIndex<std::shared_ptr<Engine::Render::Sprite>> {
  std::unordered_map<std::string, Engine::Render::Texture*> textures;  // by sprite name
  std::unordered_map<std::string, std::shared_ptr<Engine::Render::Sprite>> loaded;  // by path, not indexed
};

SpritesState& Ready() {
  SpritesState& s = Runtime::Current().ManagerState<SpritesState>(bootKey);
  s.ThrowIfFailed();
  return s;
}

// Strips the folder only at the very start, since rfind from position 0 can match nowhere else:
// "Sprites/coin" gives "coin", while "UI/Sprites/coin" stays whole.
std::string WithoutFolder(const std::string& path) {
  const std::string prefix = std::string(SpritesManager::spritesFolderName) + "/";
  return path.rfind(prefix, 0) == 0 ? path.substr(prefix.size()) : path;
}
}  // namespace

std::shared_ptr<Engine::Render::Sprite> SpritesManager::MakeSprite(const Engine::Render::Texture& texture,
                                                                   const std::string& name) {
  auto sprite = std::make_shared<Engine::Render::Sprite>();
  sprite->name = name;
  // A new Image object, so naming it below leaves the name of the texture's own image alone.
  sprite->image = std::make_shared<Engine::Render::Image>(texture.image());
  sprite->image->name = name;
  // Zero origin, then the full size: a 64 by 32 texture gives (0, 0, 64, 32).
  sprite->rect = glm::vec4(0.0f, 0.0f, static_cast<float>(texture.width()), static_cast<float>(texture.height()));
  return sprite;
}

void SpritesManager::Initialize() {
  SpritesState& s = Runtime::Current().Slot<SpritesState>();
  s = SpritesState{};
  Engine::Render::RenderAssets& assets = ResourcesContext::RenderAssets();
  try {
    for (const std::string& listed : assets.List(spritesFolderName)) {
      const std::string name = AssetName(listed);
      Engine::Render::Texture& texture = assets.GetSprite(listed);
      // Add comes first, so a duplicate name throws before the texture map is touched.
      s.Add(name, MakeSprite(texture, name), "Sprite with name <b>" + name + "</b> already added to the dictionary");
      s.textures.emplace(name, &texture);
    }
  } catch (const std::exception& e) {
    s.error = e.what();
    throw;
  }
}

const std::shared_ptr<Engine::Render::Sprite>& SpritesManager::GetSpritesByName(const std::string& name) {
  const auto* found = Ready().Find(name);
  if (!found) throw std::out_of_range("Sprite with name <b>" + name + "</b> did not found");
  return *found;
}

const std::vector<std::shared_ptr<Engine::Render::Sprite>>& SpritesManager::GetSprites() { return Ready().assets; }

Engine::Render::Texture* SpritesManager::FindTexture(const std::string& name) {
  SpritesState& s = Ready();
  auto it = s.textures.find(name);
  return it == s.textures.end() ? nullptr : it->second;
}

std::shared_ptr<Engine::Render::Sprite> SpritesManager::LoadSprite(const std::string& path) {
  SpritesState& s = Ready();
  // Both spellings of a path reduce to one key, so they share one kept sprite.
  const std::string name = WithoutFolder(path);
  if (const auto* indexed = s.Find(name)) return *indexed;
  if (auto it = s.loaded.find(name); it != s.loaded.end()) return it->second;
  Engine::Render::Texture& texture = ResourcesContext::RenderAssets().GetSprite(name);
  auto sprite = MakeSprite(texture, AssetName(name));
  // Keyed by the path without its folder, while the texture below goes under the sprite's own
  // name; emplace leaves a texture already held under that name in place.
  s.loaded.emplace(name, sprite);
  s.textures.emplace(sprite->name, &texture);
  return sprite;
}

}  // namespace Kestro::Managers

KESTRO_CLASS_INITIALISER("Kestro.Managers.SpritesManager", &Kestro::Managers::SpritesManager::Initialize)
