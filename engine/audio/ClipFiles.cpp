/*
 * Converts between sound files and AudioClip, whose samples are interleaved floats. LoadClipFile
 * picks a loader by extension. LoadWavFile reads the whole file into memory, notes where the
 * format and data chunks are, and converts samples only after checking both. SaveWavFile goes the
 * other way and builds the complete file image in memory before it opens the target. Failures
 * found along the way go through Fail, which throws with the path in front.
 */
#include "engine/audio/ClipFiles.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <fmt/format.h>

#include "engine/audio/Synth.h"


namespace Engine::Audio {
namespace {

// Being noreturn lets LoadClipFile end in a call to it without a return value.
[[noreturn]] void Fail(const std::string& path, const std::string& why) {
  throw std::runtime_error(fmt::format("{}: {}", path, why));
}

// Assembles little-endian bytes whatever the host's order: 44 AC 00 00 becomes 0xAC44 = 44100. The
// caller must have checked that four bytes are there.
std::uint32_t ReadU32(const unsigned char* p) {
  return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}
std::uint16_t ReadU16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

void PutU32(std::vector<unsigned char>& out, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}
void PutU16(std::vector<unsigned char>& out, std::uint16_t v) {
  out.push_back(static_cast<unsigned char>(v));
  out.push_back(static_cast<unsigned char>(v >> 8));
}
void PutTag(std::vector<unsigned char>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

std::string Stem(const std::string& path) { return std::filesystem::path(path).stem().string(); }

}  // namespace

AudioClip LoadWavFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail(path, "cannot open file");
  const std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The size test comes first because the comparisons read up to byte 12.
  if (data.size() < 12 || std::memcmp(data.data(), "RIFF", 4) != 0 || std::memcmp(data.data() + 8, "WAVE", 4) != 0)
    Fail(path, "not a RIFF/WAVE file");

  int format = 0, channels = 0, rate = 0, bits = 0;
  const unsigned char* pcm = nullptr;
  std::size_t pcmSize = 0;
  std::size_t pos = 12;
  // Nothing is decoded inside this loop, so the data chunk may come before the format chunk.
  // Unknown chunks are skipped, a repeated one replaces the earlier, and fewer than 8 trailing
  // bytes are ignored.
  while (pos + 8 <= data.size()) {
    const unsigned char* chunk = data.data() + pos;
    const std::size_t size = ReadU32(chunk + 4);
    const std::size_t body = pos + 8;
    // The reads of the chunk body below, and later of the samples, rely on this bound.
    if (body + size > data.size()) Fail(path, fmt::format("chunk '{}' runs past the end of the file", std::string(chunk, chunk + 4)));
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      // The last basic field, the bit depth, takes bytes 14 and 15 of the body.
      if (size < 16) Fail(path, "format chunk too short");
      format = ReadU16(chunk + 8);
      channels = ReadU16(chunk + 10);
      rate = static_cast<int>(ReadU32(chunk + 12));
      bits = ReadU16(chunk + 22);
      // The sub-format GUID starts at byte 24 of the body, and its first two bytes hold the plain
      // format code, 1 for integer or 3 for float. The size test makes sure that it is present.
      if (format == 0xFFFE && size >= 40) format = ReadU16(chunk + 8 + 24);  // extensible: sub-format
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      pcm = data.data() + body;
      pcmSize = size;
    }
    pos = body + size + (size & 1);  // chunks are padded to even sizes
  }
  if (!format) Fail(path, "no format chunk");
  if (!pcm) Fail(path, "no data chunk");
  if (channels != 1 && channels != 2) Fail(path, fmt::format("{} channels (only mono and stereo are supported)", channels));
  // This also refuses rates of 2^31 and above, which the cast to int made negative.
  if (rate <= 0) Fail(path, "sample rate is zero");
  const bool isFloat = format == 3 && bits == 32;
  const bool isInt = format == 1 && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
  if (!isFloat && !isInt) Fail(path, fmt::format("unsupported sample format {} with {} bits", format, bits));

