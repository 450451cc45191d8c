// The haptic table on the booted game: each of its events reaches the vibration facade once with
// its style, nothing vibrates when the player has switched vibration off, and turning it on is
// felt.
#include <functional>
#include <optional>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "framework/services/device/Vibration.h"
#include "game/core/Events.h"
#include "tests/game/audio/AudioGame.h"

namespace Kestro::Application {
namespace {

using Services::Vibration;
using Style = Vibration::Style;
using Testing::AudioGame;

// One row of the table. The events take different arguments, so raise hides the call behind a
// plain function and the tests can treat the rows alike.
struct HapticCase {
  const char* name;
  std::function<void()> raise;
  Style style;
};

// GoogleTest uses this to print the parameter of a failing case by its name instead of dumping its
// bytes.
std::ostream& operator<<(std::ostream& out, const HapticCase& c) { return out << c.name; }

// The table is built on first use, so it is ready when the suite is instantiated during static
// initialization. Building it raises nothing: an event accessor runs only when a test calls raise.
const std::vector<HapticCase>& HapticCases() {
  static const std::vector<HapticCase> cases{
      {"PlayerJumped", [] { Events::PlayerJumped().Call(); }, Style::Medium},
      {"PlayerLanded", [] { Events::PlayerLanded().Call(); }, Style::Medium},
      {"PlayerCollidedObstacle", [] { Events::PlayerCollidedObstacle().Call(nullptr); }, Style::Medium},
      {"PlayerStickCollidedObstacle", [] { Events::PlayerStickCollidedObstacle().Call(nullptr); }, Style::Medium},
      {"PlayerCoinCollected", [] { Events::PlayerCoinCollected().Call(); }, Style::Light},
      {"KeyFlewToPlayer", [] { Events::KeyFlewToPlayer().Call(); }, Style::Medium},
      {"ButtonClicked", [] { Kestro::Events::ButtonClicked().Call(); }, Style::Medium},
      {"FinishPlaceTextAnimationFinished", [] { Events::FinishPlaceTextAnimationFinished().Call(); }, Style::Medium},
      {"CoinToCounterFinish", [] { Events::CoinToCounterFinish().Call(); }, Style::Medium},
      {"FinishCoinPulsed", [] { Events::FinishCoinPulsed().Call(); }, Style::Light},
      {"StoreButtonPulsed", [] { Events::StoreButtonPulsed().Call(); }, Style::Light},
      {"RingCollected", [] { Events::RingCollected().Call(); }, Style::Light},
      {"KeyToCounterFinish", [] { Events::KeyToCounterFinish().Call(); }, Style::Light},
      {"StarShaked", [] { Events::StarShaked().Call(); }, Style::Light},
      {"StoreItemRandomStep", [] { Events::StoreItemRandomStep().Call(0.5f); }, Style::Medium},
  };
  return cases;
}

// A device that records what it is asked to feel.
class Haptics : public ::testing::TestWithParam<HapticCase> {
 protected:
  // The order matters: the game is already in the menu when the recording slots go in, and felt is
  // emptied last, so nothing from the set-up counts towards a test.
  Haptics() {
    game.ToMenu();
    Vibration::slots().isAvailable = [] { return true; };
    Vibration::slots().vibrate = [this](Style style) { felt.push_back(style); };
    Vibration::SetState(Vibration::State::Enabled);
    felt.clear();
  }
  AudioGame game;
  std::vector<Style> felt;
};

// ElementsAre also checks the length, so a missing vibration and a doubled one both fail, as does
// a wrong style.
TEST_P(Haptics, TheEventVibratesOnceWithItsStyle) {
  GetParam().raise();
  EXPECT_THAT(felt, ::testing::ElementsAre(GetParam().style));
}

TEST_P(Haptics, NothingVibratesWhileVibrationIsSwitchedOff) {
  Vibration::ChangeState(Vibration::State::Disabled);
  // Drops anything felt during the switch itself, leaving only what the event causes.
  felt.clear();
  GetParam().raise();
  EXPECT_TRUE(felt.empty());
}

// The row name becomes the end of the test name, so it must be unique and made of letters, digits
// or underscores. Fifteen rows and two tests give thirty cases.
INSTANTIATE_TEST_SUITE_P(Table, Haptics, ::testing::ValuesIn(HapticCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(HapticTable, SwitchingVibrationOnIsFeltAndSwitchingItOffIsNot) {
  AudioGame game;
  game.ToMenu();
  std::vector<Style> felt;
  Vibration::slots().isAvailable = [] { return true; };
  Vibration::slots().vibrate = [&felt](Style style) { felt.push_back(style); };
  Vibration::SetState(Vibration::State::Enabled);
  Vibration::ChangeState(Vibration::State::Disabled);
  // Covers two steps at once: SetState to Enabled is silent, and so is ChangeState to Disabled.
  // Only the ChangeState back to Enabled below adds an entry, a single Heavy, a style no row of
  // the table uses.
  EXPECT_TRUE(felt.empty());
  Vibration::ChangeState(Vibration::State::Enabled);
  EXPECT_THAT(felt, ::testing::ElementsAre(Style::Heavy));
}

TEST(HapticTable, EventsOutsideTheTableDoNotVibrate) {
  AudioGame game;
  game.ToMenu();
  std::vector<Style> felt;
  Vibration::slots().isAvailable = [] { return true; };
  Vibration::slots().vibrate = [&felt](Style style) { felt.push_back(style); };
  Vibration::SetState(Vibration::State::Enabled);
  // Near neighbours of table rows: CoinToCounterFinish and KeyToCounterFinish vibrate, while their
  // Start counterparts must not. The list is checked once after all four calls, so a failure does
  // not tell which event caused it.
  Events::PlayerKeyCollected().Call();
  Events::CoinToCounterStart().Call();
  Events::KeyToCounterStart().Call();
  Events::PlayerVaulted().Call(true);
  EXPECT_TRUE(felt.empty());
}

}  // namespace
}  // namespace Kestro::Application
