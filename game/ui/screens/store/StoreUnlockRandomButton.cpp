/*
 * Keeps the button's price text and its two faces in step with the player's balance. Being enabled
 * refreshes both and plays a pop-in, while a CurrencyChanged event refreshes only the faces. Both
 * paths go through CheckAvailability, which compares the balance with the same rounded cost() that
 * the text shows.
 */
#include "game/ui/screens/store/StoreUnlockRandomButton.h"

#include <cmath>

#include "game/core/Events.h"
#include "game/rewards/CounterManager.h"
#include "game/rewards/store/ItemsManager.h"

namespace Kestro::Application::Entities {

using Managers::ItemsManager;

KESTRO_TYPE(StoreUnlockRandomButton, "Kestro.Application.Entities.StoreUnlockRandomButton", Kestro::Entities::Button)

void StoreUnlockRandomButton::Reflect(Engine::TypeBuilder<StoreUnlockRandomButton>& t) {
  t.field("costText", &StoreUnlockRandomButton::costText)
      .field("activeImage", &StoreUnlockRandomButton::activeImage)
      .field("inactiveImage", &StoreUnlockRandomButton::inactiveImage);
}

// lround rounds halves away from zero, so a price of 249.5 is shown and compared as 250.
int StoreUnlockRandomButton::cost() const {
  return static_cast<int>(std::lround(ItemsManager::GetPriceOfNextItem(ItemsManager::ItemType::Stick)));
}

void StoreUnlockRandomButton::Awake() {
  Button::Awake();
  Subscribe();
}

void StoreUnlockRandomButton::OnDestroy() {
  Unsubscribe();
  Button::OnDestroy();
}

void StoreUnlockRandomButton::OnEnable() {
  Button::OnEnable();
  CheckAvailability();
  // An earlier pop-in must stop before the scale is set, or it would go on writing over the new
  // one.
  StopTweens(false, false);
  SetScale(0.7f);
  Sequence({Scale(0.3f, 1.0f).SetEase(Engine::Tweening::Ease::OutBack)});
  if (costText) costText->SetData({cost()});
}

void StoreUnlockRandomButton::CheckAvailability() {
  const bool affordable = Managers::CounterManager::values().currency >= cost();
  if (activeImage) affordable ? activeImage->Activate() : activeImage->Deactivate();
  if (inactiveImage) affordable ? inactiveImage->Deactivate() : inactiveImage->Activate();
}

// The delta is ignored, because CheckAvailability reads the whole balance again.
void StoreUnlockRandomButton::OnCurrencyChanged(std::int32_t) { CheckAvailability(); }

void StoreUnlockRandomButton::Subscribe() {
  Button::Subscribe();
  // The flag keeps a repeated call from adding the handler twice.
  if (subscribed_) return;
  subscribed_ = true;
  Events::CurrencyChanged() += Subscriber(this, &StoreUnlockRandomButton::OnCurrencyChanged);
}

void StoreUnlockRandomButton::Unsubscribe() {
  Button::Unsubscribe();
  if (!subscribed_) return;
  subscribed_ = false;
  Events::CurrencyChanged() -= Subscriber(this, &StoreUnlockRandomButton::OnCurrencyChanged);
}

}  // namespace Kestro::Application::Entities
