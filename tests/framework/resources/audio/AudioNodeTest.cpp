/*
 * Plays pooled audio nodes against a silent audio system and checks when a node starts, pauses,
 * loops and goes back to its pool. A test takes a sleeping node out of the pool, hands it a
 * Reference with a clip and settings, and moves time on with RunUntil, which takes an absolute
 * time since the world began and not a span. A finished node has to show on both sides: it is no
 * longer created, and the pool no longer counts it. The last tests cover how spatial settings
 * reach a source and how a random pitch is drawn.
 */
#include "framework/resources/audio/AudioNode.h"

#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "framework/resources/audio/SpatialSettingsApply.h"
#include "framework/resources/settings/SettingsManager.h"
#include "framework/resources/settings/application/Sound.h"
#include "tests/framework/resources/audio/AudioFixture.h"

namespace Kestro::Audio {
namespace {

using Entities::Music;
using Entities::SoundSpatial;
using Managers::PoolsManager;

class AudioNodeTest : public Testing::AudioTest {
 protected:
  Entities::Sound& TakeSound() { return PoolsManager::CreateElement<Entities::Sound>(); }
  // Counts the elements that are out of the pool; GetCapacity also counts the sleeping ones.
  int ActiveSounds() { return PoolsManager::GetPool<Entities::Sound>().GetCount(); }
};

TEST_F(AudioNodeTest, PoolsStartWithTheirSleepingNodes) {
  EXPECT_EQ(PoolsManager::GetPool<Music>().GetCapacity(), 5);
  EXPECT_EQ(PoolsManager::GetPool<Entities::Sound>().GetCapacity(), 20);
  EXPECT_EQ(PoolsManager::GetPool<SoundSpatial>().GetCapacity(), 20);
  for (auto* node : PoolsManager::GetPoolElements<Music>()) {
    EXPECT_FALSE(node->IsCreated());
    EXPECT_NE(node->source, nullptr) << "the template links the node to its source";
  }
}

TEST_F(AudioNodeTest, DelayedOneShotStartsAfterItsDelayAndReturnsAfterLengthPlusDelay) {
  Reference reference;
  // The node is due back at 0.3 + 1.2 = 1.5 s. The checks at 1.43 s and 1.6 s keep at least four
  // frames of 1/60 s away from that moment, so rounding to whole frames cannot flip them.
  reference.clip = &Clip(1.2f);
  reference.delay = 0.3f;
  auto& node = TakeSound();
  node.Play(reference);
  ASSERT_EQ(ActiveSounds(), 1);

  RunUntil(0.25f);
  EXPECT_FALSE(node.source->isPlaying()) << "still waiting at 0.25 s";
  RunUntil(0.4f);
  EXPECT_TRUE(node.source->isPlaying()) << "started by 0.4 s";
  RunUntil(1.43f);
  EXPECT_TRUE(node.IsCreated()) << "still out of the pool shortly before 1.5 s";
  EXPECT_EQ(ActiveSounds(), 1);
  RunUntil(1.6f);
  EXPECT_FALSE(node.IsCreated());
  EXPECT_EQ(ActiveSounds(), 0);
  EXPECT_EQ(node.source->clip, nullptr) << "the clip is taken off a returned node";
}

TEST_F(AudioNodeTest, StoppingDuringTheDelayPlaysNothingLater) {
  Reference reference;
  reference.clip = &Clip(0.5f);
  reference.delay = 0.3f;
  auto& node = TakeSound();
  node.Play(reference);
  // 0.1 s falls inside the 0.3 s delay, so Stop comes while the start is still pending and has to
  // cancel it as well as return the node.
  RunUntil(0.1f);
  node.Stop();
  RunUntil(1.0f);
  EXPECT_FALSE(node.IsCreated());
  EXPECT_FALSE(node.source->isPlaying());
  EXPECT_EQ(ActiveSounds(), 0);
}

TEST_F(AudioNodeTest, PlayGivesTheSourceTheReferenceSettingsAndDetachesTheNode) {
  auto& mixer = audio->AddMixer(std::make_unique<Engine::Audio::AudioMixer>("Mixer"));
  auto& master = mixer.AddGroup("Master");
  Reference reference;
  reference.clip = &Clip(0.5f);
  reference.spatial = true;
  reference.output = &master;
  auto& node = TakeSound();
  // Moved away from the origin first; otherwise the zero position checked below would hold even if
  // Play left the node where it was.
  node.SetPosition(3.0f, 4.0f, 5.0f);
  // The arguments after the reference are pitch, volume and loop, and the checks below read them
  // back in that order.
  node.Play(reference, 1.5f, 0.25f, true);
  EXPECT_EQ(node.source->clip, reference.clip);
  EXPECT_FLOAT_EQ(node.source->pitch, 1.5f);
  EXPECT_FLOAT_EQ(node.source->volume, 0.25f);
  EXPECT_TRUE(node.source->loop);
  // The flag on the reference becomes a blend on the source: true turns into 1.0.
  EXPECT_FLOAT_EQ(node.source->spatialBlend, 1.0f);
  EXPECT_EQ(node.source->output, &master);
  EXPECT_EQ(node.GetPosition(), glm::vec3(0.0f));
  EXPECT_EQ(node.GetParent(), nullptr);
  EXPECT_TRUE(node.source->isPlaying()) << "no delay: starts at once";
}

TEST_F(AudioNodeTest, AReferenceWithoutAClipGoesBackToThePoolAtOnce) {
  auto& node = TakeSound();
  // A default Reference has no clip. Play returns the node within the call itself, since no frame
  // runs before the checks.
  node.Play(Reference{});
  EXPECT_FALSE(node.IsCreated());
  EXPECT_EQ(ActiveSounds(), 0);
}

TEST_F(AudioNodeTest, SetLoopKeepsAOneShotOutOfItsPoolUntilStopped) {
  Reference reference;
  reference.clip = &Clip(0.5f);
  auto& node = TakeSound();
  node.Play(reference);
  RunUntil(0.2f);
  // The one-shot was due back at 0.5 s. Turning looping on at 0.2 s has to call that return off,
  // so the node is still out at 2.0 s, four clip lengths in.
  node.SetLoop(true);
  RunUntil(2.0f);
  EXPECT_TRUE(node.IsCreated());
  EXPECT_TRUE(node.source->loop);
  EXPECT_TRUE(node.source->isPlaying()) << "loops past the clip's end";
  EXPECT_EQ(ActiveSounds(), 1);
  node.Stop();
  EXPECT_FALSE(node.IsCreated());
  EXPECT_EQ(ActiveSounds(), 0);
}

TEST_F(AudioNodeTest, ABoundCallbackGetsTheNodeAndThenNoneWhenItIsDisposed) {
  Reference reference;
  reference.clip = &Clip(0.3f);
  std::vector<Entities::Node*> calls;
  auto& node = TakeSound();
  // Bind calls the callback at once with the node, which is why one call is counted before any
  // frame runs. The second call, with null, comes when the 0.3 s clip is over and the node goes
  // back.
  node.Play(reference).Bind([&](Entities::Node* n) { calls.push_back(n); });
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0], &node);
  RunUntil(0.5f);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1], nullptr);
  // Forgotten: a later play and stop of the same node calls nothing.
  TakeSound().Play(reference).Stop();
  EXPECT_EQ(calls.size(), 2u);
}

