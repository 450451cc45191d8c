/*
 * Sets a named sprite on the object's image when it awakes, giving it its own slicing border if
 * one is set. A name that cannot be loaded is logged and leaves the image as it was, so a bad name
 * does not stop the object from being created.
 */
#include "game/ui/widgets/UISprite.h"

#include <fmt/format.h>
#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "framework/resources/scenes/SpritesManager.h"

namespace Kestro::Application::Entities {

KESTRO_TYPE(UISprite, "Kestro.Application.Entities.UISprite", Engine::Behaviour)

void UISprite::Reflect(Engine::TypeBuilder<UISprite>& t) { t.field("sprite", &UISprite::sprite).field("border", &UISprite::border); }

void UISprite::Awake() {
  auto* image = GetComponent<Engine::UI::Image>();
  if (!image || sprite.empty()) return;
  try {
    std::shared_ptr<Engine::Render::Sprite> found = Kestro::Managers::SpritesManager::LoadSprite(sprite);
    if (!found) return;
    // A border of all zeros keeps the shared sprite, along with any border it already has.
    if (border != glm::vec4(0.0f)) {
      // A copy: the indexed sprite is shared by everyone who names it.
      auto sliced = std::make_shared<Engine::Render::Sprite>(*found);
      sliced->border = border;
      found = std::move(sliced);
    }
    image->sprite = std::move(found);
  } catch (const std::exception& e) {
    world().log().Warning(fmt::format("{}: no sprite '{}' ({})", object().name(), sprite, e.what()));
  }
}

}  // namespace Kestro::Application::Entities
