// Ogg Vorbis decoding; the decoder is compiled into this file only (it defines short macros).
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/audio/ClipFiles.h"

#define STB_VORBIS_NO_PUSHDATA_API
#include <stb_vorbis.h>

namespace Engine::Audio {
namespace {
[[noreturn]] void Fail(const std::string& path, const std::string& why) {
  throw std::runtime_error(fmt::format("{}: {}", path, why));
}
}  // namespace

// Decodes the whole stream block by block into one growing buffer, so the length need not be known
// beforehand.
AudioClip LoadOggFile(const std::string& path) {
  int error = 0;
  stb_vorbis* vorbis = stb_vorbis_open_filename(path.c_str(), &error, nullptr);
  if (!vorbis) Fail(path, fmt::format("cannot decode Ogg Vorbis (error {})", error));
  const stb_vorbis_info info = stb_vorbis_get_info(vorbis);
  if (info.channels != 1 && info.channels != 2) {
    // The decoder handle is a plain pointer that no destructor frees, so it has to be closed
    // before Fail throws.
    stb_vorbis_close(vorbis);
    Fail(path, fmt::format("{} channels (only mono and stereo are supported)", info.channels));
  }
  std::vector<float> samples;
  std::vector<float> block(4096 * static_cast<std::size_t>(info.channels));
  for (;;) {
    // The size passed in counts floats, but the result counts frames per channel: a stereo block
    // of 8192 floats returns at most 4096.
    const int frames = stb_vorbis_get_samples_float_interleaved(vorbis, info.channels, block.data(), static_cast<int>(block.size()));
    if (frames <= 0) break;
    // Hence the factor: 1000 stereo frames append 2000 floats.
    samples.insert(samples.end(), block.begin(), block.begin() + frames * info.channels);
  }
  stb_vorbis_close(vorbis);
  return AudioClip(std::filesystem::path(path).stem().string(), info.channels, static_cast<int>(info.sample_rate), std::move(samples));
}

}  // namespace Engine::Audio
