/*
 * Shows the menu on StateChanged and turns button clicks into state changes. A click does not hide
 * the menu itself: it asks StatesManager for a new state, and the resulting event does the hiding.
 * Awake has to record the store button's resting position before the first showing moves the
 * button, because every later placement is worked out from it.
 */
#include "game/ui/screens/Menu.h"

#include "engine/ui/Text.h"
#include "game/core/Events.h"
#include "game/flow/StatesManager.h"
#include "game/ui/widgets/TextPro.h"
#include "game/tutorial/TutorialManager.h"
#include "game/generation/world/LocationsManager.h"

namespace Kestro::Application::Screens {

using Engine::Tweening::Ease;
using Managers::StatesManager;

KESTRO_TYPE(Menu, "Kestro.Application.Screens.Menu", Screen)

void Menu::Reflect(Engine::TypeBuilder<Menu>& t) {
  t.field("textTutorial", &Menu::textTutorial)
      .field("textLevel", &Menu::textLevel)
      .field("textLevelBackground", &Menu::textLevelBackground)
      .field("storeButton", &Menu::storeButton)
      .method("OnStartGameButtonClicked", &Menu::OnStartGameButtonClicked)
      .method("OnTutorialButtonClicked", &Menu::OnTutorialButtonClicked)
      .method("OnStoreButtonClicked", &Menu::OnStoreButtonClicked);
}

void Menu::Awake() {
  Screen::Awake();
  if (storeButton) storeButtonStartPosition = glm::vec2(storeButton->GetPosition());
}

void Menu::Subscribe() {
  Screen::Subscribe();
  if (subscribed_) return;
  subscribed_ = true;
  Events::StateChanged() += Subscriber(this, &Menu::OnStateChanged);
}

void Menu::Unsubscribe() {
  Screen::Unsubscribe();
  if (!subscribed_) return;
  subscribed_ = false;
  Events::StateChanged() -= Subscriber(this, &Menu::OnStateChanged);
}

void Menu::OnStateChanged() {
  if (StatesManager::currentState() == StatesManager::State::Menu) Show();
  else Hide();
}

void Menu::OnStartShowing() {
  Screen::OnStartShowing();
  const bool tutorial = Managers::TutorialManager::isCurrentLevelTutorial();
  if (storeButton) {
    // In a tutorial level the button is parked where the slide would begin, 400 units left of its
    // resting place, and no slide follows.
    if (tutorial) storeButton->SetPosition(storeButtonStartPosition + glm::vec2(storeButtonSlideOffset, 0.0f));
    else SlideStoreButtonIn();
  }
  if (textLevelBackground) {
    if (tutorial) textLevelBackground->Deactivate();
    else ShowLevelLabel();
  }
  PulseTapText();
  // The whole screen fades in over its show time; its buttons unlock when it is done.
  SetFade(0.0f);
  Sequence({Fade(showingAnimationTime, 1.0f).SetEase(Ease::OutQuad)});
}

void Menu::OnStartHiding() {
  Screen::OnStartHiding();
  // With a hiding time of zero there is nothing to animate, so no tween is made.
  if (hidingAnimationTime > 0.0f) Sequence({Fade(hidingAnimationTime, 0.0f)});
}

// Expects storeButton to be set; OnStartShowing checks it. A resting x of 300 starts at -100 and
// moves by +400, ending where it belongs. Starting from the saved position keeps repeated showings
// from drifting.
void Menu::SlideStoreButtonIn() {
  Kestro::Entities::Button& b = *storeButton;
  b.StopTweens(true, false);
  b.SetPosition(storeButtonStartPosition + glm::vec2(storeButtonSlideOffset, 0.0f));
  b.SetScale(0.9f);
  b.Sequence({b.MoveBy(0.3f, -storeButtonSlideOffset, 0.0f, true).SetEase(Ease::OutSine)});
  // Grows beside the slide and then sets up the idle loop: a wait of 2 s followed by two pulses.
  // StoreButtonPulsed is raised at the peak of each pulse, between growing and shrinking.
  b.Sequence({b.Scale(0.2f, 1.0f), b.Finish([&b] {
    auto pulse = [](Kestro::Entities::Button& button) {
      button.Scale(0.1f, 1.05f);
      button.Finish([] { Events::StoreButtonPulsed().Call(); });
      button.Scale(0.1f, 1.0f);
    };
    b.Delay(2.0f);
    pulse(b);
    pulse(b);
    b.Sequence({b.Loops()});
  })});
}

void Menu::ShowLevelLabel() {
  textLevelBackground->Activate();
  if (!textLevel) return;
  // The index counts from zero, so the first location is shown as 1.
  textLevel->SetData({Managers::LocationsManager::GetCurrentLocationIndex() + 1});
  float width = 0.0f;
  // Measured after the number is set, since the background follows the text's width. TextPro is
  // asked first, then the engine label; with neither, the width stays 0 and the background is 50
  // wide.
  if (auto* pro = dynamic_cast<Entities::TextPro*>(textLevel)) width = pro->GetPreferredWidth();
  else if (auto* label = textLevel->GetComponent<Engine::UI::Text>()) width = label->preferredWidth();
  textLevelBackground->SetWidth(width + 50.0f);
}

void Menu::PulseTapText() {
  if (!textTutorial) return;
  Kestro::Entities::Text& t = *textTutorial;
  // An interrupted blink can leave the text faint, so it is stopped and made fully visible before
  // the new loop of 2.6 s begins.
  t.StopTweens(true, false);
  t.SetFade(1.0f);
  t.Sequence({t.Fade(0.8f, 0.0f).SetEase(Ease::InOutSine), t.Fade(0.8f, 1.0f).SetEase(Ease::InOutSine), t.Delay(1.0f),
              t.Loops()});
}

void Menu::OnStartGameButtonClicked() { StatesManager::ChangeState(StatesManager::State::Game); }
void Menu::OnTutorialButtonClicked() { StatesManager::ChangeState(StatesManager::State::Tutorial); }
void Menu::OnStoreButtonClicked() { StatesManager::ChangeState(StatesManager::State::Store); }

}  // namespace Kestro::Application::Screens