TEST_F(AudioNodeTest, PausingAOneShotPausesTheSoundButNotItsReturn) {
  Reference reference;
  reference.clip = &Clip(1.0f);
  auto& node = TakeSound();
  node.Play(reference);
  RunUntil(0.2f);
  // The return is timed from Play by game time, here 1.0 s, and not by the playback position, so
  // the pause at 0.2 s does not push it back.
  node.Pause();
  EXPECT_TRUE(node.source->isPaused());
  const float position = node.source->time();
  RunUntil(0.6f);
  EXPECT_FLOAT_EQ(node.source->time(), position) << "the sound holds still";
  RunUntil(1.1f);
  EXPECT_FALSE(node.IsCreated()) << "back in the pool on the clip's schedule";
}

TEST_F(AudioNodeTest, ResumeCarriesOnFromWhereThePauseStopped) {
  Reference reference;
  reference.clip = &Clip(2.0f);
  auto& node = TakeSound();
  node.Play(reference, 1.0f, 1.0f, true);
  RunUntil(0.5f);
  node.Pause();
  const float position = node.source->time();
  RunUntil(1.0f);
  node.Resume();
  RunUntil(1.5f);
  EXPECT_FALSE(node.source->isPaused());
  // Half a second passes between Resume at 1.0 s and the check at 1.5 s. Two frames of slack,
  // about 0.033 s, cover calls that take effect on a frame boundary.
  EXPECT_NEAR(node.source->time(), position + 0.5f, 2 * frame);
}

