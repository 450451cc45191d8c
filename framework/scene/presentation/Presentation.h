#pragma once
// A large block of the user interface (screen, popup, panel) shown and hidden with a timed
// transition. Shown means the node is created (awake), hidden means it is disposed (asleep).
// While a transition runs its buttons are locked; every application reset hides it at once.
//
//   hidden --Show--> showing (awake, locked) --showingAnimationTime--> shown (unlocked)
//   shown --Hide--> hiding (locked) --hidingAnimationTime--> hidden
//
// The base only times transitions; subclasses animate them in OnStartShowing / OnStartHiding
// (for example with the node's tweens). Hiding during a show cancels the show's finish (its
// action is never called); showing during a hide finishes the hide at once and shows again.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/tween/TweenHandle.h"
#include "framework/core/Fwd.h"
#include "framework/scene/Node.h"

namespace Kestro {
struct FrameworkEvents;
}  // namespace Kestro

namespace Kestro::Entities {

class Button;

class Presentation : public Node {
  KESTRO_REFLECTED(Presentation)

 public:
  using Callback = std::function<void()>;

  Presentation();

  // ---- set in the template ----------------------------------------------------------------
  bool shouldLockContentOnStartShowing = true;
  std::int32_t orderInParent = 0;  // read by the scene builder only
  float showingAnimationTime = 0.0f;
  float hidingAnimationTime = 0.0f;

  // ---- runtime ----------------------------------------------------------------------------
  std::vector<Button*> _interactableButtons;
  bool contentLocked = false;
  bool showAnimationRunning = false;
  bool hideAnimationRunning = false;

  void Show() { Show(nullptr); }
  void Show(const Callback& action);
  void Hide() { Hide(nullptr); }
  void Hide(const Callback& action);
  virtual void Toggle(const Callback& action);
  void InstantShow();
  void InstantHide();
  bool IsShown() const { return isCreated; }

  virtual void OnStartShowing();
  virtual void OnStartHiding();
  virtual void OnFinishShowing();
  virtual void OnFinishHiding();
  virtual bool IsContentLocked() const { return contentLocked; }
  // The name begins with a Cyrillic capital Es, as the game's code calls it.
  virtual void СollectInteractableButtons();
  virtual void ClearInteractableButtons() {
    _interactableButtons.clear();
    buttonIds_.clear();
  }
  virtual bool IsShowAvailable() { return true; }
  virtual bool IsDisposeOnStartNeeded() { return true; }
  virtual bool IsHideOnResetNeeded() { return true; }

  void LockContent();
  void UnlockContent();
  // The pending show transition, if any.
  Engine::Tweening::TweenHandle showingTween() const { return showingTween_; }

  void Start() override;
  void Subscribe() override;
  void Unsubscribe() override;
  void OnDestroy() override;

  // Noted by the user-interface machine when it links this presentation to a state, so that a
  // destroyed presentation leaves no handlers behind.
  void OnLinked(UIState& state);

 protected:
  void OnPreReset();

 private:
  void Unlink();
  // The collected buttons that still exist (a list may be rebuilt while its screen is shown).
  std::vector<Button*> LiveButtons() const;

  Engine::Tweening::TweenHandle showingTween_;
  FrameworkEvents* subscribedEvents_ = nullptr;
  std::vector<std::uint64_t> buttonIds_;  // of _interactableButtons, to tell destroyed ones
  std::vector<UIState*> linkedStates_;
  IStateMachine* linkedMachine_ = nullptr;
};

}  // namespace Kestro::Entities
