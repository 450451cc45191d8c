/*
 * Turns one millisecond clock into time stamps, elapsed-time tests and countdown parts. The Now,
 * Elapsed and Left functions all read NowMilliseconds, which prefers the runtime's override and
 * otherwise asks the system, so replacing the clock moves them together. Plain readings work
 * without a current runtime; SetClock, Load, SaveNow and the tests that take a key need one.
 */
#include "framework/resources/Times.h"

#include <chrono>
#include <ctime>

#include "framework/core/KeyValueStore.h"
#include "framework/core/Runtime.h"

namespace Kestro::Managers {

namespace {

// The runtime's clock override, kept in a runtime slot.
struct TimesClock {
  Times::Clock clock;
};

// Subtracts in 64 bits, so two distant 32-bit stamps cannot overflow. A stamp in the future gives
// a negative result, which fails any test with a count of zero or more.
std::int64_t ElapsedSeconds(std::int64_t since) { return static_cast<std::int64_t>(Times::NowSeconds()) - since; }

// The limit is inclusive: with a stamp of 1000 and a count of 90, the answer turns true at 1090.
// An absent key loads as 0, so the span is measured from 1970 and ordinary counts have long
// passed.
bool StoredElapsed(const std::string& key, std::int64_t countSeconds) {
  return ElapsedSeconds(Times::Load(key)) >= countSeconds;
}

}  // namespace

// At 12:00 UTC in a zone two hours ahead, the calendar fields say 14:00 and the result is 7200000
// ms more than the UTC count. Stamps therefore compare properly only with others from this local
// clock, not with UTC times.
std::int64_t Times::SystemMilliseconds() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  const std::time_t seconds = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  // The local calendar time read as if it were UTC: local time since the local start of 1970.
  const std::int64_t localSeconds = static_cast<std::int64_t>(timegm(&local));
  const auto sinceEpoch = duration_cast<milliseconds>(now.time_since_epoch()).count();
  // The second modulo keeps the part in 0 to 999 even before 1970, where the C++ remainder is
  // negative: -1 gives 999, and 1500 gives 500.
  const std::int64_t millisecond = ((sinceEpoch % 1000) + 1000) % 1000;
  return localSeconds * 1000 + millisecond;
}

void Times::SetClock(Clock clock) { Runtime::Current().Slot<TimesClock>().clock = std::move(clock); }

std::int64_t Times::NowMilliseconds() {
  // Three cases fall through to the system clock: no current runtime, no slot because SetClock was
  // not called, and a slot holding an empty clock.
  if (Runtime* runtime = Runtime::TryCurrent())
    if (auto* slot = runtime->FindSlot<TimesClock>(); slot && slot->clock) return slot->clock();
  return SystemMilliseconds();
}

std::int32_t Times::NowSeconds() { return static_cast<std::int32_t>(NowMilliseconds() / 1000); }
std::int32_t Times::NowMinutes() { return static_cast<std::int32_t>(NowMilliseconds() / 60000); }
std::int32_t Times::NowHours() { return static_cast<std::int32_t>(NowMilliseconds() / 3600000); }
// Because the count starts at a local midnight, the day number steps at local midnight and can
// serve to tell calendar days apart.
std::int32_t Times::NowDays() { return static_cast<std::int32_t>(NowMilliseconds() / 86400000); }

bool Times::IsMillisecondsElapsedSince(std::int64_t time, std::int64_t count) {
  return NowMilliseconds() - time >= count;
}
bool Times::IsSecondsElapsedSince(std::int32_t time, std::int32_t count) { return ElapsedSeconds(time) >= count; }
bool Times::IsMinutesElapsedSince(std::int32_t time, std::int32_t count) {
  return ElapsedSeconds(time) >= static_cast<std::int64_t>(count) * 60;
}
bool Times::IsDaysElapsedSince(std::int32_t time, std::int32_t count) {
  // Widened before multiplying: 30000 days are 2592000000 seconds, more than a 32-bit integer
  // holds.
  return ElapsedSeconds(time) >= static_cast<std::int64_t>(count) * 86400;
}

bool Times::IsSecondsElapsedSince(const std::string& key, std::int32_t count) { return StoredElapsed(key, count); }
bool Times::IsMinutesElapsedSince(const std::string& key, std::int32_t count) {
  return StoredElapsed(key, static_cast<std::int64_t>(count) * 60);
}
bool Times::IsHoursElapsedSince(const std::string& key, std::int32_t count) {
  return StoredElapsed(key, static_cast<std::int64_t>(count) * 3600);
}
bool Times::IsDaysElapsedSince(const std::string& key, std::int32_t count) {
  return StoredElapsed(key, static_cast<std::int64_t>(count) * 86400);
}

std::int32_t Times::Load(const std::string& key) { return Runtime::Current().keyValueStore().GetInt(key, 0); }

void Times::SaveNow(const std::string& key) {
  IKeyValueStore& store = Runtime::Current().keyValueStore();
  store.SetInt(key, NowSeconds());
  store.Save();
}

// C++ division truncates toward zero and the remainder keeps the dividend's sign.
std::int32_t Times::HoursLeft(std::int32_t time) { return (time - NowSeconds()) / 3600; }
// With 3725 seconds left, HoursLeft gives 1, the remainder 125 gives 2 minutes here, and
// SecondsLeft gives 5. For a moment 90 seconds ago the parts are 0, -1 and -30.
std::int32_t Times::MinutesLeft(std::int32_t time) { return ((time - NowSeconds()) % 3600) / 60; }
std::int32_t Times::SecondsLeft(std::int32_t time) { return ((time - NowSeconds()) % 3600) % 60; }

std::string Times::Decorate(std::int32_t value) {
  return value > 9 ? std::to_string(value) : "0" + std::to_string(value);
}

}  // namespace Kestro::Managers