  const std::size_t bytes = static_cast<std::size_t>(bits / 8);
  // Drops an incomplete last frame: 10 bytes of 16-bit stereo are 5 samples, which become 4.
  const std::size_t count = pcmSize / bytes / static_cast<std::size_t>(channels) * static_cast<std::size_t>(channels);
  std::vector<float> samples(count);
  for (std::size_t i = 0; i < count; ++i) {
    const unsigned char* p = pcm + i * bytes;
    // 8-bit samples are unsigned around 128, so 64 gives -0.5. The wider integers are signed.
    // 24-bit ones are placed in the top three bytes of a 32-bit value, which puts their sign bit
    // where the cast expects it. Float samples are taken as they are, without clamping.
    float v = 0.0f;
    if (isFloat) std::memcpy(&v, p, 4);
    else if (bits == 8) v = (static_cast<int>(p[0]) - 128) / 128.0f;
    else if (bits == 16) v = static_cast<std::int16_t>(ReadU16(p)) / 32768.0f;
    else if (bits == 24) v = static_cast<float>(static_cast<std::int32_t>(std::uint32_t(p[0]) << 8 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 24) / 2147483648.0);
    else v = static_cast<float>(static_cast<std::int32_t>(ReadU32(p)) / 2147483648.0);
    samples[i] = v;
  }
  return AudioClip(Stem(path), channels, rate, std::move(samples));
}

void SaveWavFile(const AudioClip& clip, const std::string& path, WavSampleFormat format) {
  const bool isFloat = format == WavSampleFormat::Float32;
  const std::uint16_t bits = isFloat ? 32 : 16;
  const std::uint16_t blockAlign = static_cast<std::uint16_t>(clip.channels() * bits / 8);
  // samples() counts single values and not frames: 100 stereo frames are 200 samples, or 400 bytes
  // at 16 bits.
  const std::uint32_t dataSize = static_cast<std::uint32_t>(clip.samples().size() * bits / 8);
  std::vector<unsigned char> out;
  out.reserve(44 + dataSize);
  PutTag(out, "RIFF");
  // The RIFF size leaves out its own 8-byte header. The 36 is 4 for the WAVE tag, 24 for the
  // format chunk and 8 for the data chunk's header.
  PutU32(out, 36 + dataSize);
  PutTag(out, "WAVE");
  PutTag(out, "fmt ");
  PutU32(out, 16);
  PutU16(out, isFloat ? 3 : 1);
  PutU16(out, static_cast<std::uint16_t>(clip.channels()));
  PutU32(out, static_cast<std::uint32_t>(clip.frequency()));
  PutU32(out, static_cast<std::uint32_t>(clip.frequency()) * blockAlign);
  PutU16(out, blockAlign);
  PutU16(out, bits);
  PutTag(out, "data");
  PutU32(out, dataSize);
  for (float s : clip.samples()) {
    if (isFloat) {
      unsigned char b[4];
      std::memcpy(b, &s, 4);
      out.insert(out.end(), b, b + 4);
    } else {
      // Without the clamp a sample of 1.5 would scale to about 49150, which does not fit in 16
      // bits. Scaling by 32767 lets +1 fit, and -1 becomes -32767.
      const float c = std::clamp(s, -1.0f, 1.0f);
      const auto v = static_cast<std::int16_t>(std::lround(c * 32767.0f));
      PutU16(out, static_cast<std::uint16_t>(v));
    }
  }
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) Fail(path, "cannot open file for writing");
  file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
  if (!file) Fail(path, "write failed");
}

AudioClip LoadClipFile(const std::string& path) {
  std::string ext = std::filesystem::path(path).extension().string();
  // Makes "coin.WAV" load like "coin.wav". The parameter is unsigned char because tolower is
  // undefined for negative values.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (ext == ".wav") return LoadWavFile(path);
  if (ext == ".ogg") return LoadOggFile(path);
  if (ext == ".yaml" || ext == ".yml") return SynthesizeFile(path);
  Fail(path, fmt::format("unknown sound file kind '{}'", ext));
}

}  // namespace Engine::Audio
