#pragma once
// The random pole unlock's button: shows the price, and its active or greyed face by whether the
// balance covers it. It stays clickable either way; the store decides what a click does.
#include "framework/scene/ui/Button.h"
#include "framework/scene/ui/Text.h"

namespace Kestro::Application::Entities {

class StoreUnlockRandomButton : public Kestro::Entities::Button {
  KESTRO_REFLECTED(StoreUnlockRandomButton)

 public:
  // Set in the template.
  Kestro::Entities::Text* costText = nullptr;
  Kestro::Entities::Node* activeImage = nullptr;
  Kestro::Entities::Node* inactiveImage = nullptr;

  // The pole price to the nearest whole number.
  int cost() const;
  void CheckAvailability();
  void OnCurrencyChanged(std::int32_t delta);

  // It lives inside the store screen, which subscribes only itself: the button subscribes once it
  // is first woken and leaves when it is destroyed.
  void Awake() override;
  void OnDestroy() override;
  void OnEnable() override;
  void Subscribe() override;
  void Unsubscribe() override;

 private:
  bool subscribed_ = false;
};

}  // namespace Kestro::Application::Entities
