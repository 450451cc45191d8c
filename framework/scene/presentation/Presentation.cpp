/*
 * Runs the show and hide cycle of a node that starts out hidden. Show creates the node, calls
 * OnStartShowing, waits out the animation time on a tween sequence and then calls OnFinishShowing;
 * Hide does the same with the hiding pair, whose last step disposes the node. Buttons found when a
 * show starts can be locked during the animations. The events object and linked states are
 * remembered so that their handlers can be removed later.
 */
#include "framework/scene/presentation/Presentation.h"

#include "engine/core/World.h"
#include "framework/core/Events.h"
#include "framework/core/Runtime.h"
#include "framework/core/State.h"
#include "framework/core/StateMachine.h"
#include "framework/scene/ui/Button.h"

namespace Kestro::Entities {

KESTRO_TYPE(Presentation, "Kestro.Entities.Presentation", Node)
void Presentation::Reflect(Engine::TypeBuilder<Presentation>& t) {
  // Show and Hide are overloaded, so the casts pick the versions without arguments.
  t.field("shouldLockContentOnStartShowing", &Presentation::shouldLockContentOnStartShowing)
      .field("orderInParent", &Presentation::orderInParent)
      .field("showingAnimationTime", &Presentation::showingAnimationTime)
      .field("hidingAnimationTime", &Presentation::hidingAnimationTime)
      .method("Show", static_cast<void (Presentation::*)()>(&Presentation::Show))
      .method("Hide", static_cast<void (Presentation::*)()>(&Presentation::Hide))
      .method("InstantShow", &Presentation::InstantShow)
      .method("InstantHide", &Presentation::InstantHide);
}

Presentation::Presentation() = default;

void Presentation::Start() {
  // Presentations begin hidden: asleep without their dispose hook.
  isCreated = !IsDisposeOnStartNeeded();
  if (!isCreated) Dispose(false);
}

void Presentation::Subscribe() {
  Node::Subscribe();
  if (subscribedEvents_) return;
  // Keeping the object subscribed to lets Unsubscribe and OnDestroy remove the handler from that
  // same one, whatever is current by then.
  subscribedEvents_ = &CurrentFrameworkEvents();
  *subscribedEvents_->PreReset += Subscriber(this, &Presentation::OnPreReset);
}

void Presentation::Unsubscribe() {
  Node::Unsubscribe();
  if (!subscribedEvents_) return;
  *subscribedEvents_->PreReset -= Subscriber(this, &Presentation::OnPreReset);
  subscribedEvents_ = nullptr;
}

void Presentation::OnDestroy() {
  Node::OnDestroy();
  if (subscribedEvents_) {
    *subscribedEvents_->PreReset -= Subscriber(this, &Presentation::OnPreReset);
    subscribedEvents_ = nullptr;
  }
  Unlink();
}

void Presentation::OnLinked(UIState& state) {
  linkedMachine_ = state.machine;
  linkedStates_.push_back(&state);
}

void Presentation::Unlink() {
  // Only while the machine that holds the states still runs.
  Runtime* runtime = Runtime::TryCurrent();
  if (runtime && linkedMachine_ && static_cast<IStateMachine*>(runtime->machines().ui) == linkedMachine_) {
    for (UIState* state : linkedStates_) {
      state->enter -= Subscriber(this, static_cast<void (Presentation::*)()>(&Presentation::Show));
      state->exit -= Subscriber(this, static_cast<void (Presentation::*)()>(&Presentation::Hide));
      // Cleared only while it still points here, so another presentation set as the state's screen
      // stays.
      if (state->screen == this) state->screen = nullptr;
    }
  }
  linkedStates_.clear();
  linkedMachine_ = nullptr;
}

// Hides without animation on a reset. The pending show is killed first so that its finish does not
// run on a node already hidden.
void Presentation::OnPreReset() {
  if (!IsHideOnResetNeeded() || !isCreated) return;
  showingTween_.Kill();
  showingTween_ = {};
  OnStartHiding();
  OnFinishHiding();
}

// If showing is unavailable, the action is not called. If the node is created and not hiding, the
// action runs at once with no animation. A show that interrupts a hide finishes that hide
// directly, so the hide's own action is dropped.
void Presentation::Show(const Callback& action) {
  if (!IsShowAvailable()) return;
  if (isCreated) {
    if (!hideAnimationRunning) {
      if (action) action();
      return;
    }
    // Cut the running hide short; its pending finish dies with the node's sequences.
    OnStartHiding();
    OnFinishHiding();
  }
  Create(true);
  OnStartShowing();
  if (showingAnimationTime > 0.0f) {
    // Delay and Finish append to the node's open sequence, so the empty list only closes it. With
    // a time of 0.3 the callback runs after 0.3 seconds. The handle is kept so that Hide or a
    // reset can kill the wait.
    Delay(showingAnimationTime);
    Finish([this, action] {
      // Cleared before the action runs: an action that calls Hide then kills an empty handle, not
      // the sequence it is running in.
      showingTween_ = {};
      OnFinishShowing();
      if (action) action();
    });
    showingTween_ = Sequence({})->handle();
  } else {
    OnFinishShowing();
    if (action) action();
  }
}

void Presentation::Hide(const Callback& action) {
  if (!isCreated) return;
  showingTween_.Kill();
  showingTween_ = {};
  OnStartHiding();
  if (hidingAnimationTime > 0.0f) {
    Delay(hidingAnimationTime);
    Finish([this, action] {
      OnFinishHiding();
      if (action) action();
    });
    Sequence({});
  } else {
    OnFinishHiding();
    if (action) action();
  }
}

void Presentation::Toggle(const Callback& action) {
  if (isCreated) Hide(action);
  else Show(action);
}

void Presentation::InstantHide() {
  if (!isCreated) return;
  OnStartHiding();
  OnFinishHiding();
}

void Presentation::InstantShow() {
  if (!IsShowAvailable() || isCreated) return;
  OnStartShowing();
  OnFinishShowing();
}

void Presentation::OnStartShowing() {
  showAnimationRunning = true;
  // Must come before LockContent, which reaches only the buttons collected here.
  СollectInteractableButtons();
  if (shouldLockContentOnStartShowing && !contentLocked) LockContent();
}

void Presentation::OnStartHiding() {
  hideAnimationRunning = true;
  // A hide that starts during a locked show finds the content locked already and does not disable
  // the buttons again.
  if (!contentLocked) LockContent();
}

void Presentation::OnFinishShowing() {
  showAnimationRunning = false;
  if (contentLocked) UnlockContent();
}

void Presentation::OnFinishHiding() {
  hideAnimationRunning = false;
  // Buttons are enabled again before the node is disposed, so they are not left disabled for the
  // next show.
  UnlockContent();
  Dispose();
}

void Presentation::LockContent() {
  contentLocked = true;
  for (Button* button : LiveButtons()) button->DisableInteractions();
}

void Presentation::UnlockContent() {
  contentLocked = false;
  for (Button* button : LiveButtons()) button->EnableInteractions();
}

void Presentation::СollectInteractableButtons() {
  ClearInteractableButtons();
  _interactableButtons = object().GetComponentsInChildren<Button>(true);
  // Ids are appended in the same order as the buttons, so the list must start empty for entry i of
  // each to match.
  for (const Button* button : _interactableButtons) buttonIds_.push_back(button->GetInstanceId());
}

std::vector<Button*> Presentation::LiveButtons() const {
  std::vector<Button*> live;
  const Engine::World& w = world();
  for (std::size_t i = 0; i < _interactableButtons.size(); ++i) {
    Button* button = _interactableButtons[i];
    const bool known = i < buttonIds_.size();  // added by hand: trusted as it is
    // The pointer is compared with the id lookup before IsDestroyed is called on it, so a button
    // that is gone is skipped without being read. With three ids and four buttons, the fourth has
    // no id and bypasses the check.
    if (known && (w.FindComponentById(buttonIds_[i]) != button || button->IsDestroyed())) continue;
    live.push_back(button);
  }
  return live;
}

}  // namespace Kestro::Entities
