#pragma once
// The canvas module's part of the world: owns SDL_ttf and the loaded fonts, and knows the screen
// size every canvas scales to. Add it before making canvases: world.AddSubsystem<UISystem>(world).
#include <map>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Subsystem.h"
#include "engine/ui/Fwd.h"

namespace Engine::UI {

class TtfSession;

class UISystem : public Subsystem {
 public:
  explicit UISystem(World& world);
  ~UISystem() override;

  glm::ivec2 screenSize() const { return screenSize_; }
  // Rescales every canvas and the input's canvas size to a screen of this many pixels.
  void SetScreenSize(glm::ivec2 size);

  // Opens (once) the font file at this path; throws std::runtime_error naming the file.
  std::shared_ptr<Font> LoadFont(const std::string& path);
  // Used by text labels that name no font.
  const std::shared_ptr<Font>& defaultFont() const { return defaultFont_; }
  void SetDefaultFont(std::shared_ptr<Font> font) { defaultFont_ = std::move(font); }

 private:
  World& world_;
  glm::ivec2 screenSize_{1080, 1920};
  std::shared_ptr<TtfSession> session_;
  std::map<std::string, std::shared_ptr<Font>> fonts_;
  std::shared_ptr<Font> defaultFont_;
};

}  // namespace Engine::UI
