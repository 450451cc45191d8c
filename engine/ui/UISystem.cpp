/*
 * Passes the screen size on to the canvases and the input, and loads each font path once, with one
 * SDL_ttf session shared by the fonts.
 */
#include "engine/ui/UISystem.h"

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/TtfSession.h"

namespace Engine::UI {

UISystem::UISystem(World& world) : world_(world), session_(std::make_shared<TtfSession>()) {}

UISystem::~UISystem() {
  defaultFont_.reset();
  fonts_.clear();
}

void UISystem::SetScreenSize(glm::ivec2 size) {
  // At least one pixel, so the scale below is never zero.
  screenSize_ = glm::max(size, glm::ivec2(1));
  // Inactive canvases too, so they are right when they come back.
  for (Object* root : world_.RootObjects())
    for (Canvas* c : root->GetComponents<Canvas>()) c->SetScreenSize(screenSize_);
  const float scale = static_cast<float>(screenSize_.y) / Canvas::referenceResolution.y;
  world_.input().SetCanvasSize({static_cast<float>(screenSize_.x) / scale, Canvas::referenceResolution.y});
}

std::shared_ptr<Font> UISystem::LoadFont(const std::string& path) {
  auto& slot = fonts_[path];
  if (!slot) {
    try {
      slot = std::make_shared<Font>(session_, path);
    } catch (...) {
      // Removes the empty slot made by the lookup, so a later call tries the file again.
      fonts_.erase(path);
      throw;
    }
  }
  return slot;
}

}  // namespace Engine::UI
