#pragma once
// Wall-clock helpers: time stamps as whole units since 1970 on the local clock (local date and
// time minus the local start of 1970, no time-zone conversion), tests of whether a span has
// passed, and the parts of an hours:minutes:seconds countdown.
//
// Stored stamps are 32-bit seconds in the runtime's key-value store under keys the caller picks.
#include <cstdint>
#include <functional>
#include <string>

namespace Kestro::Managers {

class Times {
 public:
  using Clock = std::function<std::int64_t()>;  // milliseconds since 1970, local

  static std::int64_t NowMilliseconds();
  static std::int32_t NowSeconds();
  static std::int32_t NowMinutes();
  static std::int32_t NowHours();
  static std::int32_t NowDays();

  // Conversions to seconds (milliseconds stay milliseconds).
  static std::int64_t Milliseconds(std::int64_t count) { return count; }
  static std::int32_t Seconds(std::int32_t count) { return count; }
  static std::int32_t Minutes(std::int32_t count) { return count * 60; }
  static std::int32_t Hours(std::int32_t count) { return count * 3600; }
  static std::int32_t Days(std::int32_t count) { return count * 86400; }

  static bool IsMillisecondsElapsedSince(std::int64_t time, std::int64_t count);
  static bool IsSecondsElapsedSince(std::int32_t time, std::int32_t count);
  static bool IsMinutesElapsedSince(std::int32_t time, std::int32_t count);
  static bool IsDaysElapsedSince(std::int32_t time, std::int32_t count);
  // Against the stamp stored under `key` (1970 when there is none).
  static bool IsSecondsElapsedSince(const std::string& key, std::int32_t count);
  static bool IsMinutesElapsedSince(const std::string& key, std::int32_t count);
  static bool IsHoursElapsedSince(const std::string& key, std::int32_t count);
  static bool IsDaysElapsedSince(const std::string& key, std::int32_t count);

  // The stamp stored under `key`, 0 when absent; storing writes NowSeconds() and flushes.
  static std::int32_t Load(const std::string& key);
  static void SaveNow(const std::string& key);

  // Countdown parts to `time` (seconds since 1970); a moment in the past gives zero or less.
  static std::int32_t HoursLeft(std::int32_t time);
  static std::int32_t MinutesLeft(std::int32_t time);
  static std::int32_t SecondsLeft(std::int32_t time);
  // Two digits for 0 to 9 ("07"), the plain number above.
  static std::string Decorate(std::int32_t value);

  // The local wall clock, read from the system.
  static std::int64_t SystemMilliseconds();
  // Replaces the clock for the running runtime (tools and tests); an empty clock restores it.
  static void SetClock(Clock clock);
};

}  // namespace Kestro::Managers
