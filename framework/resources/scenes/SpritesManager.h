#pragma once
// Every sprite of the resource folder "Sprites", by name: as a sprite for images on the canvas,
// and as the texture sprite renderers draw. Built by its class initialiser at boot, or on first
// use before that.
#include <memory>
#include <string>
#include <vector>

#include "framework/scene/Fwd.h"

namespace Kestro::Managers {

class SpritesManager {
 public:
  static constexpr const char* spritesFolderName = "Sprites";

  // Loads and indexes every sprite; a second one of a name fails with
  // "Sprite with name <b>NAME</b> already added to the dictionary".
  static void Initialize();
  // std::out_of_range "Sprite with name <b>NAME</b> did not found" when missing.
  static const std::shared_ptr<Engine::Render::Sprite>& GetSpritesByName(const std::string& name);
  static const std::vector<std::shared_ptr<Engine::Render::Sprite>>& GetSprites();  // load order
  // The texture of an indexed sprite, for sprite renderers; nullptr when there is none.
  static Engine::Render::Texture* FindTexture(const std::string& name);
  // A sprite by resource path ("Sprites/coin" or "coin"): the indexed one, else loaded from the
  // sprite assets (built-in recipes included) and kept for the run.
  static std::shared_ptr<Engine::Render::Sprite> LoadSprite(const std::string& path);
  // A sprite covering the whole texture, named after it.
  static std::shared_ptr<Engine::Render::Sprite> MakeSprite(const Engine::Render::Texture& texture,
                                                            const std::string& name);
};

}  // namespace Kestro::Managers
