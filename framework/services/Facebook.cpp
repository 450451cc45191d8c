/*
 * Turns the game's analytics slots and application events into log entries under one service name.
 * Install connects the handlers; level, stage and item events then pass through a helper that
 * builds their parameters and on to SendEvent. Start and resume both lead to ResumeApplication,
 * which initialises on its first run and logs an activation. Its two flags live in a slot of the
 * current runtime.
 */
#include "framework/services/Facebook.h"

#include "framework/core/Events.h"
#include "framework/core/Runtime.h"
#include "framework/services/Analytics.h"

namespace Kestro::Dependencies {

namespace {

// ResumeApplication sets running before it initialises, and a pause clears it; reaching the end of
// the initialisation does not. Once initialized is true, ResumeApplication no longer consults
// running.
struct FacebookState {
  bool initialized = false;
  bool running = false;  // an initialisation is under way
};

FacebookState& State() { return Runtime::Current().Slot<FacebookState>(); }

void ActivateApp() { Services::AnalyticsLog::Write(Facebook::service, "activateApp", "", {}, {}); }

void OnApplicationPaused(const bool& /*paused*/) { State().running = false; }

using Parameters = Services::AnalyticsLog::Parameters;

Parameters Level(std::int32_t level) { return {{"level", std::int64_t{level}}}; }
Parameters Stage(std::int32_t level, std::int32_t stage) {
  return {{"level", std::int64_t{level}}, {"stage", std::int64_t{stage}}};
}
Parameters Item(const ItemData& data) { return {{"item", data.itemName}, {"group", data.groupName}}; }

}  // namespace

// The slot handlers are appended, so those of other adapters stay. A second call would append them
// again and log each game event twice.
void Facebook::Install() {
  auto& slots = Services::Analytics::slots();
  slots.levelStarted += [](std::int32_t level) { SendEvent("levelStarted", Level(level)); };
  // Level results carry a second number, which is dropped here: only the level is logged.
  slots.levelSucceed += [](std::int32_t level, std::int32_t) { SendEvent("levelSucceed", Level(level)); };
  slots.levelFailed += [](std::int32_t level, std::int32_t) { SendEvent("levelFailed", Level(level)); };
  slots.stageStarted += [](std::int32_t level, std::int32_t stage) { SendEvent("stageStarted", Stage(level, stage)); };
  slots.stageSucceed += [](std::int32_t level, std::int32_t stage) { SendEvent("stageSucceed", Stage(level, stage)); };
  slots.stageFailed += [](std::int32_t level, std::int32_t stage) { SendEvent("stageFailed", Stage(level, stage)); };
  slots.itemUnlocked += [](const ItemData& data) { SendEvent("itemUnlocked", Item(data)); };
  slots.itemRejected += [](const ItemData& data) { SendEvent("itemRejected", Item(data)); };

  Events::ApplicationStarted() += Subscriber<>(&Facebook::ResumeApplication);
  Events::ApplicationResumed() += Subscriber<>(&Facebook::ResumeApplication);
  Events::ApplicationPaused() += Subscriber(&OnApplicationPaused);
}

void Facebook::ResumeApplication() {
  auto& state = State();
  // The first start logs "initialize" and then "activateApp"; later resumes log "activateApp"
  // alone.
  if (state.initialized) {
    ActivateApp();
    return;
  }
  if (state.running) return;
  state.running = true;
  // The stand-in SDK finishes its initialisation at once.
  Services::AnalyticsLog::Write(service, "initialize", "", {}, {});
  state.initialized = true;
  ActivateApp();
}

void Facebook::SendEvent(const std::string& name, const Services::AnalyticsLog::Parameters& parameters) {
  // The event's name travels in the list of names, not as the entry's kind: the start of level 3
  // is an "appEvent" named "levelStarted" with the parameter level = 3.
  Services::AnalyticsLog::Write(service, "appEvent", "", {name}, parameters);
}

bool Facebook::isInitialized() { return State().initialized; }
bool Facebook::isFacebookRunningInitialize() { return State().running; }

}  // namespace Kestro::Dependencies
