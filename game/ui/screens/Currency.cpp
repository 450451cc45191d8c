/*
 * Turns game events into changes of the coin counter: its number, its visibility and the colour
 * behind it. The balance itself lives in CounterManager; shown_ holds the number last written to
 * the label and trails the balance while a count runs. ShowValue writes the label alone, and
 * SetCoins also refits the background, so a count uses the first for its steps and the second for
 * its end. State changes pick visibility and colour, and popups recolour the background on top of
 * that.
 */
#include "game/ui/screens/Currency.h"

#include <cmath>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "framework/resources/pools/PoolsManager.h"
#include "framework/scene/ui/Text.h"
#include "game/core/Events.h"
#include "game/core/FormatManager.h"
#include "game/flow/StatesManager.h"
#include "game/generation/world/LevelsManager.h"
#include "game/rewards/CounterManager.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/widgets/CurrencyToCounter.h"
#include "game/ui/widgets/TextPro.h"

namespace Kestro::Application::Screens {

using Engine::Tweening::Ease;
using Managers::CounterManager;
using Managers::StatesManager;
using State = StatesManager::State;

KESTRO_TYPE(Currency, "Kestro.Application.Screens.Currency", Screen)
void Currency::Reflect(Engine::TypeBuilder<Currency>& t) {
  t.field("coinText", &Currency::coinText)
      .field("coinIcon", &Currency::coinIcon)
      .field("coinsContainer", &Currency::coinsContainer)
      .field("background", &Currency::background)
      .field("particlesParent", &Currency::particlesParent)
      .field("grayColor", &Currency::grayColor)
      .field("brownColor", &Currency::brownColor)
      .field("luckyBoxColor", &Currency::luckyBoxColor)
      .field("chestRoomColor", &Currency::chestRoomColor);
}

void Currency::Subscribe() {
  Screen::Subscribe();
  // A second call must not add the handlers twice, or one coin change would start two counts.
  if (subscribed_) return;
  subscribed_ = true;
  Events::CoinsParticleNodeRequest() += Subscriber(this, &Currency::OnCoinsParticleNodeRequest);
  Events::CurrencyChanged() += Subscriber(this, &Currency::OnCurrencyChanged);
  Events::StateChanged() += Subscriber(this, &Currency::OnStateChanged);
  Events::LuckyBoxPopupShown() += Subscriber(this, &Currency::OnLuckyBoxPopupShown);
  Events::LuckyBoxPopupHidden() += Subscriber(this, &Currency::OnLuckyBoxPopupHidden);
  Events::ChestsPopupShown() += Subscriber(this, &Currency::OnChestsPopupShown);
  Events::ChestsPopupHidden() += Subscriber(this, &Currency::OnChestsPopupHidden);
}

// Each removal names the same object and method as its counterpart in Subscribe, so the two lists
// have to change together.
void Currency::Unsubscribe() {
  Screen::Unsubscribe();
  if (!subscribed_) return;
  subscribed_ = false;
  Events::CoinsParticleNodeRequest() -= Subscriber(this, &Currency::OnCoinsParticleNodeRequest);
  Events::CurrencyChanged() -= Subscriber(this, &Currency::OnCurrencyChanged);
  Events::StateChanged() -= Subscriber(this, &Currency::OnStateChanged);
  Events::LuckyBoxPopupShown() -= Subscriber(this, &Currency::OnLuckyBoxPopupShown);
  Events::LuckyBoxPopupHidden() -= Subscriber(this, &Currency::OnLuckyBoxPopupHidden);
  Events::ChestsPopupShown() -= Subscriber(this, &Currency::OnChestsPopupShown);
  Events::ChestsPopupHidden() -= Subscriber(this, &Currency::OnChestsPopupHidden);
}

void Currency::ShowValue(std::int32_t value) {
  shown_ = value;
  if (coinText) coinText->SetValue(Managers::FormatManager::ShortenNumber(value));
}

void Currency::SetCoins(std::int32_t value) {
  ShowValue(value);
  // The pill grows with the number.
  if (background && coinText) {
    // The label must hold its new text before it is measured. A text width of 100 gives 100 * 1.05
    // + 80 = 185; a label that is not a TextPro counts as 0 wide and gives 80.
    const auto* pro = dynamic_cast<const Entities::TextPro*>(coinText);
    const float textWidth = pro ? pro->GetPreferredWidth() : 0.0f;
    background->SetWidth(textWidth * 1.05f + 80.0f);
  }
}

// The balance has to include delta already when this runs, as UpdateCoins finds its starting
// number by subtracting it. Outside Game and Finish the delta is ignored.
void Currency::OnCurrencyChanged(std::int32_t delta) {
  const State state = StatesManager::currentState();
  if (state == State::Game || state == State::Finish) UpdateCoins(delta);
  else SetCoins(CounterManager::values().currency);
}

void Currency::UpdateCoins(std::int32_t delta) {
  const std::int32_t to = CounterManager::values().currency;
  // With a balance of 120 and a delta of 20 the count runs from 100 to 120; a negative delta
  // counts down.
  const auto from = static_cast<float>(to - delta);
  // Steps are cut to whole numbers, so 107.9 shows as 107. tickPending_ holds tick events at least
  // 0.02 s apart, however many steps fall in between. The closing SetCoins reads the balance
  // again, which picks up changes made during the count, and fits the background to the final
  // text.
  Sequence({Value(countTime, from, static_cast<float>(to),
                  [this](float v) {
                    ShowValue(static_cast<std::int32_t>(std::trunc(v)));
                    if (!tickPending_) {
                      Events::CoinCounterIncremented().Call();
                      tickPending_ = true;
                      Sequence({Delay(tickInterval, [this] { tickPending_ = false; })});
                    }
                  }),
            Finish([this] { SetCoins(CounterManager::values().currency); })});
  PulseContainer(coinsContainer);
}

void Currency::PulseContainer(Kestro::Entities::Node* container) {
  if (!container) return;
  // A pulse may begin while the last one is still running. Stopping it and resetting the scale
  // makes the new one start from 1.0 rather than from a half-grown size.
  container->StopTweens(true, false);
  container->SetScale(1.0f);
  container->Sequence({container->Scale(0.1f, 1.2f).SetEase(Ease::OutQuad), container->Scale(0.1f, 1.0f).SetEase(Ease::InQuad)});
}

void Currency::OnStateChanged() {
  const State state = StatesManager::currentState();
  bool show = state == State::Menu || state == State::Finish || state == State::Store || state == State::PreFinish ||
              (state == State::Game && !Managers::LevelsManager::IsBonusLevel());
  // No counter while the tutorial level is played.
  if (Managers::TutorialManager::isCurrentLevelTutorial()) show = false;
  if (show) Show();
  else Hide();
  SwitchBackground();
}

void Currency::SwitchBackground() {
  if (!background) return;
  switch (StatesManager::currentState()) {
    case State::Menu:
    case State::Game:
      background->Activate();
      TweenBackgroundColor(grayColor);
      break;
    case State::Finish:
      background->Activate();
      TweenBackgroundColor(brownColor);
      break;
    case State::PreFinish:
      background->Activate();
      break;
    // Store lands here too, so its counter stands without a background.
    default:
      background->Deactivate();
      break;
  }
}

void Currency::TweenBackgroundColor(const Engine::Color& color) {
  if (!background) return;
  background->Sequence({background->Color(colorTime, color)});
}

void Currency::OnStartShowing() {
  Screen::OnStartShowing();
  // The balance may have changed while the counter was hidden, so the number is set before the
  // fade-in begins.
  SetCoins(CounterManager::values().currency);
  SetFade(0.0f);
  Sequence({Fade(showingAnimationTime, 1.0f).SetEase(Ease::OutQuad)});
}

// The coin comes from a pool and is handed the callback; the counter's number does not change
// here.
void Currency::OnCoinsParticleNodeRequest(Kestro::Entities::Node* startPos, Kestro::Application::Callback action) {
  auto& coin = Kestro::Managers::PoolsManager::CreateElement<Entities::CoinToCounter>();
  coin.StartMove(startPos, particlesParent, std::move(action));
}

void Currency::OnLuckyBoxPopupShown() { TweenBackgroundColor(luckyBoxColor); }
void Currency::OnLuckyBoxPopupHidden() { TweenBackgroundColor(brownColor); }
void Currency::OnChestsPopupShown() { TweenBackgroundColor(chestRoomColor); }
void Currency::OnChestsPopupHidden() { TweenBackgroundColor(brownColor); }

}  // namespace Kestro::Application::Screens
