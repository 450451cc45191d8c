/*
 * Drives the look of two buttons that both start inactive on each enable and change when
 * SetButtonActivation is called. The star swaps sprites on its own image and also listens to
 * skeleton events for a short blink; the close button instead changes its interactions and the
 * scale and colour of its background.
 */
#include "game/ui/widgets/RateButtons.h"

#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "framework/resources/scenes/SpritesManager.h"
#include "framework/services/skeleton/SkeletonEvents.h"

namespace Kestro::Application::Entities {

KESTRO_TYPE(RateStarButton, "Kestro.Application.Entities.RateStarButton", ExtendedButton)
KESTRO_TYPE(RateCloseButton, "Kestro.Application.Entities.RateCloseButton", ExtendedButton)

void RateStarButton::Reflect(Engine::TypeBuilder<RateStarButton>& t) {
  t.field("activeSprite", &RateStarButton::activeSprite).field("inactiveSprite", &RateStarButton::inactiveSprite);
}

void RateCloseButton::Reflect(Engine::TypeBuilder<RateCloseButton>& t) {
  t.field("background", &RateCloseButton::background)
      .field("activeColor", &RateCloseButton::activeColor)
      .field("inactiveColor", &RateCloseButton::inactiveColor);
}

void RateStarButton::ShowSprite(const std::string& sprite) {
  auto* image = GetComponent<Engine::UI::Image>();
  // An empty sprite name leaves the current image as it is.
  if (!image || sprite.empty()) return;
  image->sprite = Kestro::Managers::SpritesManager::LoadSprite(sprite);
}

void RateStarButton::SetButtonActivation(bool active) {
  isActive = active;
  ShowSprite(active ? activeSprite : inactiveSprite);
}

void RateStarButton::OnEnable() {
  ExtendedButton::OnEnable();
  SetScale(1.0f);
  SetButtonActivation(false);
}

void RateStarButton::Subscribe() {
  ExtendedButton::Subscribe();
  // The flag keeps repeated calls from adding the handler twice.
  if (subscribed_) return;
  subscribed_ = true;
  Kestro::Entities::SkeletonEvents::SkeletonEvent() += Subscriber(this, &RateStarButton::OnSkeletonEvent);
}

void RateStarButton::Unsubscribe() {
  ExtendedButton::Unsubscribe();
  if (!subscribed_) return;
  subscribed_ = false;
  Kestro::Entities::SkeletonEvents::SkeletonEvent() -= Subscriber(this, &RateStarButton::OnSkeletonEvent);
}

void RateStarButton::OnSkeletonEvent(const std::string& text) {
  if (text != pressEventName || !object().activeInHierarchy()) return;
  // Only the picture changes during the blink; isActive keeps its value, so a tap in the animation
  // does not count as a choice.
  ShowSprite(activeSprite);
  Sequence({Delay(pressBlinkTime, [this] { ShowSprite(inactiveSprite); })});
}

void RateStarButton::ButtonDown() {
  ExtendedButton::ButtonDown();
  // A blink still waiting for its end would put the inactive sprite back after the press, so the
  // star's tweens are stopped here.
  StopTweens(false, false);
}

void RateCloseButton::OnEnable() {
  ExtendedButton::OnEnable();
  AnimateShow();
  SetButtonActivation(false);
}

void RateCloseButton::SetButtonActivation(bool active) {
  // Set before the null check, so a button without a background is still locked and unlocked.
  SetInteractions(active);
  if (!background) return;
  background->SetScale(active ? 1.0f : 0.9f);
  background->SetColor(active ? activeColor : inactiveColor);
}

}  // namespace Kestro::Application::Entities
