/*
 * Starts the Director's initialization from Awake and shows the progress it reports on a bar.
 * Leaving is not tied to that progress: the first change to another state fills the bar and hides
 * the screen after a short delay.
 */
#include "game/ui/screens/Preload.h"

#include "framework/core/Director.h"
#include "framework/services/device/Internet.h"
#include "game/core/Events.h"
#include "game/flow/StatesManager.h"

namespace Kestro::Application::Screens {

using Managers::StatesManager;

KESTRO_TYPE(Preload, "Kestro.Application.Screens.Preload", Screen)

void Preload::Reflect(Engine::TypeBuilder<Preload>& t) {
  t.field("progressBackground", &Preload::progressBackground).field("progressForeground", &Preload::progressForeground);
}

void Preload::Awake() {
  Screen::Awake();
  // Cleared before Initialize, since clearing it afterwards could wipe out progress already
  // reported. The callback captures this screen, so the screen must live as long as reports can
  // arrive.
  if (progressForeground) progressForeground->SetProgress(0.0f);
  Director::Initialize([this](float progress, const std::string&) { OnProgress(progress); });
}

void Preload::OnStartShowing() {
  Screen::OnStartShowing();
  SetFade(1.0f);
  // Asked so the platform wakes its network check early; the answer is read where it matters.
  Kestro::Services::Internet::GetReachability();
}

void Preload::OnStartHiding() {
  Screen::OnStartHiding();
  if (hidingAnimationTime > 0.0f) Sequence({Fade(hidingAnimationTime, 0.0f)});
}

void Preload::OnProgress(float progress) {
  if (progressForeground) progressForeground->SetProgress(progress);
}

void Preload::Subscribe() {
  Screen::Subscribe();
  if (subscribed_) return;
  subscribed_ = true;
  Events::StateChanged() += Subscriber(this, &Preload::OnStateChanged);
}

void Preload::Unsubscribe() {
  Screen::Unsubscribe();
  if (!subscribed_) return;
  subscribed_ = false;
  Events::StateChanged() -= Subscriber(this, &Preload::OnStateChanged);
}

void Preload::OnStateChanged() {
  if (StatesManager::currentState() == StatesManager::State::Preload) {
    Show();
    return;
  }
  // Later state changes reach this handler too; once the screen is hidden they are ignored.
  if (!IsShown()) return;
  // The last report may be below 1, so the bar is filled here and held for hideDelay before the
  // screen goes.
  if (progressForeground) progressForeground->SetProgress(1.0f);
  Sequence({Delay(hideDelay), Finish([this] { Hide(); })});
}

}  // namespace Kestro::Application::Screens
