/*
 * Checks how audio components appear in the type registry and how loudly a source is heard as
 * listeners come and go. The gain is asked from the audio system directly and combines distance,
 * spatial blend and overall volume.
 */
#include <gtest/gtest.h>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Reflection.h"
#include "tests/engine/audio/AudioTestSupport.h"
#include "tests/engine/audio/AudioWorld.h"

namespace Engine::Audio {
namespace {

using Testing::AudioWorld;
using Testing::ToneClip;

// Fields and methods are looked up by their string names, so renaming a registered member fails
// here.
TEST(AudioComponents, AreRegisteredWithTheirSerialisedFields) {
  const TypeRegistry& registry = TypeRegistry::Global();
  const TypeInfo* source = registry.Find("Engine.Audio.AudioSource");
  ASSERT_NE(source, nullptr);
  EXPECT_TRUE(source->IsA(TypeOf<Behaviour>()));
  for (const char* field : {"clip", "output", "volume", "pitch", "loop", "spatialBlend", "rolloffMode", "customRolloff",
                            "maxDistance", "dopplerLevel", "spread"})
    EXPECT_NE(source->FindField(field), nullptr) << field;
  EXPECT_EQ(source->FindField("clip")->valueType->kind, ValueKind::AssetRef);
  EXPECT_EQ(source->FindField("output")->valueType->kind, ValueKind::AssetRef);
  EXPECT_EQ(source->FindField("rolloffMode")->valueType->kind, ValueKind::Enum);
  EXPECT_NE(source->FindMethod("Play"), nullptr);
  EXPECT_NE(registry.Create("Engine.Audio.AudioSource"), nullptr);
  EXPECT_NE(registry.Find("Engine.Audio.AudioListener"), nullptr);
}

// With a linear curve the gain is 1 - distance / 100. From the origin, 80 units give 0.2. The
// newest active listener counts: the second stands at the source and gives 1, and once it is
// inactive the first, 40 units away, gives 0.6.
TEST(AudioComponents, SourcesAreHeardFromTheLatestLiveListener) {
  AudioClip clip = ToneClip(440.0f, 2.0f);
  AudioWorld w(AudioOutput::Silent);
  AudioSource& source = w.Source(&clip);
  source.spatialBlend = 1.0f;
  source.maxDistance = 100.0f;
  source.SetCustomCurve(VolumeCurve::Linear());
  source.transform().SetPosition({0.0f, 0.0f, 80.0f});
  source.Play();
  EXPECT_NEAR(w.audio.EffectiveGain(source), 0.2f, 1e-5f);  // no listener: heard from the origin

  Object& first = w.world->CreateObject("first");
  first.AddComponent<AudioListener>();
  first.transform().SetPosition({0.0f, 0.0f, 40.0f});
  Object& second = w.world->CreateObject("second");
  second.AddComponent<AudioListener>();
  second.transform().SetPosition({0.0f, 0.0f, 80.0f});
  EXPECT_NEAR(w.audio.EffectiveGain(source), 1.0f, 1e-5f);
  second.SetActive(false);
  EXPECT_NEAR(w.audio.EffectiveGain(source), 0.6f, 1e-5f);

  source.spatialBlend = 0.5f;  // halfway between flat and positional
  // The blend averages the flat gain of 1 with the positional 0.6 to give 0.8; the overall volume
  // of 0.5 then halves it.
  EXPECT_NEAR(w.audio.EffectiveGain(source), 0.8f, 1e-5f);
  w.audio.SetVolume(0.5f);
  EXPECT_NEAR(w.audio.EffectiveGain(source), 0.4f, 1e-5f);
}

}  // namespace
}  // namespace Engine::Audio
