#pragma once
// The coin counter in the corner of the menu, game, finish and store screens. During a race and
// on the finish screen it counts up to the new balance with a tick and a pulse; elsewhere it jumps
// to it. Its background changes colour with the screen and the popups over it, and it is where
// reward coins fly to.
#include <cstdint>

#include "engine/core/Color.h"
#include "game/core/EventPayloads.h"
#include "game/ui/screens/Screen.h"

namespace Kestro::Entities {
class Text;
}  // namespace Kestro::Entities

namespace Kestro::Application::Screens {

class Currency : public Screen {
  KESTRO_REFLECTED(Currency)

 public:
  static constexpr float countTime = 0.11f;
  static constexpr float tickInterval = 0.02f;
  static constexpr float colorTime = 0.2f;

  void SetCoins(std::int32_t value);
  void UpdateCoins(std::int32_t delta);
  void TweenBackgroundColor(const Engine::Color& color);
  void SwitchBackground();
  void PulseContainer(Kestro::Entities::Node* container);

  void Subscribe() override;
  void Unsubscribe() override;
  void OnStartShowing() override;

  void OnCurrencyChanged(std::int32_t delta);
  void OnStateChanged();
  void OnCoinsParticleNodeRequest(Kestro::Entities::Node* startPos, Kestro::Application::Callback action);
  void OnLuckyBoxPopupShown();
  void OnLuckyBoxPopupHidden();
  void OnChestsPopupShown();
  void OnChestsPopupHidden();

  // The number the counter shows now.
  std::int32_t GetShownCoins() const { return shown_; }

  Kestro::Entities::Text* coinText = nullptr;
  Kestro::Entities::Node* coinIcon = nullptr;
  Kestro::Entities::Node* coinsContainer = nullptr;
  Kestro::Entities::Node* background = nullptr;
  Kestro::Entities::Node* particlesParent = nullptr;
  Engine::Color grayColor;
  Engine::Color brownColor;
  Engine::Color luckyBoxColor;
  Engine::Color chestRoomColor;

 private:
  void ShowValue(std::int32_t value);
  bool subscribed_ = false;
  bool tickPending_ = false;
  std::int32_t shown_ = 0;
};

}  // namespace Kestro::Application::Screens
