/*
 * Asks whether to leave the game, driven by the back key. The key event shows or hides the popup,
 * and showing and hiding each animate the panel and raise an event of their own. One button hides
 * the popup again, the other ends the application.
 */
#include "game/ui/popups/Quit.h"

#include "engine/core/World.h"
#include "game/core/Events.h"
#include "game/flow/StatesManager.h"

namespace Kestro::Application::Screens {

using Engine::Tweening::Ease;
using Managers::StatesManager;

KESTRO_TYPE(Quit, "Kestro.Application.Screens.Quit", Popups::Popup)

void Quit::Reflect(Engine::TypeBuilder<Quit>& t) {
  t.field("panelBackground", &Quit::panelBackground)
      .field("noButton", &Quit::noButton)
      .field("yesButton", &Quit::yesButton)
      .method("OnYesButtonClicked", &Quit::OnYesButtonClicked)
      .method("OnNoButtonClicked", &Quit::OnNoButtonClicked);
}

void Quit::Subscribe() {
  Popup::Subscribe();
  if (subscribed_) return;
  subscribed_ = true;
  Events::EscapeButtonClicked() += Subscriber(this, &Quit::OnEscapeButtonClicked);
}

void Quit::Unsubscribe() {
  Popup::Unsubscribe();
  if (!subscribed_) return;
  subscribed_ = false;
  Events::EscapeButtonClicked() -= Subscriber(this, &Quit::OnEscapeButtonClicked);
}

// While the hiding animation runs the popup counts as closed already, so a press at that moment
// shows it again.
void Quit::OnEscapeButtonClicked() {
  if (StatesManager::currentState() == StatesManager::State::Preload) return;
  // The back key closes the popup it opened, as it does on phones.
  if (IsShown() && !hideAnimationRunning) {
    Hide();
    return;
  }
  Show();
}

void Quit::OnStartShowing() {
  Popup::OnStartShowing();
  for (Kestro::Entities::Node* n : {static_cast<Kestro::Entities::Node*>(noButton),
                                    static_cast<Kestro::Entities::Node*>(yesButton), panelBackground})
    if (n) n->SetScale(0.0f);
  if (panelBackground) {
    Kestro::Entities::Node& panel = *panelBackground;
    // The buttons wait at scale 0 and start from the panel's Finish, so they appear only once it
    // has grown for 0.3 s.
    panel.Sequence({panel.Scale(0.3f, 1.0f).SetEase(Ease::OutQuad), panel.Finish([this] {
      if (noButton) noButton->AnimateShow();
      if (yesButton) yesButton->AnimateShow();
    })});
  }
  Events::QuitPopupShown().Call();
}

void Quit::OnStartHiding() {
  Popup::OnStartHiding();
  // A hiding time of zero leaves nothing to animate, but the event below is raised all the same.
  if (panelBackground && hidingAnimationTime > 0.0f)
    panelBackground->Sequence({panelBackground->Scale(hidingAnimationTime, 0.0f).SetEase(Ease::InBack)});
  Events::QuitPopupHidden().Call();
}

void Quit::OnYesButtonClicked() { world().ApplicationQuit(); }
void Quit::OnNoButtonClicked() { Hide(); }

}  // namespace Kestro::Application::Screens
