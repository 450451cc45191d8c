#pragma once
// Pointer and key state of the frame. The platform layer (or an input script, or a test) injects
// events; the world applies the queued events at the input step of the next frame, so real and
// scripted input take the same path. Positions are in canvas units: the canvas is 1920 units high
// and as wide as the screen's aspect makes it (1080 for a 9:16 screen), origin bottom-left.
#include <vector>

#include <glm/glm.hpp>

namespace Engine {

enum class Key { Escape, Space };

struct InputEvent {
  enum class Type { PointerDown, PointerUp, PointerMove, KeyDown, KeyUp, Focus, Pause, Quit };
  Type type = Type::PointerMove;
  glm::vec2 position{0.0f};
  Key key = Key::Escape;
  bool flag = false;  // Focus: has focus; Pause: paused
};

class Input {
 public:
  static constexpr float canvasHeight = 1920.0f;

  void Inject(const InputEvent& event) { queued_.push_back(event); }
  void PointerDown(glm::vec2 p) { Inject({InputEvent::Type::PointerDown, p}); }
  void PointerUp(glm::vec2 p) { Inject({InputEvent::Type::PointerUp, p}); }
  void PointerMove(glm::vec2 p) { Inject({InputEvent::Type::PointerMove, p}); }
  void KeyDown(Key k) { Inject({InputEvent::Type::KeyDown, {}, k}); }
  void KeyUp(Key k) { Inject({InputEvent::Type::KeyUp, {}, k}); }

  // Canvas size in canvas units (set by the platform from the window size).
  glm::vec2 canvasSize() const { return canvasSize_; }
  void SetCanvasSize(glm::vec2 size) { canvasSize_ = size; }

  // ---- state of the current frame ------------------------------------------------------
  bool pointerPressed() const { return pointerPressed_; }
  glm::vec2 pointerPosition() const { return pointerPosition_; }
  bool pointerDownThisFrame() const { return pointerDownThisFrame_; }
  bool pointerUpThisFrame() const { return pointerUpThisFrame_; }
  bool GetKey(Key k) const { return keys_[Index(k)]; }
  bool GetKeyDown(Key k) const { return keysDown_[Index(k)]; }
  bool GetKeyUp(Key k) const { return keysUp_[Index(k)]; }
  // Every event applied this frame, in order (the UI event system walks these).
  const std::vector<InputEvent>& frameEvents() const { return frameEvents_; }

  // Called by the world at the input step: moves the queue into this frame's state.
  void ApplyQueued();

 private:
  static int Index(Key k) { return static_cast<int>(k); }

  std::vector<InputEvent> queued_;
  std::vector<InputEvent> frameEvents_;
  glm::vec2 canvasSize_{1080.0f, 1920.0f};
  glm::vec2 pointerPosition_{0.0f};
  bool pointerPressed_ = false;
  bool pointerDownThisFrame_ = false;
  bool pointerUpThisFrame_ = false;
  bool keys_[2] = {false, false};
  bool keysDown_[2] = {false, false};
  bool keysUp_[2] = {false, false};
};

}  // namespace Engine
