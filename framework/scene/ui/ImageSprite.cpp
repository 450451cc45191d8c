/*
 * Loads the sprite named in the template and gives it to the image on the same object, with its
 * own borders if any are set.
 */
#include "framework/scene/ui/ImageSprite.h"

#include <memory>

#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "framework/resources/scenes/SpritesManager.h"

namespace Kestro::Entities {

KESTRO_TYPE(ImageSprite, "Kestro.Entities.ImageSprite", Engine::Behaviour)
void ImageSprite::Reflect(Engine::TypeBuilder<ImageSprite>& t) {
  t.field("sprite", &ImageSprite::sprite).field("border", &ImageSprite::border);
}

void ImageSprite::Apply() {
  auto* image = GetComponent<Engine::UI::Image>();
  // Without an image or a name, whatever the image already shows is left alone.
  if (!image || sprite.empty()) return;
  std::shared_ptr<Engine::Render::Sprite> loaded = Managers::SpritesManager::LoadSprite(sprite);
  if (loaded && border != glm::vec4(0.0f)) {
    // A copy: the shared sprite keeps its own borders for everyone else.
    auto sliced = std::make_shared<Engine::Render::Sprite>(*loaded);
    sliced->border = border;
    loaded = std::move(sliced);
  }
  // A null result from the load is assigned too, replacing the previous sprite.
  image->sprite = std::move(loaded);
}

}  // namespace Kestro::Entities
