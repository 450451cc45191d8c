// The player's sounds in a race played with touches on a small fixture track: the footsteps loop
// while the runner runs, and a vault plays the plant, the pole's bend, the jump and the landing
// from the player's variants, each following the runner.
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "framework/resources/audio/Sound.h"
#include "framework/resources/pools/PoolsManager.h"
#include "framework/resources/settings/SettingsManager.h"
#include "game/audio/SoundManager.h"
#include "game/audio/SoundSettings.h"
#include "tests/game/runners/RunnerFixture.h"

namespace Kestro::Application {
namespace {

using Entities::Character;
using Managers::SoundManager;
using Testing::RunnerGame;
using AudioNode = Kestro::Audio::Entities::Node;

const Settings::Sound& Sounds() { return Kestro::Managers::SettingsManager::GetSettings<Settings::Sound>(); }

// The sound nodes now playing a clip of the player's variants of `pair`, each below the player.
int PlayingFromPlayersList(const SoundManager::CharacterReference& pair, const Character& player) {
  std::set<const Engine::Audio::AudioClip*> clips;
  for (const auto& r : pair.player) clips.insert(r.clip);
  int count = 0;
  for (AudioNode* node : Kestro::Managers::PoolsManager::GetPoolsActiveElements<Kestro::Audio::Entities::Sound>()) {
    if (!clips.count(node->GetReference().clip)) continue;
    for (const Engine::Transform* t = node->transform().parent(); t; t = t->parent())
      if (t == &player.transform()) ++count;
  }
  return count;
}

TEST(RaceSounds, RunningLoopsTheFootstepsAndAVaultPlaysItsPhasesFromThePlayersVariants) {
  RunnerGame game;
  game.Ground(-20.0f, 400.0f);
  game.StartRace();
  game.Frames(60);
  ASSERT_TRUE(game.player().IsIn<Character::Run>());
  AudioNode* steps = SoundManager::footstepTexture();
  ASSERT_NE(steps, nullptr) << "running";
  EXPECT_TRUE(steps->GetSource()->isPlaying());

  game.Down();
  game.Frames(1);
  ASSERT_TRUE(game.player().IsIn<Character::Vault>());
  EXPECT_EQ(PlayingFromPlayersList(Sounds().characterStickGroundHit, game.player()), 1) << "the plant";
  EXPECT_EQ(PlayingFromPlayersList(Sounds().characterStickBending, game.player()), 1) << "the pole bends";
  game.Frames(12);
  EXPECT_EQ(SoundManager::footstepTexture(), nullptr) << "no footsteps on the pole";
  game.Up();
  game.Frames(2);
  EXPECT_EQ(PlayingFromPlayersList(Sounds().characterJump, game.player()), 1) << "thrown off the pole";
  ASSERT_TRUE(game.RunUntilIn<Character::Run>(300));
  EXPECT_GE(PlayingFromPlayersList(Sounds().characterLanded, game.player()), 1) << "the landing";
  game.Frames(2);
  ASSERT_NE(SoundManager::footstepTexture(), nullptr) << "running again";
  EXPECT_EQ(SoundManager::footstepTexture()->GetReference().clip, Sounds().footstepTexture.clip);
}

}  // namespace
}  // namespace Kestro::Application
