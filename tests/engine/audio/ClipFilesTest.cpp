/*
 * Checks how clips get in and out of files and memory: WAV saving and loading, error messages,
 * lookup by name in a ClipLibrary, and the layout rules of AudioClip itself. The file tests write
 * small inputs into a temporary folder of their own, load them back and compare samples, layout or
 * the text of the exception. The AudioClip tests at the end need no files.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/audio/ClipFiles.h"
#include "engine/audio/ClipLibrary.h"
#include "tests/engine/audio/AudioTestSupport.h"

namespace Engine::Audio {
namespace {

namespace fs = std::filesystem;

class ClipFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The test's name is part of the path, so tests of one run do not find each other's files.
    dir_ = fs::temp_directory_path() / ("kestro_audio_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                        "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  void WriteBytes(const std::string& name, const std::string& bytes) const {
    // Binary mode keeps line-end translation away from the bytes. The temporary stream closes at
    // the end of the statement, so the file is complete before a test loads it.
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }
  fs::path dir_;
};

AudioClip StereoRamp() {
  std::vector<float> samples;
  for (int i = 0; i < 1000; ++i) {
    // Left climbs towards 1 while right falls towards -0.5, so swapped or merged channels would
    // show up in the comparison.
    samples.push_back(i / 1000.0f);
    samples.push_back(-i / 2000.0f);
  }
  return AudioClip("ramp", 2, 22050, samples);
}

TEST_F(ClipFilesTest, WavRoundTripKeepsLayoutAndSamples) {
  struct Case { WavSampleFormat format; float tolerance; };
  // The 16-bit tolerance is about two steps of 1/32768; floats have to come back unchanged.
  for (const Case c : {Case{WavSampleFormat::Int16, 1.0f / 16000.0f}, Case{WavSampleFormat::Float32, 0.0f}}) {
    const AudioClip original = StereoRamp();
    SaveWavFile(original, Path("ramp.wav"), c.format);
    const AudioClip loaded = LoadWavFile(Path("ramp.wav"));
    EXPECT_EQ(loaded.name(), "ramp");
    EXPECT_EQ(loaded.channels(), 2);
    EXPECT_EQ(loaded.frequency(), 22050);
    ASSERT_EQ(loaded.samples().size(), original.samples().size());
    for (std::size_t i = 0; i < original.samples().size(); ++i)
      ASSERT_NEAR(loaded.samples()[i], original.samples()[i], c.tolerance) << i;
    // Length counts frames, not samples: the 2000 samples are 1000 stereo frames.
    EXPECT_NEAR(loaded.length(), 1000.0f / 22050.0f, 1e-6f);
  }
}

TEST_F(ClipFilesTest, WavReaderSkipsUnknownChunksAndReadsEightBitMono) {
  // RIFF, fmt (8-bit mono 8000 Hz), an odd-sized LIST chunk with its pad byte, then data.
  std::string wav = "RIFF";
  // WAV numbers are little-endian, lowest byte first, so u32(16) gives the bytes 16, 0, 0, 0.
  const auto u32 = [](std::uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
  const auto u16 = [](std::uint16_t v) { return std::string{char(v), char(v >> 8)}; };
  std::string body = "WAVE";
  body += "fmt " + u32(16) + u16(1) + u16(1) + u32(8000) + u32(8000) + u16(1) + u16(8);
  // The stated size of 3 leaves out the pad byte. A reader that skipped only 3 bytes would look
  // for the next chunk id one byte too early and miss data.
  body += "LIST" + u32(3) + std::string("abc") + std::string(1, '\0');
  body += "data" + u32(4) + std::string{char(128), char(255), char(0), char(192)};
  // The RIFF size covers what follows the size field, starting with WAVE.
  wav += u32(static_cast<std::uint32_t>(body.size())) + body;
  WriteBytes("tiny.wav", wav);
  const AudioClip clip = LoadWavFile(Path("tiny.wav"));
  EXPECT_EQ(clip.channels(), 1);
  EXPECT_EQ(clip.frequency(), 8000);
  ASSERT_EQ(clip.samples().size(), 4u);
  EXPECT_FLOAT_EQ(clip.samples()[0], 0.0f);
  // Eight-bit WAV samples are unsigned around 128, so a byte v becomes (v - 128) / 128: 255 gives
  // 127/128, 0 gives -1 and 192 gives 0.5.
  EXPECT_NEAR(clip.samples()[1], 127.0f / 128.0f, 1e-6f);
  EXPECT_FLOAT_EQ(clip.samples()[2], -1.0f);
  EXPECT_FLOAT_EQ(clip.samples()[3], 0.5f);
}

TEST_F(ClipFilesTest, BadFilesFailWithTheFileAndTheReason) {
  WriteBytes("text.wav", "hello, not a wave");
  // The length is passed because the text contains zero bytes that would otherwise end it. The
  // data chunk claims 255 bytes and none follow.
  WriteBytes("cut.wav", std::string("RIFF\x30\0\0\0WAVEdata\xff\0\0\0", 20));
  struct Case { std::string file; const char* reason; };
  // None of the last three files exists. For notes.txt the complaint must still be about its kind,
  // so the extension is judged before the file is opened.
  for (const Case& c : {Case{"text.wav", "not a RIFF/WAVE file"}, Case{"cut.wav", "runs past the end"},
                        Case{"missing.wav", "cannot open"}, Case{"notes.txt", "unknown sound file kind"},
                        Case{"missing.ogg", "cannot decode"}}) {
    try {
      (void)LoadClipFile(Path(c.file));
      ADD_FAILURE() << c.file;
    } catch (const std::runtime_error& e) {
      const std::string what = e.what();
      EXPECT_NE(what.find(c.file), std::string::npos) << what;
      EXPECT_NE(what.find(c.reason), std::string::npos) << what;
    }
  }
}

TEST_F(ClipFilesTest, LibraryFindsTheOneFileWithTheStemAndLoadsItOnce) {
  fs::create_directories(dir_ / "Audio");
  SaveWavFile(StereoRamp(), Path("Audio/ramp.wav"));
  std::ofstream(Path("Audio/beep.yaml")) << "layers:\n  - duration: 0.25\n";
  // One stem with two files, a WAV and a recipe, is ambiguous, and Get has to throw instead of
  // picking one.
  SaveWavFile(StereoRamp(), Path("Audio/twice.wav"));
  std::ofstream(Path("Audio/twice.yaml")) << "layers:\n  - duration: 0.25\n";

  ClipLibrary library(dir_.string());
  AudioClip& ramp = library.Get("Audio/ramp");
  // The same address shows that the second Get hands out the clip already loaded.
  EXPECT_EQ(&library.Get("Audio/ramp"), &ramp);
  EXPECT_EQ(ramp.channels(), 2);
  EXPECT_NEAR(library.Get("Audio/beep").length(), 0.25f, 1e-4f);
  // Only ramp and beep are held; asking for ramp twice added nothing.
  EXPECT_EQ(library.size(), 2u);
  EXPECT_THROW(library.Get("Audio/twice"), std::runtime_error);
  EXPECT_THROW(library.Get("Audio/none"), std::runtime_error);
  EXPECT_THROW(library.Get("../outside"), std::runtime_error);
  EXPECT_THROW(library.Get("/etc/passwd"), std::runtime_error);
  library.Add("Code/tone", Testing::ToneClip(440.0f, 0.1f));
  EXPECT_NE(library.Find("Code/tone"), nullptr);
  // A name already taken is reported as invalid_argument, unlike the runtime_error of a failed
  // lookup.
  EXPECT_THROW(library.Add("Code/tone", Testing::ToneClip(440.0f, 0.1f)), std::invalid_argument);
}

TEST(AudioClip, Pcm16SamplesBecomeFloatsInUnitRange) {
  // Read as stereo frames these are (0, 16384), (-32768, 32767) and (-16384, 0). Values are
  // divided by 32768, so 32767 ends just short of 1.
  const std::int16_t pcm[] = {0, 16384, -32768, 32767, -16384, 0};
  const AudioClip clip = AudioClip::FromPcm16("pcm", 2, 8000, pcm, 6);
  EXPECT_EQ(clip.samplesPerChannel(), 3);
  EXPECT_FLOAT_EQ(clip.Sample(0, 1), 0.5f);
  EXPECT_FLOAT_EQ(clip.Sample(1, 0), -1.0f);
  EXPECT_NEAR(clip.Sample(1, 1), 1.0f, 1e-4f);
  EXPECT_FLOAT_EQ(clip.Sample(2, 0), -0.5f);
  EXPECT_NEAR(clip.length(), 3.0f / 8000.0f, 1e-7f);
}

TEST(AudioClip, RejectsLayoutsItCannotPlay) {
  // Six samples would divide evenly by three, so it is the channel count that is refused here.
  // Next come five samples that cannot form stereo frames, and a rate of 0.
  EXPECT_THROW(AudioClip("x", 3, 44100, std::vector<float>(6)), std::invalid_argument);
  EXPECT_THROW(AudioClip("x", 2, 44100, std::vector<float>(5)), std::invalid_argument);
  EXPECT_THROW(AudioClip("x", 1, 0, std::vector<float>(5)), std::invalid_argument);
}

}  // namespace
}  // namespace Engine::Audio
