/*
 * Finds or adds a world's tween manager and ties the running world's tweens to application pauses.
 * The class initialiser registered at the end names Initialize, which subscribes the two handlers.
 */
#include "framework/scene/TweensManager.h"

#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"
#include "framework/core/BootTable.h"
#include "framework/core/Events.h"
#include "framework/core/Runtime.h"
#include "framework/core/Subscriber.h"

namespace Kestro::Managers {

Engine::Tweening::TweenManager& TweensManager::Library(Engine::World& world) {
  if (auto* existing = world.GetSubsystem<Engine::Tweening::TweenManager>()) return *existing;
  auto& made = world.AddSubsystem<Engine::Tweening::TweenManager>(world);
  made.SetDefaultEase(Engine::Tweening::Ease::Linear);
  return made;
}

void TweensManager::Initialize() {
  // A library someone added before boot still gets our default.
  Library(Runtime::Current().world()).SetDefaultEase(Engine::Tweening::Ease::Linear);
  // Adding to the event's present value keeps handlers registered earlier, which a plain
  // assignment would drop.
  Events::ApplicationPaused() = Events::ApplicationPaused() + Subscriber<bool>(&TweensManager::OnApplicationPaused);
  Events::ApplicationResumed() = Events::ApplicationResumed() + Subscriber<>(&TweensManager::OnApplicationResumed);
}

// The world is looked up at each event, so the tweens paused are those of the world running then.
// The flag is ignored.
void TweensManager::OnApplicationPaused(bool) { Library(Runtime::Current().world()).PauseAll(); }
void TweensManager::OnApplicationResumed() { Library(Runtime::Current().world()).PlayAll(); }

}  // namespace Kestro::Managers

KESTRO_CLASS_INITIALISER("Kestro.Managers.TweensManager", &Kestro::Managers::TweensManager::Initialize)
