/*
 * Tests reading the clock, measuring elapsed time, counting down to a moment and storing time
 * stamps. The fixture replaces the clock with a constant, so expected values are exact and a
 * boundary can be checked one unit to either side. Stamps go through the Runtime's key-value store
 * as whole seconds. The last two tests need no fixture: one checks plain conversions, the other
 * compares the real system clock with the C library's local time.
 */
#include "framework/resources/Times.h"

#include <gtest/gtest.h>

#include <ctime>

#include "framework/core/KeyValueStore.h"
#include "framework/core/Runtime.h"

namespace Kestro::Managers {
namespace {

// 2026-03-04 05:06:07.890 on the local clock.
constexpr std::int64_t kNowSeconds = 1772600767;
// The extra 890 ms would round up to the next second, so it tells truncation from rounding.
constexpr std::int64_t kNowMilliseconds = kNowSeconds * 1000 + 890;

class TimesAtAFixedMoment : public ::testing::Test {
 protected:
  Runtime runtime;
  TimesAtAFixedMoment() {
    Times::SetClock([] { return kNowMilliseconds; });
  }
};

TEST_F(TimesAtAFixedMoment, NowIsTruncatedToWholeUnits) {
  EXPECT_EQ(Times::NowMilliseconds(), kNowMilliseconds);
  EXPECT_EQ(Times::NowSeconds(), kNowSeconds);
  EXPECT_EQ(Times::NowMinutes(), kNowSeconds / 60);
  EXPECT_EQ(Times::NowHours(), kNowSeconds / 3600);
  EXPECT_EQ(Times::NowDays(), kNowSeconds / 86400);
}

// An interval counts as elapsed once the difference equals it: 500 ms passes and 499 does not.
// Days are spans of 86400 seconds, not calendar dates, so a stamp 86399 seconds old falls on the
// previous date and still fails.
TEST_F(TimesAtAFixedMoment, ElapsedTestsIncludeTheBoundary) {
  EXPECT_TRUE(Times::IsMillisecondsElapsedSince(kNowMilliseconds - 500, 500));
  EXPECT_FALSE(Times::IsMillisecondsElapsedSince(kNowMilliseconds - 499, 500));
  EXPECT_TRUE(Times::IsSecondsElapsedSince(static_cast<std::int32_t>(kNowSeconds - 10), 10));
  EXPECT_FALSE(Times::IsSecondsElapsedSince(static_cast<std::int32_t>(kNowSeconds - 9), 10));
  EXPECT_TRUE(Times::IsMinutesElapsedSince(static_cast<std::int32_t>(kNowSeconds - 120), 2));
  EXPECT_FALSE(Times::IsMinutesElapsedSince(static_cast<std::int32_t>(kNowSeconds - 119), 2));
  EXPECT_TRUE(Times::IsDaysElapsedSince(static_cast<std::int32_t>(kNowSeconds - 86400), 1));
  EXPECT_FALSE(Times::IsDaysElapsedSince(static_cast<std::int32_t>(kNowSeconds - 86399), 1));
}

// An absent stamp reads as 0, which makes the interval since it the whole time since 1970, far
// more than one day. Code that waits for an interval therefore goes ahead on first use.
TEST_F(TimesAtAFixedMoment, StoredStampsAreReadUnderTheirKeysAndCountAs1970WhenAbsent) {
  EXPECT_TRUE(Times::IsDaysElapsedSince("vibration.last", 1));
  Times::SaveNow("vibration.last");
  EXPECT_EQ(runtime.keyValueStore().GetInt("vibration.last"), kNowSeconds);
  EXPECT_FALSE(Times::IsSecondsElapsedSince("vibration.last", 1));
  // A stamp one hour old passes for 1 hour and for 60 minutes, but not for 2 hours or 1 day.
  runtime.keyValueStore().SetInt("vibration.last", static_cast<std::int32_t>(kNowSeconds - 3600));
  EXPECT_TRUE(Times::IsHoursElapsedSince("vibration.last", 1));
  EXPECT_FALSE(Times::IsHoursElapsedSince("vibration.last", 2));
  EXPECT_TRUE(Times::IsMinutesElapsedSince("vibration.last", 60));
  EXPECT_FALSE(Times::IsDaysElapsedSince("vibration.last", 1));
}

TEST_F(TimesAtAFixedMoment, CountdownPartsAndTheirDisplay) {
  // 3725 seconds split into 1 hour, 2 minutes and 5 seconds; each call returns its own part, not
  // the total in that unit.
  const auto ahead = static_cast<std::int32_t>(kNowSeconds + 3725);
  EXPECT_EQ(Times::HoursLeft(ahead), 1);
  EXPECT_EQ(Times::MinutesLeft(ahead), 2);
  EXPECT_EQ(Times::SecondsLeft(ahead), 5);
  // Once the moment has passed, the parts truncate toward zero and turn negative: -65 seconds give
  // 0 hours, -1 minute and -5 seconds.
  const auto past = static_cast<std::int32_t>(kNowSeconds - 65);
  EXPECT_EQ(Times::HoursLeft(past), 0);
  EXPECT_EQ(Times::MinutesLeft(past), -1);
  EXPECT_EQ(Times::SecondsLeft(past), -5);
  EXPECT_EQ(Times::Decorate(7), "07");
  EXPECT_EQ(Times::Decorate(0), "00");
  EXPECT_EQ(Times::Decorate(10), "10");
}

TEST(Times, ConversionsToSeconds) {
  // Milliseconds returns its argument unchanged, while the larger units are multiplied up to
  // seconds.
  EXPECT_EQ(Times::Milliseconds(1500), 1500);
  EXPECT_EQ(Times::Seconds(7), 7);
  EXPECT_EQ(Times::Minutes(2), 120);
  EXPECT_EQ(Times::Hours(2), 7200);
  EXPECT_EQ(Times::Days(2), 172800);
}

TEST(Times, TheSystemClockCountsLocalTimeSince1970) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  const std::int64_t expected = static_cast<std::int64_t>(local.tm_yday) * 86400 + local.tm_hour * 3600 +
                                local.tm_min * 60 + local.tm_sec;
  // Compare the time of year: the local clock differs from UTC by the zone offset only.
  const std::int64_t seconds = Times::SystemMilliseconds() / 1000;
  std::tm back{};
  const std::time_t asUtc = static_cast<std::time_t>(seconds);
  // The count holds local wall time as if it were UTC, so gmtime_r gives back the local fields
  // without applying the zone a second time.
  gmtime_r(&asUtc, &back);
  const std::int64_t got = static_cast<std::int64_t>(back.tm_yday) * 86400 + back.tm_hour * 3600 + back.tm_min * 60 +
                           back.tm_sec;
  // The two clocks are read one after the other, so a second may tick over between them.
  EXPECT_LE(std::abs(got - expected), 2);
  EXPECT_EQ(back.tm_year, local.tm_year);
}

}  // namespace
}  // namespace Kestro::Managers