TEST_F(AudioNodeTest, SpatialSettingsGoOntoTheSourceWithACustomRolloff) {
  Settings::SpatialSettings settings;
  // Each key pairs a distance, as a share of maxDistance, with a volume. With a maxDistance of 100
  // the middle key puts 0.8 at a distance of 50.
  settings.volumeRolloff = {{0.0f, 1.0f}, {0.5f, 0.8f}, {1.0f, 0.0f}};
  settings.maxDistance = 100.0f;
  settings.spread = 90;
  settings.dopplerLevel = 0;
  settings.reverbZoneMix = 0;
  auto& node = TakeSound();
  Engine::Audio::AudioSource& source = *node.source;
  ApplyTo(settings, source);
  EXPECT_EQ(source.rolloffMode, Engine::Audio::RolloffMode::Custom);
  EXPECT_FLOAT_EQ(source.maxDistance, 100.0f);
  EXPECT_FLOAT_EQ(source.spread, 90.0f);
  EXPECT_FLOAT_EQ(source.dopplerLevel, 0.0f);
  EXPECT_FLOAT_EQ(source.reverbZoneMix, 0.0f);
  // 25 and 75 lie between keys, so the source has to interpolate as VolumeAt does and not just
  // agree with it at the keys.
  for (float distance : {0.0f, 25.0f, 50.0f, 75.0f, 100.0f})
    EXPECT_NEAR(source.RolloffGain(distance), settings.VolumeAt(distance / 100.0f), 1e-5f) << distance;
}

TEST_F(AudioNodeTest, PositionalNodesTakeTheApplicationSpatialSettingsWhenWoken) {
  // The fixture points SettingsManager at the test fixtures folder, so these values come from
  // there and not from assets/.
  const auto& shipped =
      Managers::SettingsManager::GetSettings<Settings::Application::Sound>().globalSpatialSettings;
  // ApplyTo is not called here: the settings have to arrive on the source through CreateElement
  // alone.
  auto& node = PoolsManager::CreateElement<SoundSpatial>();
  EXPECT_EQ(node.source->rolloffMode, Engine::Audio::RolloffMode::Custom);
  EXPECT_FLOAT_EQ(node.source->maxDistance, shipped.maxDistance);
  EXPECT_FLOAT_EQ(node.source->spread, static_cast<float>(shipped.spread));
  auto& flat = TakeSound();
  EXPECT_NE(flat.source->rolloffMode, Engine::Audio::RolloffMode::Custom) << "flat sounds keep their own";
}

TEST_F(AudioNodeTest, ARandomPitchIsDrawnInsideItsRange) {
  Reference reference;
  reference.randomPitch = true;
  reference.minRandomPitch = 0.8f;
  reference.maxRandomPitch = 1.2f;
  // The fixed pitch lies far outside the range, so a draw that fell back on it would fail the
  // upper bound.
  reference.pitch = 5.0f;
  bool varied = false;
  const float first = reference.GetTargetPitch();
  for (int i = 0; i < 50; ++i) {
    const float p = reference.GetTargetPitch();
    EXPECT_GE(p, 0.8f);
    EXPECT_LE(p, 1.2f);
    varied = varied || p != first;
  }
  EXPECT_TRUE(varied);
  reference.randomPitch = false;
  EXPECT_FLOAT_EQ(reference.GetTargetPitch(), 5.0f);
}

}  // namespace
}  // namespace Kestro::Audio
