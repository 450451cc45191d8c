/*
 * Bridges the framework's events to the analytics adapters. At boot Initialize subscribes one free
 * function per event, and each of these passes its arguments unchanged to the matching slot of the
 * current runtime. The slots are looked up when the event fires, not when the subscription is
 * made, so an adapter may append its handlers at any time after boot and still receive later
 * events.
 */
#include "framework/services/Analytics.h"

#include "framework/core/BootTable.h"
#include "framework/core/Events.h"
#include "framework/core/Runtime.h"

namespace Kestro::Services {

namespace {

void LevelStarted(const std::int32_t& level) { Analytics::slots().levelStarted(level); }
void LevelFinished(const std::int32_t& level) { Analytics::slots().levelFinished(level); }
void LevelSucceed(const std::int32_t& level, const std::int32_t& score) { Analytics::slots().levelSucceed(level, score); }
void LevelFailed(const std::int32_t& level, const std::int32_t& score) { Analytics::slots().levelFailed(level, score); }
void StageStarted(const std::int32_t& level, const std::int32_t& stage) { Analytics::slots().stageStarted(level, stage); }
void StageFinished(const std::int32_t& level, const std::int32_t& stage) { Analytics::slots().stageFinished(level, stage); }
void StageSucceed(const std::int32_t& level, const std::int32_t& stage) { Analytics::slots().stageSucceed(level, stage); }
void StageFailed(const std::int32_t& level, const std::int32_t& stage) { Analytics::slots().stageFailed(level, stage); }
void ItemUnlocked(const ItemData& data) { Analytics::slots().itemUnlocked(data); }
void ItemRejected(const ItemData& data) { Analytics::slots().itemRejected(data); }

}  // namespace

// The slots belong to the runtime. Adapters must append through this reference, as handlers added
// to a copy would not be called by the forwarders.
Analytics::Slots& Analytics::slots() { return Runtime::Current().Slot<Slots>(); }

// A new event needs three matching parts: a slot, a forwarder with the event's argument types, and
// a subscription here.
void Analytics::Initialize() {
  Events::LevelStarted() += Subscriber(&LevelStarted);
  Events::LevelFinished() += Subscriber(&LevelFinished);
  Events::LevelSucceed() += Subscriber(&LevelSucceed);
  Events::LevelFailed() += Subscriber(&LevelFailed);
  Events::StageStarted() += Subscriber(&StageStarted);
  Events::StageFinished() += Subscriber(&StageFinished);
  Events::StageSucceed() += Subscriber(&StageSucceed);
  Events::StageFailed() += Subscriber(&StageFailed);
  Events::ItemUnlocked() += Subscriber(&ItemUnlocked);
  Events::ItemRejected() += Subscriber(&ItemRejected);
}

}  // namespace Kestro::Services

KESTRO_CLASS_INITIALISER(Kestro::Services::Analytics::bootKey, &Kestro::Services::Analytics::Initialize)
