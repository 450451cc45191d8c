#pragma once
// Reading and writing clips as files. Errors throw std::runtime_error naming the file and why.
#include <string>

#include "engine/audio/AudioClip.h"

namespace Engine::Audio {

// RIFF/WAVE with PCM 8/16/24/32-bit integer or 32-bit float samples, mono or stereo.
AudioClip LoadWavFile(const std::string& path);
// Ogg Vorbis, mono or stereo.
AudioClip LoadOggFile(const std::string& path);

enum class WavSampleFormat { Int16, Float32 };
void SaveWavFile(const AudioClip& clip, const std::string& path, WavSampleFormat format = WavSampleFormat::Int16);

// By extension: .wav, .ogg, or .yaml (a synthesiser recipe).
AudioClip LoadClipFile(const std::string& path);

}  // namespace Engine::Audio
