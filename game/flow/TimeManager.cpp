/*
 * Controls the engine's time scale and physics step and smooths the frame time. The popup, resume
 * and reset handlers all go through ChangeGameSpeed, which sets or tweens the time scale and
 * stores a target physics step. OnUpdate then moves the real step towards that target and updates
 * the smoothed frame time, from which GetTimeModification derives m.
 */
#include "game/flow/TimeManager.h"

#include <algorithm>

#include <glm/glm.hpp>

#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"
#include "framework/core/BootTable.h"
#include "framework/core/Runtime.h"
#include "framework/scene/TweensManager.h"
#include "game/core/Events.h"

namespace Kestro::Application::Managers {

namespace {
struct TimeManagerState {
  float defaultFixedDeltaTime = 0.02f;
  float customTimeScale = 1.0f;
  float finishFixedDeltaTime = 0.02f;
  float smoothDeltaTime = 0.0f;
  float lastDeltaTime = 0.0f;
};

TimeManagerState& Slot() {
  return Runtime::Current().ManagerState<TimeManagerState>(TimeManager::bootKey);
}

Engine::Time& EngineTime() { return Runtime::Current().world().time(); }
}  // namespace

void TimeManager::Initialize() {
  TimeManagerState& s = Slot();
  // Read before anything here changes the step: ChangeGameSpeed scales this value, so repeated
  // speed changes don't compound.
  s.defaultFixedDeltaTime = EngineTime().fixedDeltaTime;
  s.finishFixedDeltaTime = s.defaultFixedDeltaTime;
  Kestro::Events::Update() += Subscriber(&TimeManager::OnUpdate);
  Kestro::Events::ApplicationResumed() += Subscriber(&TimeManager::OnApplicationResumed);
  Kestro::Events::PreReset() += Subscriber(&TimeManager::OnPreReset);
  Events::QuitPopupShown() += Subscriber(&TimeManager::OnQuitPopupShown);
  Events::QuitPopupHidden() += Subscriber(&TimeManager::OnQuitPopupHidden);
}

float TimeManager::GetTimeModification() { return Slot().smoothDeltaTime * 60.0f; }
float TimeManager::customTimeScale() { return Slot().customTimeScale; }
float TimeManager::defaultFixedDeltaTime() { return Slot().defaultFixedDeltaTime; }
float TimeManager::finishFixedDeltaTime() { return Slot().finishFixedDeltaTime; }

void TimeManager::OnUpdate() {
  TimeManagerState& s = Slot();
  Engine::Time& time = EngineTime();
  // Each update closes five per cent of the gap to the previous frame's time: from a steady 1/60
  // s, a 1/30 s frame gives 0.0175 s, so m is 1.05. The clamp comes before the time scale, which
  // keeps m between 1 and 4 at normal speed and still lets it reach 0 when frozen.
  s.smoothDeltaTime = std::clamp(glm::mix(s.smoothDeltaTime, s.lastDeltaTime, 0.05f), 1.0f / 60.0f, 1.0f / 15.0f) *
                      time.timeScale;
  time.fixedDeltaTime = glm::mix(time.fixedDeltaTime, s.finishFixedDeltaTime, 0.05f);
  s.lastDeltaTime = time.deltaTime;  // already scaled by the time scale
}

void TimeManager::ChangeGameSpeed(float duration, float endValue) {
  TimeManagerState& s = Slot();
  Engine::World& world = Runtime::Current().world();
  auto& tweens = Kestro::Managers::TweensManager::Library(world);
  // A tween still running would overwrite the new speed at its next step.
  tweens.KillById(timeScaleTweenName);
  if (duration <= 0.0f) {
    // Immediate: the quit popup must freeze the game in the frame it opens, not at the next tween step.
    s.customTimeScale = endValue;
    world.time().timeScale = endValue;
  } else {
    // Runs on unscaled time; on scaled time a tween leaving a frozen game would never advance.
    tweens
        .Float(world.time().timeScale, endValue, duration,
               [](float value) {
                 Slot().customTimeScale = value;
                 EngineTime().timeScale = value;
               })
        .SetIgnoreTimeScale(true)
        .SetEase(Engine::Tweening::Ease::Linear)
        .SetId(timeScaleTweenName);
  }
  // Uses the end value even while a tween runs: a speed of 0.5 turns a 0.02 s step into a target
  // of 0.01 s.
  s.finishFixedDeltaTime = s.defaultFixedDeltaTime * endValue;
  Events::GameSpeedChanged().Call(endValue);
}

void TimeManager::OnPreReset() { ChangeGameSpeed(0.0f, 1.0f); }
void TimeManager::OnQuitPopupShown() { ChangeGameSpeed(0.0f, 0.0f); }
void TimeManager::OnQuitPopupHidden() { ChangeGameSpeed(0.0f, 1.0f); }
// A game that was slowed or frozen when the application was paused comes back frozen.
void TimeManager::OnApplicationResumed() { ChangeGameSpeed(0.0f, Slot().customTimeScale == 1.0f ? 1.0f : 0.0f); }

}  // namespace Kestro::Application::Managers

KESTRO_CLASS_INITIALISER(Kestro::Application::Managers::TimeManager::bootKey,
                         &Kestro::Application::Managers::TimeManager::Initialize)
