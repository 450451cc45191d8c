#pragma once
// A touchable user-interface node: turns the pointer callbacks of the canvas into press, release,
// click and hold callbacks with colour, sprite, scale and content-offset feedback, and reports
// every press, release and click on the framework's ButtonDown, ButtonUp and ButtonClicked events
// (unless disableStaticHandlers) so that global listeners can react to any button.
//
// A button is idle, pressed (active and isPressed) or held outside (pressed, then left: active
// but not isPressed); releasing returns it to idle. A button whose interactions are off ignores
// input and raises nothing.
#include <string>

#include <glm/glm.hpp>

#include "engine/core/Color.h"
#include "engine/tween/TweenHandle.h"
#include "engine/ui/Fwd.h"
#include "engine/ui/PointerEvents.h"
#include "framework/scene/Node.h"
#include "framework/scene/ui/ButtonCallback.h"
#include "framework/scene/ui/ButtonFeedback.h"

namespace Kestro::Entities {

class Button : public Node,
               public Engine::UI::IPointerClickHandler,
               public Engine::UI::IPointerDownHandler,
               public Engine::UI::IPointerUpHandler,
               public Engine::UI::IPointerEnterHandler,
               public Engine::UI::IPointerExitHandler,
               public Engine::UI::ISelectHandler {
  KESTRO_REFLECTED(Button)

 public:
  static constexpr const char* buttonScaleAnimationTweenName = "button.animation";

  // ---- set in the template ----------------------------------------------------------------
  bool disableStaticHandlers = false;
  // Sound options carried for whoever plays button sounds; the button itself plays none.
  bool useCustomSounds = false;
  std::string pointerDownSound;
  std::string pointerUpSound;
  std::string pointerClickSound;
  ButtonSprites buttonSprites;
  ButtonScale buttonScale;
  Engine::UI::Graphic* targetGraphic = nullptr;
  Engine::Color normalColor{1, 1, 1, 1};
  Engine::Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  float fadeDuration = 0.1f;
  ButtonCallbacks pointerClick;
  ButtonCallbacks pointerUp;
  ButtonCallbacks pointerDown;
  ButtonCallbacks pointerMove;
  bool isDependentContent = false;
  glm::vec3 contentOffset{0.0f};
  bool interactable = true;

  // ---- runtime ----------------------------------------------------------------------------
  bool active = false;
  bool isPressed = false;
  bool isContentMoved = false;

  // Engine pointer and selection callbacks.
  void OnPointerClick(Engine::UI::PointerEventData& e) override;
  void OnPointerDown(Engine::UI::PointerEventData& e) override;
  void OnPointerUp(Engine::UI::PointerEventData& e) override;
  void OnPointerEnter(Engine::UI::PointerEventData& e) override;
  void OnPointerExit(Engine::UI::PointerEventData& e) override;
  void OnSelect(Engine::UI::PointerEventData& e) override;

  // Moment handlers.
  virtual void OnPointerEnter();
  virtual void OnPointerExit();
  virtual void OnPointerDown();
  virtual void OnPointerUp();
  virtual void OnPointerClick();
  virtual void OnPointerMove();
  virtual void OnSelect() {}
  virtual void OnPointerEnterSprites() { ApplySprite(buttonSprites.onPointerEnter); }
  virtual void OnPointerExitSprites() { ApplySprite(buttonSprites.onPointerExit); }
  virtual void OnPointerDownSprites() { ApplySprite(buttonSprites.onPointerDown); }
  virtual void OnPointerUpSprites() { ApplySprite(buttonSprites.onPointerUp); }
  virtual void OnPointerClickSprites() { ApplySprite(buttonSprites.onPointerClick); }
  virtual void OnSelectSprites() { ApplySprite(buttonSprites.onSelect); }
  virtual void OnPointerEnterScale() { ApplyScale(buttonScale.onPointerEnter); }
  virtual void OnPointerExitScale() { ApplyScale(buttonScale.onPointerExit); }
  virtual void OnPointerDownScale() { ApplyScale(buttonScale.onPointerDown); }
  virtual void OnPointerUpScale() { ApplyScale(buttonScale.onPointerUp); }
  virtual void OnPointerClickScale() { ApplyScale(buttonScale.onPointerClick); }
  virtual void OnSelectScale() { ApplyScale(buttonScale.onSelect); }
  virtual void OnInteractionsEnable();
  virtual void OnInteractionsDisable();
  virtual void EnableInteractions();
  virtual void DisableInteractions();
  virtual void SetInteractions(bool value);
  virtual bool IsInteractable() const { return interactable; }

  // If interactable, OnPointerMove().
  void OnMove();
  // Remembered as the enabled sprite (restored when interactions come back), then shown.
  void SetSprite(const std::string& sprite) override;
  using Node::SetSprite;

  // ---- engine lifecycle ---------------------------------------------------------------------
  void Awake() override;
  void Update() override;
  void OnApplicationFocus(bool hasFocus) override;

 protected:
  void ApplySprite(const std::string& sprite);
  void ApplyScale(const ButtonScaleParameter& parameter);
  void FadeTargetGraphic(const Engine::Color& color, float duration);
  void MoveContent();
  void MoveContentBack();

 private:
  // Logs an error for every callback whose method no component of its target has.
  void ReportUnboundCallbacks() const;

  Engine::Tweening::TweenHandle colorFade_;
};

}  // namespace Kestro::Entities
