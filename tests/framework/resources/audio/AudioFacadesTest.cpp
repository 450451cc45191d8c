/*
 * Drives the Music and Sound facades through to the pooled nodes and audio sources behind them, on
 * a device that makes no sound. A facade's Play returns the node it started, or null when the
 * state, the chance or a missing clip rules it out. Active pool counts show what is playing, since
 * a finished or stopped node leaves that count. State has to be set before Play, and simulated
 * time moves only through RunUntil. The last test reaches the same facades through application
 * events.
 */
#include <array>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "framework/core/Events.h"
#include "framework/resources/audio/AudioManager.h"
#include "framework/services/device/Music.h"
#include "framework/services/device/Sound.h"
#include "tests/framework/resources/audio/AudioFixture.h"

namespace Kestro::Audio {
namespace {

using Managers::PoolsManager;
using Services::Music;
using Services::Sound;

// The two clips differ in length so that a short run outlasts the click, at 0.2 seconds, while the
// theme, at 2 seconds, needs looping to go on.
class AudioFacadesTest : public Testing::AudioTest {
 protected:
  AudioFacadesTest() {
    theme.clip = &Clip(2.0f);
    click.clip = &Clip(0.2f);
  }
  int ActiveMusic() { return PoolsManager::GetPool<Entities::Music>().GetCount(); }
  // Positional sounds live in a pool of their own, so both counts are needed to see all active
  // sounds.
  int ActiveSounds() {
    return PoolsManager::GetPool<Entities::Sound>().GetCount() + PoolsManager::GetPool<Entities::SoundSpatial>().GetCount();
  }
  Reference theme, click;
};

TEST_F(AudioFacadesTest, MusicAndSoundPlayOnASilentDevice) {
  ASSERT_TRUE(audio->silent());
  Music::SetState(Music::State::Enabled);
  Sound::SetState(Sound::State::Enabled);
  Entities::Node* track = Music::Play(theme, true);
  Entities::Node* effect = Sound::Play(click);
  ASSERT_NE(track, nullptr);
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(ActiveMusic(), 1);
  EXPECT_EQ(ActiveSounds(), 1);
  RunUntil(0.1f);
  EXPECT_TRUE(track->GetSource()->isPlaying());
  EXPECT_GT(audio->EffectiveGain(*effect->GetSource()), 0.0f) << "mixed as if heard";
  // Three seconds is past the end of both clips, so the theme can still be playing only because it
  // loops.
  RunUntil(3.0f);
  EXPECT_EQ(ActiveSounds(), 0) << "the click went back to its pool";
  EXPECT_EQ(ActiveMusic(), 1) << "the looping theme plays on";
  EXPECT_TRUE(track->GetSource()->isPlaying());
}

// Two tracks run at once to show that the facade acts on all of them, not just the latest. While
// paused, Play returns null and does not queue the track.
TEST_F(AudioFacadesTest, MusicPauseResumeAndStopActOnEveryPlayingTrack) {
  Music::SetState(Music::State::Enabled);
  Entities::Node* a = Music::Play(theme, true);
  Entities::Node* b = Music::Play(theme, true);
  RunUntil(0.1f);
  Music::Pause();
  EXPECT_EQ(Music::GetState(), Music::State::Paused);
  EXPECT_TRUE(a->GetSource()->isPaused());
  EXPECT_TRUE(b->GetSource()->isPaused());
  EXPECT_EQ(Music::Play(theme, true), nullptr) << "paused music plays nothing new";
  Music::Resume();
  EXPECT_FALSE(a->GetSource()->isPaused());
  // The event is raised once for the whole Stop call, not once per track: two tracks end and the
  // count is 1.
  int stopped = 0;
  Events::MusicStopped() += Subscriber<>([&] { ++stopped; });
  Music::Stop();
  EXPECT_EQ(ActiveMusic(), 0);
  EXPECT_EQ(stopped, 1);
}

// One flat and one positional sound are started so that disabling has to empty both pools. After
// that, Play returns null.
TEST_F(AudioFacadesTest, TurningSoundOffStopsEverySound) {
  Sound::SetState(Sound::State::Enabled);
  Reference spatial = click;
  spatial.spatial = true;
  Sound::Play(click, true);
  Entities::Node* positional = Sound::Play(spatial, true);
  ASSERT_NE(positional, nullptr);
  EXPECT_TRUE(positional->GetType().IsA(Engine::TypeOf<Entities::SoundSpatial>()));
  EXPECT_EQ(ActiveSounds(), 2);
  Sound::ChangeState(Sound::State::Disabled);
  EXPECT_EQ(ActiveSounds(), 0);
  EXPECT_EQ(Sound::Play(click), nullptr);
}

TEST_F(AudioFacadesTest, ChanceAndMissingClipsDecideWhetherAnythingPlays) {
  Sound::SetState(Sound::State::Enabled);
  Music::SetState(Music::State::Enabled);
  EXPECT_EQ(Sound::Play(Reference{}), nullptr) << "no clip, no node";
  Reference never = click;
  never.chance = -1.0f;
  EXPECT_EQ(Sound::Play(never), nullptr);
  Reference half = click;
  half.chance = 0.5f;
  int played = 0;
  // Stopping each node at once hands it back before the next draw, so earlier plays can't affect
  // later ones.
  for (int i = 0; i < 200; ++i)
    if (Entities::Node* node = Sound::Play(half)) {
      ++played;
      node->Stop();
    }
  // At a chance of 0.5, about 100 of 200 tries play, with a standard deviation near 7. The bounds
  // lie more than five deviations away, so a correct draw almost never fails here.
  EXPECT_GT(played, 60);
  EXPECT_LT(played, 140);
  Reference silentTheme = theme;
  silentTheme.chance = -1.0f;
  EXPECT_EQ(Music::Play(silentTheme, true), nullptr);
  Music::SetState(Music::State::Disabled);
  EXPECT_EQ(Music::Play(theme, true), nullptr);
}

TEST_F(AudioFacadesTest, AListOfReferencesPlaysOneChosenAtRandom) {
  Sound::SetState(Sound::State::Enabled);
  std::array<Reference, 3> references{click, click, click};
  // Each entry needs its own clip, because the set below tells the choices apart by clip pointer.
  references[1].clip = &Clip(0.3f);
  references[2].clip = &Clip(0.4f);
  std::set<const Engine::Audio::AudioClip*> heard;
  // With equal odds, the chance that 60 draws miss one of the three clips is below one in a
  // billion.
  for (int i = 0; i < 60; ++i) {
    Entities::Node* node = Sound::Play(references, 1.0f);
    ASSERT_NE(node, nullptr);
    heard.insert(node->GetReference().clip);
    node->Stop();
  }
  EXPECT_EQ(heard.size(), 3u);
  EXPECT_EQ(Sound::Play(Sound::References{}, true), nullptr);
}

TEST_F(AudioFacadesTest, TheAudioManagerAnnouncesSwitchesAtStartAndPausesMusicWithTheApplication) {
  // Initialize has to come before the events are raised, since it connects the manager to them.
  Managers::AudioManager::Initialize();
  Music::SetState(Music::State::Enabled);
  Sound::SetState(Sound::State::Disabled);
  // Collecting names in one string also catches a repeated event or one for the disabled sound,
  // not only a missing one.
  std::string raised;
  Events::MusicEnabled() += Subscriber<>([&] { raised += "MusicEnabled "; });
  Events::SoundEnabled() += Subscriber<>([&] { raised += "SoundEnabled "; });
  Events::ApplicationStarted().Call();
  EXPECT_EQ(raised, "MusicEnabled ");

  Events::ApplicationPaused().Call(false);
  EXPECT_EQ(Music::GetState(), Music::State::Enabled) << "without audio the music keeps playing";
  // The argument decides whether music pauses: true moves the state to Paused, and
  // ApplicationResumed then brings it back to Enabled.
  Events::ApplicationPaused().Call(true);
  EXPECT_EQ(Music::GetState(), Music::State::Paused);
  Events::ApplicationResumed().Call();
  EXPECT_EQ(Music::GetState(), Music::State::Enabled);
}

}  // namespace
}  // namespace Kestro::Audio
