// The shipped sounds as a player hears them: every reference of the sound and music settings has
// a clip and a mixer group, the runner sounds have player and bot variants, the mixer exposes
// what the managers drive, and through the loopback device no sound peaks above the main theme
// or sounds louder than the theme's loudest moment, and the mix of a busy race stays below full
// scale.
#include <algorithm>
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "framework/resources/storage/StorageManager.h"
#include "framework/services/device/Music.h"
#include "framework/services/device/Sound.h"
#include "game/audio/SoundCheck.h"
#include "game/audio/SoundManager.h"
#include "tests/game/audio/AudioGame.h"

namespace Kestro::Application {
namespace {

using Testing::AudioGame;

// Fields that no part of the game plays may stay as they are; every other reference sounds.
bool Played(const std::string& name) {
  return name.rfind("characterDoubleJump", 0) != 0 && name != "finishChestOpened";
}

TEST(SoundContent, EveryReferenceHasAClipAndAMixerGroup) {
  Runtime runtime;
  Kestro::Managers::SettingsManager::SetResourceRoot(AudioGame::assets());
  Kestro::Managers::SettingsManager::Initialize();
  const auto references = SoundCheck::ListReferences(AudioGame::sound());
  ASSERT_GT(references.size(), 70u) << "the lists and variant pairs are walked";
  for (const auto& [name, reference] : references) {
    if (!Played(name)) continue;
    EXPECT_NE(reference->clip, nullptr) << name;
    EXPECT_NE(reference->output, nullptr) << name;
    EXPECT_GT(reference->volume, 0.0f) << name;
    if (reference->randomPitch) {
      EXPECT_LE(reference->minRandomPitch, reference->maxRandomPitch) << name;
    }
  }
  EXPECT_NE(AudioGame::music().mainTheme.clip, nullptr);
  EXPECT_NE(AudioGame::music().mainTheme.output, nullptr);
}

TEST(SoundContent, RunnerSoundsComeInAtLeastTwoVariantsForThePlayerAndForBots) {
  Runtime runtime;
  Kestro::Managers::SettingsManager::SetResourceRoot(AudioGame::assets());
  Kestro::Managers::SettingsManager::Initialize();
  const auto& sound = AudioGame::sound();
  const Engine::TypeInfo& pair = Engine::TypeOf<Managers::SoundManager::CharacterReference>();
  int pairs = 0;
  for (const Engine::FieldInfo* field : sound.GetType().AllFields()) {
    if (field->valueType->type != &pair) continue;
    ++pairs;
    const auto* value = static_cast<const Managers::SoundManager::CharacterReference*>(
        field->address(const_cast<Engine::Reflected*>(static_cast<const Engine::Reflected*>(&sound))));
    EXPECT_GE(value->player.size(), 2u) << field->name;
    EXPECT_GE(value->bot.size(), 2u) << field->name;
  }
  EXPECT_EQ(pairs, 19);
}

TEST(SoundContent, TheMixerExposesTheGameplayVolumeOnTheGameplayGroupAndTheLowpassOnTheThemes) {
  Runtime runtime;
  Kestro::Managers::SettingsManager::SetResourceRoot(AudioGame::assets());
  Kestro::Managers::SettingsManager::Initialize();
  auto* gameplay = AudioGame::sound().audioMixerGroup;
  ASSERT_NE(gameplay, nullptr);
  float value = 0.0f;
  EXPECT_TRUE(gameplay->audioMixer()->GetFloat("volumeGameFX", value));
  ASSERT_TRUE(AudioGame::music().mainTheme.output);
  EXPECT_TRUE(AudioGame::music().mainTheme.output->audioMixer()->GetFloat("lowpass", value));
  // Writing the parameter acts on the gameplay group, so every gameplay sound follows it.
  const float before = gameplay->EffectiveGain();
  gameplay->audioMixer()->SetFloat("volumeGameFX", -80.0f);
  EXPECT_LT(gameplay->EffectiveGain(), before);
}

TEST(SoundContent, NoSoundPeaksAboveTheMainThemeThroughTheLoopbackDevice) {
  AudioGame game(Engine::Audio::AudioOutput::Loopback);
  if (game.audio().output() != Engine::Audio::AudioOutput::Loopback) GTEST_SKIP() << "no loopback device here";
  game.ToMenu();
  const auto& sound = AudioGame::sound();
  // As in the race: gameplay sounds up, the theme open.
  sound.audioMixerGroup->audioMixer()->SetFloat("volumeGameFX", sound.gameplayEnabledVolume);
  const auto& theme = AudioGame::music().mainTheme;
  theme.output->audioMixer()->SetFloat("lowpass", AudioGame::music().lowpassFilterDisabledValue);
  Kestro::Services::Music::ChangeState(Kestro::Services::Music::State::Disabled);  // only the sound measured is heard
  Kestro::Services::Sound::ChangeState(Kestro::Services::Sound::State::Disabled);
  game.Frames(2);
  const auto themeLevel = SoundCheck::Measure(game.world(), game.audio(), theme, theme.clip->length());
  ASSERT_GT(themeLevel.peak, 0.1f);
  for (const auto& [name, reference] : SoundCheck::ListReferences(sound)) {
    if (!Played(name)) continue;
    const bool loop = SoundCheck::IsLoop(name);
    const auto level = SoundCheck::Measure(game.world(), game.audio(), *reference, loop ? 2.0f : 0.0f);
    EXPECT_GT(level.peak, 0.0f) << name << " is heard";
    EXPECT_LE(level.peak, themeLevel.peak) << name << " peaks above the theme";
    EXPECT_LE(level.loudest, themeLevel.loudest) << name << " sounds louder than the theme at its loudest";
  }
}

// A whole race on level 28 (saws, guillotines, cannons, teslas) with both rivals, the player
// vaulting every second and jumping between, music on, everything the player hears summed by the
// device: no sample reaches full scale. It summed to 1.20 when every hazard laid ahead was heard
// at full volume however far away.
TEST(SoundContent, TheMixOfABusyRaceStaysBelowFullScale) {
  AudioGame game(Engine::Audio::AudioOutput::Loopback);
  if (game.audio().output() != Engine::Audio::AudioOutput::Loopback) GTEST_SKIP() << "no loopback device here";
  Kestro::Managers::StorageManager::SetInt("values.level", 28);
  game.ToMenu();
  game.Tap("menu/start/play");
  const int perFrame = game.audio().sampleRate() / 60;
  float peak = 0.0f;
  int peakFrame = 0;
  const glm::vec2 screen{540, 960};
  for (int frame = 0; frame < 40 * 60 && game.Count("LevelFinished") == 0; ++frame) {
    if (frame % 60 == 0) game.world().input().PointerDown(screen);
    if (frame % 60 == 18) game.world().input().PointerUp(screen);
    if (frame % 60 == 40) game.world().input().PointerDown(screen);
    if (frame % 60 == 41) game.world().input().PointerUp(screen);
    game.Frames(1);
    for (float v : game.audio().RenderMix(perFrame))
      if (std::abs(v) > peak) {
        peak = std::abs(v);
        peakFrame = frame;
      }
  }
  EXPECT_GT(peak, 0.1f) << "the race is heard";
  EXPECT_LT(peak, 0.98f) << "peak at frame " << peakFrame << " of the race";
}

}  // namespace
}  // namespace Kestro::Application
