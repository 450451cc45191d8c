/*
 * Covers the four device switches, Music, Sound, Vibration and Gyroscope: how they take their
 * state at start-up, how they change and what they save. Tests put stored values, slots and the
 * gamepad flag in place first, then call Loaded to play the start-up sequence. A table drives the
 * Music transitions, since Music also has a paused state. The last tests look at what a switch
 * controls: the spacing of vibrations and the gyroscope reading.
 */
#include <gtest/gtest.h>

#include <tuple>

#include "engine/io/Preferences.h"
#include "framework/resources/storage/StorageManager.h"
#include "framework/services/device/Gyroscope.h"
#include "framework/services/device/Music.h"
#include "framework/services/device/Sound.h"
#include "framework/services/device/Vibration.h"
#include "tests/framework/services/device/DeviceFixture.h"
#include "tests/support/ParamName.h"

namespace Kestro::Services {
namespace {

using Managers::StorageManager;

// Shares the start-up sequence and a view of the saved values. Saved switches hold 0 for enabled
// and 1 for disabled.
class DeviceSwitchesTest : public Testing::DeviceTest {
 protected:
  // Answers -1 when the key was never written, which differs from both saved states.
  int Stored(const char* key) { return StorageManager::Preferences().GetInt(key, -1); }
  // Start-up reads the stored values and slots, so tests must set these before calling it. The
  // initialisers run before ApplicationLoaded is raised, as the event closes the sequence.
  void Loaded() {
    Music::Initialize();
    Sound::Initialize();
    Vibration::Initialize();
    Gyroscope::Initialize();
    Events::ApplicationLoaded().Call();
  }
};

TEST_F(DeviceSwitchesTest, AFreshInstallReadsTheDefaultsOfTheSettings) {
  // Vibration needs a gamepad on the desktop; without one it would read Disabled here whatever the
  // settings say.
  desktop.hasGamepad = true;
  Loaded();
  // The shipped settings switch music, sound and vibration on by default.
  EXPECT_EQ(Music::GetState(), Music::State::Enabled);
  EXPECT_EQ(Sound::GetState(), Sound::State::Enabled);
  EXPECT_EQ(Vibration::GetState(), Vibration::State::Enabled);
  EXPECT_EQ(Gyroscope::GetState(), Gyroscope::State::Enabled);
  EXPECT_EQ(Stored(Music::storageKey), -1) << "loading writes nothing";
}

TEST_F(DeviceSwitchesTest, MusicNotAvailableAtStartReadsDisabledWhateverWasStored) {
  // Stores "enabled" to show that availability outranks the saved value.
  StorageManager::Preferences().SetInt(Music::storageKey, 0);
  Music::slots().isAvailable = [] { return false; };
  Loaded();
  EXPECT_EQ(Music::GetState(), Music::State::Disabled);
  EXPECT_FALSE(Music::IsAvailable());
  Music::slots().isAvailable = nullptr;
  EXPECT_FALSE(Music::IsAvailable()) << "an empty slot answers false";
}

TEST_F(DeviceSwitchesTest, VibrationWithoutAGamepadIsDisabledAndSendsNothing) {
  // The saved 0 asks for vibration, but with no gamepad connected the state still comes out as
  // Disabled and the request sends no rumble.
  StorageManager::Preferences().SetInt(Vibration::storageKey, 0);
  Loaded();
  EXPECT_EQ(Vibration::GetState(), Vibration::State::Disabled);
  Vibration::Vibrate(Vibration::Style::Heavy);
  EXPECT_TRUE(desktop.rumbles.empty());
}

TEST_F(DeviceSwitchesTest, StoredSwitchesSurviveAndBadValuesReadAsTheDefault) {
  StorageManager::Preferences().SetInt(Sound::storageKey, 1);
  // 7 is not a valid state, so Music falls back to the default from the settings, which is
  // enabled. The 1 stored for Sound is valid and wins over its default.
  StorageManager::Preferences().SetInt(Music::storageKey, 7);
  // The gyroscope's value is written and read through StorageManager's own calls, unlike the other
  // switches, whose values these tests reach through Preferences.
  StorageManager::SetInt(Gyroscope::storageKey, 1);
  Loaded();
  EXPECT_EQ(Sound::GetState(), Sound::State::Disabled);
  EXPECT_EQ(Music::GetState(), Music::State::Enabled);
  EXPECT_EQ(Gyroscope::GetState(), Gyroscope::State::Disabled);
}

// From each music state to each requested one: the state reached, the events raised in order,
// and what is saved (-1: nothing).
struct MusicChange {
  Music::State from, to, reached;
  const char* events;
  int saved;
};

void PrintTo(const MusicChange& c, std::ostream* os) {
  // Indexed by the numeric value of Music::State, so the names must stay in the order of the enum.
  // A case prints as, for example, "Enabled to Paused".
  const char* names[] = {"Enabled", "Disabled", "Paused"};
  *os << names[static_cast<int>(c.from)] << " to " << names[static_cast<int>(c.to)];
}

class MusicChangeTest : public DeviceSwitchesTest, public ::testing::WithParamInterface<MusicChange> {};

TEST_P(MusicChangeTest, ChangeStateFollowsTheTable) {
  const MusicChange c = GetParam();
  // Sets the starting state directly. It saves nothing, as the rows that expect -1 show, and it
  // comes before the subscriptions so that only ChangeState can add to the raised text.
  Music::SetState(c.from);
  std::string raised;
  Events::MusicEnabled() += Subscriber<>([&] { raised += "Enabled "; });
  Events::MusicDisabled() += Subscriber<>([&] { raised += "Disabled "; });
  Events::MusicPaused() += Subscriber<>([&] { raised += "Paused "; });
  Events::MusicResumed() += Subscriber<>([&] { raised += "Resumed "; });
  Events::MusicStopped() += Subscriber<>([&] { raised += "Stopped "; });
  EXPECT_EQ(Music::ChangeState(c.to), c.reached);
  EXPECT_EQ(raised, c.events);
  EXPECT_EQ(Stored(Music::storageKey), c.saved);
}

using S = Music::State;
// Enabling saves 0 and disabling saves 1, but pausing saves nothing, so a pause does not outlive
// the session. Music becomes enabled with "Enabled" from Disabled but with "Resumed" from Paused.
// Disabling raises two events, Disabled before Stopped, and a change to the same state raises and
// saves nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, MusicChangeTest,
    ::testing::Values(MusicChange{S::Enabled, S::Enabled, S::Enabled, "", -1},
                      MusicChange{S::Enabled, S::Paused, S::Paused, "Paused ", -1},
                      MusicChange{S::Enabled, S::Disabled, S::Disabled, "Disabled Stopped ", 1},
                      MusicChange{S::Disabled, S::Enabled, S::Enabled, "Enabled ", 0},
                      MusicChange{S::Paused, S::Enabled, S::Enabled, "Resumed ", 0},
                      MusicChange{S::Paused, S::Disabled, S::Disabled, "Disabled Stopped ", 1},
                      MusicChange{S::Disabled, S::Paused, S::Paused, "Paused ", -1}),
    Kestro::Testing::PrintedName());

TEST_F(DeviceSwitchesTest, ToggleFlipsEachSwitchAndSavesIt) {
  Loaded();
  EXPECT_EQ(Music::ToggleState(), Music::State::Disabled);
  EXPECT_EQ(Stored(Music::storageKey), 1);
  EXPECT_EQ(Music::ToggleState(), Music::State::Enabled);
  Music::Pause();
  EXPECT_EQ(Music::ToggleState(), Music::State::Enabled) << "a paused switch resumes";

  // Count subscribes at this point, so earlier changes are not included. The reference keeps
  // following the counter as more events are raised.
  int& soundOff = Count(Events::SoundDisabled);
  EXPECT_EQ(Sound::ToggleState(), Sound::State::Disabled);
  EXPECT_EQ(soundOff, 1);
  EXPECT_EQ(Stored(Sound::storageKey), 1);

  // This test has no gamepad, so start-up left vibration disabled. Setting the state by hand gives
  // the toggle something to switch off.
  Vibration::SetState(Vibration::State::Enabled);
  int& changed = Count(Events::VibrationStateChanged);
  int& vibrationOff = Count(Events::VibrationDisabled);
  EXPECT_EQ(Vibration::ToggleState(), Vibration::State::Disabled);
  EXPECT_EQ(Vibration::ChangeState(Vibration::State::Disabled), Vibration::State::Disabled);
  EXPECT_EQ(changed, 1) << "changing to the same state raises nothing";
  EXPECT_EQ(vibrationOff, 1);
  EXPECT_EQ(Stored(Vibration::storageKey), 1);

  int& gyroChanged = Count(Events::GyroscopeStateChanged);
  EXPECT_EQ(Gyroscope::ToggleState(), Gyroscope::State::Disabled);
  EXPECT_EQ(gyroChanged, 1);
  EXPECT_EQ(StorageManager::GetInt(Gyroscope::storageKey, -1), 1);
}

// The fixture's clock starts at 1000000 ms. The Light vibration is sent at that time, the Heavy
// one at 1000010 is dropped and the one at 1000020 is sent. The wait is measured from the last
// vibration sent; a dropped one does not prolong it.
TEST_F(DeviceSwitchesTest, TwoVibrationsTenMillisecondsApartSendOnlyTheFirst) {
  desktop.hasGamepad = true;
  Loaded();
  ASSERT_TRUE(Vibration::IsEnabled());
  Vibration::Vibrate(Vibration::Style::Light);
  now += 10;
  Vibration::Vibrate(Vibration::Style::Heavy);
  ASSERT_EQ(desktop.rumbles.size(), 1u);
  EXPECT_EQ(desktop.rumbles[0].milliseconds, DesktopBridge::RumbleFor(Vibration::Style::Light).milliseconds);
  now += 10;  // 20 ms after the one sent
  Vibration::Vibrate(Vibration::Style::Heavy);
  ASSERT_EQ(desktop.rumbles.size(), 2u);
  EXPECT_FLOAT_EQ(desktop.rumbles[1].lowFrequency, DesktopBridge::RumbleFor(Vibration::Style::Heavy).lowFrequency);
}

TEST_F(DeviceSwitchesTest, TheGyroscopeReadsZeroWhileDisabled) {
  Gyroscope::slots().getRotationRate = [] { return glm::vec3(1.0f, 2.0f, 3.0f); };
  EXPECT_EQ(Gyroscope::GetRotation(), glm::vec3(1.0f, 2.0f, 3.0f));
  // The slot would still answer (1, 2, 3), so the zero vector comes from the switch itself.
  Gyroscope::ChangeState(Gyroscope::State::Disabled);
  EXPECT_EQ(Gyroscope::GetRotation(), glm::vec3(0.0f));
  EXPECT_FALSE(Gyroscope::IsAvailable()) << "the desktop has no gyroscope";
}

}  // namespace
}  // namespace Kestro::Services
