// The main theme on the booted game: muffled from the start, opened over its duration in the race
// and muffled again outside it, every fade starting where the filter is, and a theme switched off
// and on in the race starting again from its beginning, muffled.
#include <gtest/gtest.h>

#include "framework/services/device/Music.h"
#include "game/audio/MusicManager.h"
#include "tests/game/audio/AudioGame.h"

namespace Kestro::Application {
namespace {

using Managers::MusicManager;
using Managers::StatesManager;
using Services::Music;
using Testing::AudioGame;
using State = StatesManager::State;

// The names speak of the filter and not of the music: its enabled value is the muffled cutoff and
// its disabled value the open one. Going only as far as the menu means no race has opened it yet.
TEST(MusicManager, TheThemeLoopsFromTheStartMuffled) {
  AudioGame game;
  game.ToMenu();
  ASSERT_NE(MusicManager::music(), nullptr);
  EXPECT_EQ(MusicManager::music()->GetReference().clip, AudioGame::music().mainTheme.clip);
  EXPECT_TRUE(MusicManager::music()->GetSource()->loop);
  EXPECT_EQ(AudioGame::Tracks().size(), 1u) << "one theme, however many resets the start-up ran";
  EXPECT_FLOAT_EQ(AudioGame::Lowpass(), AudioGame::music().lowpassFilterEnabledValue);
}

// Each way out of the race gets a game of its own, so no fade or state is carried from one case to
// the next.
TEST(MusicManager, TheRaceOpensTheFilterOverItsDurationAndLeavingItMuffles) {
  struct Case {
    const char* name;
    State after;
  };
  for (const Case c : {Case{"menu", State::Menu}, Case{"pre-finish", State::PreFinish}, Case{"store", State::Store}}) {
    AudioGame game;
    const auto& settings = AudioGame::music();
    ASSERT_GT(settings.lowpassFilterDisabledValue, settings.lowpassFilterEnabledValue) << "open is above muffled";
    game.ToGame();
    game.Seconds(settings.lowpassFilterDuration * 0.5f);
    const float halfway = AudioGame::Lowpass();
    EXPECT_GT(halfway, settings.lowpassFilterEnabledValue) << c.name;
    EXPECT_LT(halfway, settings.lowpassFilterDisabledValue) << c.name << ": still opening half-way";
    // The two waits add up to the full duration plus 0.1 s, so the fade is past its end even if
    // the frames do not add up to it exactly.
    game.Seconds(settings.lowpassFilterDuration * 0.5f + 0.1f);
    EXPECT_FLOAT_EQ(AudioGame::Lowpass(), settings.lowpassFilterDisabledValue) << c.name;

    // Pre-finish and store are entered straight from the race, while the menu is reached through
    // pre-finish. No frame runs between those two changes, so the second arrives before the first
    // one's fade has moved.
    if (c.after == State::PreFinish || c.after == State::Store) StatesManager::ChangeState(c.after);
    else {
      StatesManager::ChangeState(State::PreFinish);
      StatesManager::ChangeState(State::Menu);
    }
    game.Seconds(settings.lowpassFilterDuration + 0.1f);
    EXPECT_FLOAT_EQ(AudioGame::Lowpass(), settings.lowpassFilterEnabledValue) << c.name << ": muffled again";
  }
}

// With muffled as 0, open as 1 and 0.4 reached, the value one frame after the change must lie
// above 0.2 and not above 0.4. A fade begun at the open end would read near 1, and a jump to
// muffled would read 0.
TEST(MusicManager, ARapidChangeFadesOnFromWhereTheFilterIs) {
  AudioGame game;
  const auto& settings = AudioGame::music();
  game.ToGame();
  game.Seconds(settings.lowpassFilterDuration * 0.4f);
  const float reached = AudioGame::Lowpass();
  ASSERT_GT(reached, settings.lowpassFilterEnabledValue);
  ASSERT_LT(reached, settings.lowpassFilterDisabledValue);
  StatesManager::ChangeState(State::Store);
  game.Frames(1);
  const float next = AudioGame::Lowpass();
  EXPECT_LE(next, reached) << "turned back towards muffled";
  EXPECT_GT(next, settings.lowpassFilterEnabledValue + 0.5f * (reached - settings.lowpassFilterEnabledValue))
      << "from the value reached, not from the open end of the previous fade";
}

TEST(MusicManager, MusicSwitchedOffAndOnInARaceRestartsTheThemeMuffled) {
  AudioGame game;
  const auto& settings = AudioGame::music();
  game.ToGame();
  game.Seconds(settings.lowpassFilterDuration + 0.1f);
  ASSERT_FLOAT_EQ(AudioGame::Lowpass(), settings.lowpassFilterDisabledValue);
  // One more second of race puts the playback position clearly past 1 s, so the later reading
  // below 0.1 s can only come from a restart.
  game.Seconds(1.0f);
  ASSERT_GT(MusicManager::music()->GetSource()->time(), 1.0f);

  Music::ChangeState(Music::State::Disabled);
  game.Frames(2);
  EXPECT_EQ(MusicManager::music(), nullptr) << "the facade stopped the theme";
  EXPECT_TRUE(AudioGame::Tracks().empty());

  Music::ChangeState(Music::State::Enabled);
  game.Frames(2);
  // The theme is fetched again here, because the pointer was null while music was off and no
  // earlier node may be relied on.
  ASSERT_NE(MusicManager::music(), nullptr);
  EXPECT_LT(MusicManager::music()->GetSource()->time(), 0.1f) << "from its beginning";
  EXPECT_FLOAT_EQ(AudioGame::Lowpass(), settings.lowpassFilterEnabledValue) << "muffled although the race runs";
  game.Seconds(2.0f);
  EXPECT_FLOAT_EQ(AudioGame::Lowpass(), settings.lowpassFilterEnabledValue) << "until the next state change";
  // Leaving the race asks for the muffled value while the filter is already there, so this fade
  // has to end where it began.
  StatesManager::ChangeState(State::PreFinish);
  game.Seconds(settings.lowpassFilterDuration + 0.1f);
  EXPECT_FLOAT_EQ(AudioGame::Lowpass(), settings.lowpassFilterEnabledValue);
}

// Music goes off before the race starts, so the change that would open the filter finds no theme.
// The wait outlasts a whole fade, and comparing with the value read beforehand shows that nothing
// moved it at all.
TEST(MusicManager, WithoutAThemeFilterChangesAreSkipped) {
  AudioGame game;
  game.ToMenu();
  Music::ChangeState(Music::State::Disabled);
  game.Frames(2);
  const float before = AudioGame::Lowpass();
  StatesManager::ChangeState(State::Game);
  game.Seconds(AudioGame::music().lowpassFilterDuration + 0.1f);
  EXPECT_FLOAT_EQ(AudioGame::Lowpass(), before);
}

}  // namespace
}  // namespace Kestro::Application
