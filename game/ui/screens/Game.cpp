/*
 * Turns race events into short tween sequences on the screen's nodes, and polls the player's place
 * and position each frame while shown. StateChanged picks between Show and Hide, and
 * OnStartShowing puts the panels, splash, glow and coin label back to their resting look before
 * the fade-in. The node pointers are registered for reflection and may be null, so handlers test
 * the ones they touch. The perfect-series text has its own small life cycle: it bursts in, pulses
 * on later changes and shrinks away, with named tweens marking the pending hide and the hide in
 * progress.
 */
#include "game/ui/screens/Game.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/tween/Ease.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/resources/scenes/CameraManager.h"
#include "game/core/Events.h"
#include "game/core/FormatManager.h"
#include "game/core/ApplicationSettings.h"
#include "game/core/SettingsManager.h"
#include "game/flow/StatesManager.h"
#include "game/rewards/KeysManager.h"
#include "game/runners/CharactersManager.h"
#include "game/runners/Player.h"
#include "game/runners/PlayerManager.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/widgets/KeysProgressBar.h"
#include "game/ui/widgets/TextPro.h"

namespace Kestro::Application::Screens {

using Engine::Tweening::Ease;
using Managers::StatesManager;

KESTRO_TYPE(Game, "Kestro.Application.Screens.Game", Screen)

void Game::Reflect(Engine::TypeBuilder<Game>& t) {
  t.field("defaultPanel", &Game::defaultPanel)
      .field("tutorialPanel", &Game::tutorialPanel)
      .field("perfectMoveText", &Game::perfectMoveText)
      .field("splash", &Game::splash)
      .field("perfectGlow", &Game::perfectGlow)
      .field("collectedContainer", &Game::collectedContainer)
      .field("collectedTextBackground", &Game::collectedTextBackground)
      .field("collectedText", &Game::collectedText)
      .field("placeText", &Game::placeText)
      .field("keysProgressBar", &Game::keysProgressBar)
      .field("perfectTextColors", &Game::perfectTextColors)
      .field("tutorialBackground", &Game::tutorialBackground)
      .field("tutorialFingerPrint", &Game::tutorialFingerPrint)
      .field("tutorialTextBackground", &Game::tutorialTextBackground)
      .field("tutorialDescriptionText", &Game::tutorialDescriptionText);
}

float Game::perfectTextDelay() { return Managers::SettingsManager::application().perfectParticleTime; }

std::string Game::PlaceLabel(int place) { return std::to_string(place) + Managers::FormatManager::Position(place); }

void Game::Subscribe() {
  Screen::Subscribe();
  // The flag keeps each handler registered once even if Subscribe runs again. The base call sits
  // above the test, so it runs on every call.
  if (subscribed_) return;
  subscribed_ = true;
  Events::StateChanged() += Subscriber(this, &Game::OnStateChanged);
  Events::CharacterDied() += Subscriber(this, &Game::OnCharacterDied);
  Events::CharacterHit() += Subscriber(this, &Game::OnCharacterHit);
  Events::PlayerPerfectSeriesChanged() += Subscriber(this, &Game::OnPlayerPerfectSeriesChanged);
  Events::CurrencyChanged() += Subscriber(this, &Game::OnCurrencyChanged);
  Events::KeyFlewToPlayer() += Subscriber(this, &Game::OnKeyFlewToPlayer);
  Events::TutorialTriggerEnter() += Subscriber(this, &Game::OnTutorialTriggerEnter);
  Events::TutorialInterrupted() += Subscriber(this, &Game::OnTutorialInterrupted);
  Events::TutorialReleaseStep() += Subscriber(this, &Game::OnTutorialReleaseStep);
  // Three different vault events share one handler, because each of them means the player has done
  // what the hint asked for.
  Events::TutorialPlayerVaulting() += Subscriber(this, &Game::OnTutorialHintDone);
  Events::TutorialPlayerThrowStick() += Subscriber(this, &Game::OnTutorialHintDone);
  Events::TutorialPlayerStartVault() += Subscriber(this, &Game::OnTutorialHintDone);
}

void Game::Unsubscribe() {
  Screen::Unsubscribe();
  if (!subscribed_) return;
  subscribed_ = false;
  // A handler is removed by building a Subscriber from the same object and method, so this list
  // must mirror the one in Subscribe. An entry missing here would stay registered after the screen
  // has unsubscribed.
  Events::StateChanged() -= Subscriber(this, &Game::OnStateChanged);
  Events::CharacterDied() -= Subscriber(this, &Game::OnCharacterDied);
  Events::CharacterHit() -= Subscriber(this, &Game::OnCharacterHit);
  Events::PlayerPerfectSeriesChanged() -= Subscriber(this, &Game::OnPlayerPerfectSeriesChanged);
  Events::CurrencyChanged() -= Subscriber(this, &Game::OnCurrencyChanged);
  Events::KeyFlewToPlayer() -= Subscriber(this, &Game::OnKeyFlewToPlayer);
  Events::TutorialTriggerEnter() -= Subscriber(this, &Game::OnTutorialTriggerEnter);
  Events::TutorialInterrupted() -= Subscriber(this, &Game::OnTutorialInterrupted);
  Events::TutorialReleaseStep() -= Subscriber(this, &Game::OnTutorialReleaseStep);
  Events::TutorialPlayerVaulting() -= Subscriber(this, &Game::OnTutorialHintDone);
  Events::TutorialPlayerThrowStick() -= Subscriber(this, &Game::OnTutorialHintDone);
  Events::TutorialPlayerStartVault() -= Subscriber(this, &Game::OnTutorialHintDone);
}

void Game::OnStateChanged() {
  if (StatesManager::currentState() == StatesManager::State::Game) Show();
  else Hide();
}

void Game::OnStartShowing() {
  Screen::OnStartShowing();
  const bool tutorial = Managers::TutorialManager::isCurrentLevelTutorial();
  if (tutorial) {
    if (tutorialPanel) tutorialPanel->Activate();
    if (defaultPanel) defaultPanel->Deactivate();
  } else {
    if (defaultPanel) defaultPanel->Activate();
    if (tutorialPanel) tutorialPanel->Deactivate();
    // An inactive text makes the first series change of the race take the burst-in path in
    // OnPlayerPerfectSeriesChanged rather than the pulse.
    if (perfectMoveText) perfectMoveText->Deactivate();
  }
  if (tutorialBackground) tutorialBackground->Deactivate();
  if (keysProgressBar) {
    if (tutorial) keysProgressBar->Deactivate();
    else {
      keysProgressBar->Activate();
      keysProgressBar->SetKeysCount(Managers::KeysManager::GetKeysCount(), false, false, false);
    }
  }
  // Splash and glow stay active and are only faded out, so Flash and BurstGlow can animate them
  // without activating anything.
  if (splash) splash->SetFade(0.0f);
  if (perfectGlow) perfectGlow->SetFade(0.0f);
  if (collectedContainer) collectedContainer->Deactivate();
  // No real place equals -1, so the UpdatePlace call below writes the label even when the race
  // starts in the same place the last one ended in.
  shownPlace_ = -1;
  UpdatePlace();
  SetFade(0.0f);
  Sequence({Fade(showingAnimationTime, 1.0f).SetEase(Ease::OutQuad)});
}

void Game::Update() {
  Screen::Update();
  if (!IsShown()) return;
  UpdatePlace();
}

void Game::LateUpdate() {
  Screen::LateUpdate();
  if (IsShown()) UpdateCollectedPosition();
}

// Polled every frame, but the label is rebuilt only on a change: places 3, 3, 2 write it twice. A
// place of zero or less leaves both the label and shownPlace_ alone, so the next valid place is
// still compared with the last one shown.
void Game::UpdatePlace() {
  if (!placeText) return;
  const int place = Managers::CharactersManager::GetPlayerPosition();
  if (place == shownPlace_ || place <= 0) return;  // the text changes only with the place
  shownPlace_ = place;
  placeText->SetValue(PlaceLabel(place));
}

// Runs from LateUpdate and once directly from OnCurrencyChanged. It does nothing while the label
// is inactive, so the camera projection is paid for only during a coin gain.
void Game::UpdateCollectedPosition() {
  if (!collectedContainer || !collectedContainer->object().activeSelf()) return;
  Entities::Player* player = Managers::PlayerManager::GetCurrentPlayer();
  Engine::Render::Camera* camera = Kestro::Managers::CameraManager::GetEngineCamera();
  auto* rect = dynamic_cast<Engine::UI::RectTransform*>(&collectedContainer->object().transform());
  if (!player || !camera || !rect) return;
  const glm::vec3 viewport = camera->WorldToViewportPoint(player->object().transform().position());
  // A player seen at viewport (0.5, 0.4) puts both anchors at (0.5, 0.465). The follow goes
  // through the anchors while OnCurrencyChanged tweens the position, so the two do not write the
  // same value.
  const glm::vec2 anchor = glm::vec2(viewport) + glm::vec2(0.0f, collectedViewportLift);
  rect->SetAnchors(anchor, anchor);
}

// ---- hits and deaths ------------------------------------------------------------------------

void Game::OnCharacterDied(Entities::Character* character) {
  // The null test matters: without a current player both sides would be null and compare equal. A
  // death flashes to 0.15, three times as strong as the 0.05 of a hit.
  if (character && character == Managers::PlayerManager::GetCurrentPlayer()) Flash(0.15f);
}

void Game::OnCharacterHit(Entities::Character* character) {
  if (character && character == Managers::PlayerManager::GetCurrentPlayer()) Flash(0.05f);
}

// Rises to the given fade in 0.05 s and dies away over a full second. Running tweens are stopped
// first, so a hit followed at once by a death does not leave two sequences driving the same fade.
void Game::Flash(float fade) {
  if (!splash) return;
  Kestro::Entities::Node& s = *splash;
  s.StopTweens(true, false);
  s.Sequence({s.Fade(0.05f, fade), s.Fade(1.0f, 0.0f)});
}

// ---- keys and coins -------------------------------------------------------------------------

void Game::OnKeyFlewToPlayer() {
  if (keysProgressBar) keysProgressBar->AnimateCountFromPrevious(Managers::KeysManager::GetKeysCount(), 0.0f);
}

void Game::OnCurrencyChanged(std::int32_t change) {
  // The same test drops zero and negative changes, so spending shows nothing either.
  if (change < 2 || !collectedContainer) return;  // single coins show no label
  Kestro::Entities::Node& c = *collectedContainer;
  // A second gain can arrive while the label is still up. Its old sequence has to stop first, or
  // its closing step would deactivate the container in the middle of the new showing.
  c.StopTweens(true, false);
  c.Activate();
  c.SetFade(0.0f);
  c.SetPositionX(0.0f);
  if (collectedText) {
    collectedText->SetText("+{0}");
    collectedText->SetData({change});
    if (collectedTextBackground) {
      float width = 0.0f;
      // Measured only after the text and its number are set, since the background is sized from
      // the result: a width of 90 gives 220. If no engine label is found, the width stays 0 and
      // the background gets 130.
      if (auto* label = collectedText->GetComponent<Engine::UI::Text>()) width = label->preferredWidth();
      collectedTextBackground->SetHeight(width + 130.0f);
    }
  }
  // Places the label at once, so its first appearance does not depend on a later LateUpdate.
  UpdateCollectedPosition();
  c.Sequence({c.Move(0.2f, 150.0f, 0.0f, 0.0f).SetEase(Ease::InOutQuad)});
  // Runs beside the slide above: 0.2 s in, 1 s held, 0.2 s out, so the label is gone after 1.4 s.
  // The last step puts the position back and deactivates it, which also ends the per-frame
  // following.
  c.Sequence({c.Fade(0.2f, 1.0f).SetEase(Ease::InOutQuad), c.Delay(1.0f), c.Fade(0.2f, 0.0f).SetEase(Ease::InCubic),
              c.Finish([&c] {
                c.SetPositionX(0.0f);
                c.Deactivate();
              })});
}

// ---- the perfect series ---------------------------------------------------------------------

void Game::OnPlayerPerfectSeriesChanged(std::int32_t amount) {
  StopTween(autoPerfectDeactivationTweenName, false);
  if (!perfectMoveText) return;
  Entities::TextPro& text = *perfectMoveText;
  if (amount <= 0) {
    HidePerfectText();
    return;
  }
  float extraDelay = 0.0f;
  if (text.object().activeSelf()) {
    // The pulse has a name so that quick changes replace it instead of piling up. The new number
    // is written at the peak, 0.1 s in, which makes the growth look like its cause.
    text.StopTween("perfectPulse", false);
    text.Sequence({text.Scale(0.1f, 1.1f).SetEase(Ease::OutQuad), text.Finish([&text, amount] { text.SetData({amount}); }),
                   text.Scale(0.1f, 1.0f).SetEase(Ease::InQuad), text.Name("perfectPulse")});
  } else {
    text.Activate();
    ShowPerfectText();
    text.SetData({amount});
    // Matches the two 0.2 s steps of the entry, so the display time counts from the landing. With
    // a setting of 1 s a fresh text hides after 1.4 s and a pulsed one after 1 s.
    extraDelay = 0.4f;
  }
  text.StopTween(perfectHideTweenName, true);
  // The timer runs on the screen and not on the text, so the StopTweens call in ShowPerfectText
  // cannot remove it. Its name is what the next change uses to cancel it.
  Sequence({Delay(extraDelay + perfectTextDelay()), Finish([this] { HidePerfectText(); }),
            Name(autoPerfectDeactivationTweenName)});
}

// Expects perfectMoveText to be set and already activated by the caller. Four sequences then run
// side by side for scale, fade, height and tilt; apart from the 0.2 s fade they take 0.4 s each.
void Game::ShowPerfectText() {
  Entities::TextPro& text = *perfectMoveText;
  Engine::Random& random = world().random();
  float r = random.Range(5.0f, 15.0f);
  if (random.Range(0, 2) == 0) r = -r;
  // Must come before the setters below, or a leftover tween could overwrite the starting values.
  // It also ends the endless colour cycle of an earlier showing.
  text.StopTweens(true, false);
  text.SetColor(Engine::Color{1, 1, 1, 1});
  text.SetFade(0.0f);
  text.SetScale(8.0f);
  text.SetPositionY(perfectTextPositionYStart);
  text.SetRotation(r);
  // The text drops from scale 8 to 0.5, where the glow bursts, then settles at 1, and only then do
  // the colours start to cycle.
  text.Sequence({text.Scale(0.2f, 0.5f).SetEase(Ease::InCubic), text.Finish([this] { BurstGlow(); }),
                 text.Scale(0.2f, 1.0f).SetEase(Ease::OutCubic), text.Finish([this] { CycleColors(); })});
  text.Sequence({text.Fade(0.2f, 1.0f).SetEase(Ease::InCubic)});
  const glm::vec3 at = text.GetPosition();
  // Climbs from -650 past its goal to -395 and sinks back to -405. The tilt below overshoots in
  // the same way: a start of 10 swings to -2 before it rests at 0.
  text.Sequence({text.Move(0.2f, at.x, perfectTextPositionYFinish + 10.0f, at.z).SetEase(Ease::InCubic),
                 text.Move(0.2f, at.x, perfectTextPositionYFinish, at.z).SetEase(Ease::OutCubic)});
  text.Sequence({text.Rotate(0.2f, -0.2f * r).SetEase(Ease::InCubic), text.Rotate(0.2f, 0.0f).SetEase(Ease::OutCubic)});
}

void Game::BurstGlow() {
  if (!perfectGlow) return;
  Kestro::Entities::Node& g = *perfectGlow;
  g.StopTweens(true, false);
  g.SetFade(0.7f);
  g.SetScale(0.0f);
  // Relative scaling lets two sequences drive one axis each, x over 0.5 s and y over 1 s. The fade
  // reaches zero after 0.3 s, so only the early part of the growth is seen.
  g.Sequence({g.ScaleBy(0.5f, 1.2f, 0.0f, 0.0f).SetEase(Ease::OutCirc)});
  g.Sequence({g.ScaleBy(1.0f, 0.0f, 1.2f, 0.0f).SetEase(Ease::OutCirc)});
  g.Sequence({g.Fade(0.3f, 0.0f).SetEase(Ease::InQuart)});
}

void Game::CycleColors() {
  if (!perfectMoveText || perfectTextColors.empty()) return;
  // To the first colour, then one endless tween through all of them in order, a step of 0.17 s
  // each (made once, so the cycle allocates nothing while it runs); hiding the text stops it.
  Entities::TextPro& text = *perfectMoveText;
  const auto n = static_cast<float>(perfectTextColors.size());
  text.Sequence({text.Color(changeColorDelay, perfectTextColors.front()), text.Finish([this, &text, n] {
    // With four colours the value runs from 0 to 4 in 0.68 s. At 4 the index wraps to the first
    // colour, which is also the colour at 0, so the loop restarts without a jump.
    text.Sequence({text.Value(changeColorDelay * n, 0.0f, n, [this, &text](float v) { text.SetColor(CycleColorAt(v)); }),
                   text.Loops()});
  })});
}

// With four colours, step 2.25 mixes a quarter of entry 3 into entry 2, and step 3.5 is halfway
// from the last entry back to the first. The list must not be empty, because of the modulo, and
// step must not be negative, because it is cast to an unsigned type.
Engine::Color Game::CycleColorAt(float step) const {
  const std::size_t n = perfectTextColors.size();
  const float whole = std::floor(step);
  const std::size_t i = static_cast<std::size_t>(whole) % n;
  const Engine::Color& from = perfectTextColors[i];
  const Engine::Color& to = perfectTextColors[(i + 1) % n];
  const float t = step - whole;
  return Engine::Color{from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
                       from.a + (to.a - from.a) * t};
}

void Game::HidePerfectText() {
  if (!perfectMoveText || !perfectMoveText->object().activeSelf()) return;
  Entities::TextPro& text = *perfectMoveText;
  if (text.GetTween(perfectHideTweenName)) return;  // already on its way out
  text.Sequence({text.Scale(0.2f, 0.0f).SetEase(Ease::InCubic), text.Complete([&text] {
                   // The shrink ends at scale 0, so the scale is restored before the node is put
                   // away. Being inactive is what sends the next series change through the
                   // burst-in again.
                   text.SetScale(1.0f);
                   text.Deactivate();
                 }),
                 text.Name(perfectHideTweenName)});
}

// ---- tutorial hints -------------------------------------------------------------------------

void Game::OnTutorialTriggerEnter() { ShowHint("HOLD TO START JUMP", tutorialTextBottomPosition, 1.0f, 518.0f, true); }
void Game::OnTutorialInterrupted() { ShowHint("KEEP HOLDING", tutorialTextBottomPosition, 1.0f, 366.0f, true); }
void Game::OnTutorialReleaseStep() { ShowHint("RELEASE FINGER\nTO MAKE JUMP", tutorialTextTopPosition, 2.0f, 230.0f, false); }

void Game::OnTutorialHintDone() {
  // Switches off the node that ShowHint activates. The looping tweens are not stopped here, so
  // ShowHint clears them before it starts new ones.
  if (tutorialBackground) tutorialBackground->Deactivate();
}

void Game::ShowHint(const char* text, float y, float backgroundScale, float backgroundHeight, bool fingerPrint) {
  if (!IsShown() || !tutorialBackground) return;
  tutorialBackground->Activate();
  if (tutorialDescriptionText) {
    Kestro::Entities::Text& t = *tutorialDescriptionText;
    t.SetText(text);
    t.SetPositionY(y);
    // Stopped before the scale is reset, since an interrupted pulse may have left the text between
    // 1 and 1.05.
    t.StopTweens(true, false);
    t.SetScale(1.0f);
    t.Sequence({t.Delay(0.5f), t.Scale(0.15f, 1.05f).SetEase(Ease::InSine), t.Scale(0.15f, 1.0f).SetEase(Ease::OutSine),
                t.Scale(0.15f, 1.05f).SetEase(Ease::InSine), t.Scale(0.15f, 1.0f).SetEase(Ease::OutSine), t.Loops()});
  }
  if (tutorialTextBackground) {
    Kestro::Entities::Node& b = *tutorialTextBackground;
    b.StopTweens(true, false);
    b.SetPositionY(y);
    b.SetScale(backgroundScale, 1.0f, 1.0f);
    b.SetHeight(backgroundHeight);
    const float s = backgroundScale;
    // Uses the same delays and steps as the text, 1.1 s per loop, so both beat together. The x
    // targets are multiplied by the base scale: a base of 2 pulses between 2 and 2.1 while y goes
    // from 1 to 1.05.
    b.Sequence({b.Delay(0.5f), b.Scale(0.15f, 1.05f * s, 1.05f, 1.0f).SetEase(Ease::InSine),
                b.Scale(0.15f, s, 1.0f, 1.0f).SetEase(Ease::OutSine), b.Scale(0.15f, 1.05f * s, 1.05f, 1.0f).SetEase(Ease::InSine),
                b.Scale(0.15f, s, 1.0f, 1.0f).SetEase(Ease::OutSine), b.Loops()});
  }
  if (tutorialFingerPrint) {
    Kestro::Entities::Node& f = *tutorialFingerPrint;
    // Done for both cases, so a blink from an earlier hint does not run on. The fade is then set
    // to 1, as that blink may have stopped while the finger was faint.
    f.StopTweens(true, false);
    if (fingerPrint) {
      f.Activate();
      f.SetFade(1.0f);
      f.Sequence({f.Fade(0.5f, 0.0f).SetEase(Ease::InOutSine), f.Fade(0.5f, 1.0f).SetEase(Ease::InOutSine), f.Delay(0.5f),
                  f.Loops()});
    } else {
      f.Deactivate();
    }
  }
}

}  // namespace Kestro::Application::Screens
