#pragma once
// SDL_ttf's library state, held open by the UI system and every font made through it.
#include <memory>

namespace Engine::UI {

class TtfSession {
 public:
  TtfSession();  // throws std::runtime_error when SDL_ttf cannot start
  ~TtfSession();
  TtfSession(const TtfSession&) = delete;
  TtfSession& operator=(const TtfSession&) = delete;
};

}  // namespace Engine::UI
