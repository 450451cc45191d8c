/*
 * Runs the chest room popup, where keys are spent on opening chests. A show request leads to
 * OnStartShowing, which resets the room and keeps the chests locked until their entrance has
 * played. From then on UpdateInfo picks the state from the key count and the chests still closed,
 * and SetState swaps the key bar and the buttons to match. Keys earned from a rewarded video come
 * back through the token event to UpdateInfo, so the state is not set by hand there. Both exit
 * buttons go through Leave, which lets only the first press count.
 */
#include "game/ui/popups/Chests.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/tween/Ease.h"
#include "framework/scene/ui/Button.h"
#include "framework/scene/ui/Text.h"
#include "framework/services/Incentivized.h"
#include "game/core/Events.h"
#include "game/flow/StatesManager.h"
#include "game/rewards/ChestRewardsManager.h"
#include "game/rewards/KeysManager.h"
#include "game/ui/widgets/ChestButton.h"
#include "game/ui/widgets/KeysProgressBar.h"
#include "game/ui/widgets/UiShaker.h"

namespace Kestro::Application::Popups {

using Engine::Tweening::Ease;
using Engine::Tweening::LoopType;
using Managers::ChestRewardsManager;
using Managers::KeysManager;
using Managers::StatesManager;

KESTRO_TYPE(Chests, "Kestro.Application.Popups.Chests", Popup)

void Chests::Reflect(Engine::TypeBuilder<Chests>& t) {
  // The handlers for the buttons are reached through these strings, as nothing in this code calls
  // them directly. A renamed member can keep its string; a changed string breaks whatever refers
  // to it.
  t.field("panelParent", &Chests::panelParent)
      .field("titleText", &Chests::titleText)
      .field("rays", &Chests::rays)
      .field("background", &Chests::background)
      .field("bestRewardPanelParent", &Chests::bestRewardPanelParent)
      .field("bestRewardSkinNode", &Chests::bestRewardSkinNode)
      .field("bestRewardYouWinLabel", &Chests::bestRewardYouWinLabel)
      .field("bestRewardTopPriceLabel", &Chests::bestRewardTopPriceLabel)
      .field("keysProgressBar", &Chests::keysProgressBar)
      .field("getMoreButton", &Chests::getMoreButton)
      .field("continueButton", &Chests::continueButton)
      .field("noThanksButton", &Chests::noThanksButton)
      .field("bestRewardText", &Chests::bestRewardText)
      .field("bestRewardReceivedColor", &Chests::bestRewardReceivedColor)
      .field("bestRewardPassiveColor", &Chests::bestRewardPassiveColor)
      .method("OnGetMoreButtonClicked", &Chests::OnGetMoreButtonClicked)
      .method("OnGetMoreButtonDown", &Chests::OnGetMoreButtonDown)
      .method("OnGetMoreButtonExit", &Chests::OnGetMoreButtonExit)
      .method("OnNoThanksButtonClicked", &Chests::OnNoThanksButtonClicked)
      .method("OnContinueButtonClicked", &Chests::OnContinueButtonClicked);
}

void Chests::Awake() {
  Popup::Awake();
  // The list is gathered once, and locking, the entrance, the idle shake and the check for closed
  // chests all work from it. A chest added later would be left out of all four.
  chestButtons = object().GetComponentsInChildren<Entities::ChestButton>(true);
}

void Chests::Subscribe() {
  Popup::Subscribe();
  // The flag keeps the four handlers to one registration however often this is called. The base
  // call stands outside the guard and runs each time.
  if (subscribed_) return;
  subscribed_ = true;
  Events::ChestsPopupShowRequest() += Subscriber(this, &Chests::OnChestsPopupShowRequest);
  Events::ChestTokensCountChanged() += Subscriber(this, &Chests::OnChestTokensCountChanged);
  Events::ChestBestRewardOpened() += Subscriber(this, &Chests::OnChestBestRewardOpened);
  Events::ChestClickWhenZeroKeys() += Subscriber(this, &Chests::OnChestClickWhenZeroKeys);
}

void Chests::Unsubscribe() {
  Popup::Unsubscribe();
  if (!subscribed_) return;
  subscribed_ = false;
  // Each removal rebuilds the same pair of object and method that Subscribe added, so the two
  // lists must stay in step.
  Events::ChestsPopupShowRequest() -= Subscriber(this, &Chests::OnChestsPopupShowRequest);
  Events::ChestTokensCountChanged() -= Subscriber(this, &Chests::OnChestTokensCountChanged);
  Events::ChestBestRewardOpened() -= Subscriber(this, &Chests::OnChestBestRewardOpened);
  Events::ChestClickWhenZeroKeys() -= Subscriber(this, &Chests::OnChestClickWhenZeroKeys);
}

void Chests::OnChestsPopupShowRequest() { Show(); }

void Chests::OnStartShowing() {
  // Locked first, so that the showing's own lock does not give them back before their time.
  LockChests();
  Popup::OnStartShowing();
  leaving_ = false;
  chestsReady_ = false;
  Events::ChestsPopupShown().Call();  // the room's rewards are built here, before any is read
  // Set before the keys, panel, rays and chests are animated, since their timing depends on it.
  startAnimationDelay = isStartAnimation ? startAnimationDelayDefault : 0.0f;
  // SetState ignores a change to the state it is already in. Without this reset, a popup that
  // closed in Continue and reopened in Continue would skip setting up its buttons.
  currentState = State::None;
  UpdateInfo();
  SetBestRewardInfo();
  if (getMoreButton) getMoreButton->Deactivate();
  if (bestRewardYouWinLabel) bestRewardYouWinLabel->Deactivate();
  if (bestRewardTopPriceLabel) {
    bestRewardTopPriceLabel->Activate();
    bestRewardTopPriceLabel->SetScale(1.0f);
  }
  if (bestRewardPanelParent) bestRewardPanelParent->SetColor(bestRewardPassiveColor);
  if (background) {
    background->SetFade(0.0f);
    background->Sequence({background->Fade(0.3f, 1.0f)});
  }
  AnimateKeys();
  if (panelParent) {
    panelParent->SetScale(0.0f);
    panelParent->Sequence({panelParent->Delay(startAnimationDelay), panelParent->Scale(0.4f, 1.0f).SetEase(Ease::OutBack)});
  }
  AnimateRays();
  // The panel needs 0.4 s to grow after its delay, so the first chest starts once it is full size.
  // With no start delay and three chests, they get 0.4, 0.5 and 0.6; d ends at 0.7 and the unlock
  // below comes at 0.9.
  float d = startAnimationDelay + 0.4f;
  for (Entities::ChestButton* chest : chestButtons) {
    chest->Refresh();
    chest->AnimateShow(d);
    d += 0.1f;
  }
  Sequence({Delay(d + 0.2f), Kestro::Entities::Tweener::Finish([this] {
              AnimateIdle();
              chestsReady_ = true;
              UnlockChests();
            })});
}

void Chests::OnFinishShowing() {
  // The popup's own show ends long before the chests have come up; its unlock of all the
  // content would let a tap open a chest nobody can see yet.
  Popup::OnFinishShowing();
  // Once the entrance has finished, the unlock made by the base call is left to stand.
  if (!chestsReady_) LockChests();
}

void Chests::OnFinishHiding() {
  // The idle shake loops without end, so it has to be stopped by name when the popup goes.
  StopTween(chestsIdleTweenName, false);
  Popup::OnFinishHiding();
  Events::ChestsPopupHidden().Call();  // the game goes on to the finish screen
}

void Chests::AnimateKeys() {
  if (!keysProgressBar) return;
  Entities::KeysProgressBar& k = *keysProgressBar;
  k.StopTweens(true, false);
  k.Activate();
  if (isStartAnimation) {
    k.SetPosition(keysProgressBarCenterPosition);
    k.AnimateCountFromPrevious(KeysManager::GetKeysCount(), 1.2f);
    k.SetScale(0.0f);
    // The two sequences run side by side. The bar is full size at 0.5 s and rests until 1.9 s,
    // when the move down starts; meanwhile it dips to 0.7 at 2.2 s and is back at 1.0 at 2.5 s,
    // just as the 0.6 s move ends. Change one set of times and the other must follow.
    k.Sequence({k.Delay(0.2f), k.Scale(0.3f, 1.0f).SetEase(Ease::OutBack), k.Delay(1.4f),
                k.Scale(0.3f, 0.7f).SetEase(Ease::InSine), k.Scale(0.3f, 1.0f).SetEase(Ease::OutSine)});
    k.Sequence({k.Delay(1.9f), k.Move(0.6f, keysProgressBarDownPosition).SetEase(Ease::InOutSine)});
  } else {
    k.SetPosition(keysProgressBarDownPosition);
    k.SetScale(0.0f);
    k.Sequence({k.Delay(1.1f), k.Scale(0.5f, 1.0f).SetEase(Ease::OutBack)});
  }
}

void Chests::AnimateRays() {
  if (!rays) return;
  Kestro::Entities::Node& r = *rays;
  r.StopTweens(true, false);
  r.SetScale(0.0f);
  r.SetRotation(0.0f);
  // With no start delay the minimum is 0 and the rays appear at once; otherwise they wait at most
  // raysDelay.
  r.Sequence({r.Delay(std::min(raysDelay, startAnimationDelay)), r.Scale(0.3f, 1.0f)});
  // A half turn alone would jump back on each repeat; incremental looping carries on from 180 to
  // 360 and so on, a steady 36 degrees a second. It is a separate sequence so that the scaling
  // above is not repeated with it.
  r.Sequence({r.RotateBy(5.0f, 180.0f), r.Loops(LoopType::Incremental)});
}

void Chests::UpdateInfo() {
  if (bestRewardText) bestRewardText->SetData({ChestRewardsManager::GetBestReward().amount});
  const int keys = KeysManager::GetKeysCount();
  if (keys > 0) {
    SetState(State::Rewarding);
    if (keysProgressBar) keysProgressBar->SetKeysCount(keys, true, true, false);
    return;
  }
  // Reached only without keys. One chest not yet received gives GetMore; when all are received, or
  // the list is empty, the result is Continue.
  const bool closedLeft = std::any_of(chestButtons.begin(), chestButtons.end(),
                                      [](const Entities::ChestButton* c) { return !c->IsReceived(); });
  SetState(closedLeft ? State::GetMore : State::Continue);
}

void Chests::SetState(State s) {
  // Token changes that leave the state as it is must not restart the button animations.
  if (s == currentState) return;
  if (getMoreButton && getMoreButton->object().activeSelf()) {
    Kestro::Entities::Button& g = *getMoreButton;
    g.StopTweens(true, false);
    g.Sequence({g.Scale(0.3f, 0.0f), g.Finish([&g] { g.Deactivate(); })});
  }
  // Stored before the switch because SwitchKeysToButtonAnimated reads it to choose which button to
  // bring in.
  currentState = s;
  if (noThanksButton) noThanksButton->Deactivate();
  if (continueButton) continueButton->Deactivate();
  switch (s) {
    case State::Rewarding:
      if (keysProgressBar) {
        Entities::KeysProgressBar& k = *keysProgressBar;
        if (k.object().activeSelf()) {
          k.SetScale(1.0f);
        } else {
          k.Activate();
          k.SetScale(0.0f);
          // A bar that was put away comes back counting up from zero to the keys just granted,
          // instead of showing its old count.
          k.AnimateCountFromZero(moreKeys, 0.6f, true);
          k.Sequence({k.Delay(0.5f), k.Scale(0.3f, 1.0f).SetEase(Ease::OutBack)});
        }
      }
      break;
    case State::Continue:
      if (continueButton) continueButton->Activate();
      SwitchKeysToButtonAnimated();
      break;
    case State::GetMore:
      if (getMoreButton) getMoreButton->Activate();
      if (noThanksButton) {
        noThanksButton->Activate();
        noThanksButton->SetInteractions(false);
      }
      SwitchKeysToButtonAnimated();
      StopTween(chestsIdleTweenName, false);
      break;
    case State::None: break;
  }
}

void Chests::SwitchKeysToButtonAnimated() {
  if (keysProgressBar) {
    Entities::KeysProgressBar& k = *keysProgressBar;
    k.StopTweens(false, false);
    k.Sequence({k.Scale(0.3f, 0.0f).SetEase(Ease::InBack), k.Finish([&k] { k.Deactivate(); })});
  }
  if (currentState == State::GetMore) {
    if (getMoreButton) {
      Kestro::Entities::Button& g = *getMoreButton;
      // A shrink started in SetState ends by deactivating this button, so earlier tweens are
      // cleared before it grows.
      g.StopTweens(true, false);
      g.SetScale(0.0f);
      g.Sequence({g.Delay(0.3f), g.Scale(0.3f, 1.0f).SetEase(Ease::OutBack), g.Finish([this] { PulseGetMoreButton(); })});
    }
    if (noThanksButton) {
      Kestro::Entities::Button& n = *noThanksButton;
      n.SetFade(0.0f);
      // The button stays untouchable until it is fully visible, 3.3 s after the state begins.
      n.Sequence({n.Delay(3.0f), n.Fade(0.3f, 1.0f), n.Finish([&n] { n.SetInteractions(true); })});
    }
  } else if (currentState == State::Continue && continueButton) {
    Kestro::Entities::Button& c = *continueButton;
    c.SetScale(0.0f);
    c.Sequence({c.Delay(0.3f), c.Scale(0.3f, 1.0f).SetEase(Ease::OutBack)});
  }
}

void Chests::PulseGetMoreButton() {
  if (!getMoreButton) return;
  Kestro::Entities::Button& g = *getMoreButton;
  // Stopping a beat midway can leave a scale between 1.0 and 1.1, so the size is set again before
  // the loop restarts. One beat takes 0.7 s, the 0.5 s rest included.
  g.StopTween(buttonPulseTweenName, false);
  g.SetScale(1.0f);
  g.Sequence({g.Delay(0.5f), g.Scale(0.1f, 1.1f).SetEase(Ease::OutQuad), g.Scale(0.1f, 1.0f).SetEase(Ease::InQuad),
              g.Loops(), g.Name(buttonPulseTweenName)});
}

void Chests::OnGetMoreButtonDown() {
  if (!getMoreButton) return;
  getMoreButton->StopTween(buttonPulseTweenName, false);
  getMoreButton->SetScale(1.0f);
}

// Picks the pulse up again after OnGetMoreButtonDown stopped it, unless the state has moved on.
void Chests::OnGetMoreButtonExit() {
  if (currentState == State::GetMore) PulseGetMoreButton();
}

void Chests::OnGetMoreButtonClicked() {
  if (currentState != State::GetMore || leaving_) return;
  Services::Incentivized::Show(std::string(moreKeysPlacement), [this](bool watched) { ProcessAdResult(watched); });
}

// The state is tested again because the answer arrives through a callback, by which time the popup
// may have left GetMore.
void Chests::ProcessAdResult(bool watched) {
  if (!watched || currentState != State::GetMore) return;  // a failed or cancelled video changes nothing
  KeysManager::AddKeys(moreKeys);  // back to Rewarding through UpdateInfo
  // Entering GetMore stopped the idle shake, so it has to be started again here.
  AnimateIdle();
}

void Chests::AnimateIdle() {
  StopTween(chestsIdleTweenName, false);
  Sequence({Delay(1.2f), Kestro::Entities::Tweener::Finish([this] {
              // Rebuilt on every pass, since chests are opened or held between shakes.
              std::vector<Entities::ChestButton*> idle;
              for (Entities::ChestButton* c : chestButtons)
                if (!c->IsReceived() && !c->IsHolding()) idle.push_back(c);
              // Continue does not stop the loop; with every chest received it simply ends here
              // each time.
              if (idle.empty()) return;
              // Relies on Range leaving out its upper bound: with 3 idle chests only 0, 1 and 2
              // are valid.
              idle[static_cast<std::size_t>(world().random().Range(0, static_cast<int>(idle.size())))]->AnimateShake();
            }),
            Loops(), Name(chestsIdleTweenName)});
}

void Chests::SetBestRewardInfo() {
  // The best reward is always the coin form (the skin form is never handed out).
  if (bestRewardSkinNode) bestRewardSkinNode->Deactivate();
  if (bestRewardText) {
    bestRewardText->Activate();
    bestRewardText->SetData({ChestRewardsManager::GetBestReward().amount});
  }
}

void Chests::OnChestTokensCountChanged() {
  // Changes made while the popup is hidden can be ignored, as OnStartShowing reads the count
  // afresh.
  if (IsShown()) UpdateInfo();
}

void Chests::OnChestBestRewardOpened() {
  if (!IsShown()) return;
  if (bestRewardTopPriceLabel) {
    Kestro::Entities::Node& t = *bestRewardTopPriceLabel;
    // The old label is gone at 0.2 s while the new one grows from 0.1 to 0.3 s, ending together
    // with the panel's colour change.
    t.Sequence({t.Scale(0.2f, 0.0f).SetEase(Ease::InSine), t.Finish([&t] { t.Deactivate(); })});
  }
  if (bestRewardYouWinLabel) {
    Kestro::Entities::Node& y = *bestRewardYouWinLabel;
    y.Activate();
    y.SetScale(0.0f);
    y.Sequence({y.Delay(0.1f), y.Scale(0.2f, 1.0f).SetEase(Ease::OutSine)});
  }
  if (bestRewardPanelParent)
    bestRewardPanelParent->Sequence({bestRewardPanelParent->Color(0.3f, bestRewardReceivedColor)});
}

void Chests::OnChestClickWhenZeroKeys() {
  if (getMoreButton)
    if (auto* shaker = getMoreButton->GetComponent<Entities::UiShaker>()) shaker->Shake();
}

void Chests::LockChests() {
  for (Entities::ChestButton* c : chestButtons) c->SetInteractions(false);
}

void Chests::UnlockChests() {
  for (Entities::ChestButton* c : chestButtons) c->SetInteractions(true);
}

void Chests::Leave(bool toFinish) {
  if (leaving_) return;
  // Stays set until the next OnStartShowing, so it also blocks a request for a video while the
  // popup is closing.
  leaving_ = true;
  LockChests();
  Hide([toFinish] {
    if (toFinish) StatesManager::ChangeState(StatesManager::State::Finish);
  });
}

void Chests::OnNoThanksButtonClicked() { Leave(true); }
// Changes no state itself; the hidden event raised in OnFinishHiding is what moves the game on.
void Chests::OnContinueButtonClicked() { Leave(false); }

}  // namespace Kestro::Application::Popups
