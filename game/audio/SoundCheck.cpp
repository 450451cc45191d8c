/*
 * Finds the audio references inside a settings record and measures how loud one of them plays. Two
 * mutually recursive walkers follow the reflected fields and build a path for each reference; the
 * results point into the settings, so they hold only while those stay alive and unchanged.
 * Measuring plays a reference on a temporary object, renders it to memory and computes levels from
 * the samples, which can then be written as a WAV file.
 */
#include "game/audio/SoundCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <stdexcept>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"

namespace Kestro::Application::SoundCheck {

namespace {

void Walk(const Engine::TypeInfo& type, const void* instance, const std::string& prefix, std::vector<NamedReference>& out);

// Reference is tested before plain records because it is itself a record and would otherwise be
// split into its own fields. For characterJump.player[1] the record adds "characterJump.", its
// list field "player" and the second element "[1]".
void WalkValue(const Engine::ValueType& value, const void* at, const std::string& name, std::vector<NamedReference>& out) {
  if (value.kind == Engine::ValueKind::Record && value.type == &Engine::TypeOf<Kestro::Audio::Reference>()) {
    out.push_back({name, static_cast<const Kestro::Audio::Reference*>(at)});
  } else if (value.kind == Engine::ValueKind::Record) {
    Walk(*value.type, at, name + ".", out);
  } else if (value.kind == Engine::ValueKind::List && value.element) {
    void* list = const_cast<void*>(at);
    for (std::size_t i = 0; i < value.listSize(at); ++i)
      WalkValue(*value.element, value.listAt(list, i), name + "[" + std::to_string(i) + "]", out);
  }
}

void Walk(const Engine::TypeInfo& type, const void* instance, const std::string& prefix, std::vector<NamedReference>& out) {
  for (const Engine::FieldInfo* field : type.AllFields())
    WalkValue(*field->valueType, field->address(const_cast<void*>(instance)), prefix + field->name, out);
}

}  // namespace

bool IsLoop(const std::string& name) {
  for (const char* loop : {"footstepTexture", "helicopterFlyingTexture", "teslaTexture", "laserTexture", "sawTexture"})
    if (name == loop) return true;
  return false;
}

std::vector<NamedReference> ListReferences(const Engine::Reflected& settings) {
  std::vector<NamedReference> out;
  const Engine::Reflected* self = &settings;
  Walk(settings.GetType(), self, "", out);
  return out;
}

// Steps the whole world by two frames, so its other objects move on too. A reference without a
// clip gives the empty level.
Level Measure(Engine::World& world, Engine::Audio::AudioSystem& audio, const Kestro::Audio::Reference& reference,
              float seconds) {
  Level level;
  if (!reference.clip || audio.output() != Engine::Audio::AudioOutput::Loopback) return level;
  Engine::Object& object = world.CreateObject("soundcheck");
  auto& source = object.AddComponent<Engine::Audio::AudioSource>();
  source.clip = reference.clip;
  source.volume = reference.volume;
  // A zero or negative pitch becomes 1, because the clip's length is divided by it below.
  source.pitch = reference.pitch > 0.0f ? reference.pitch : 1.0f;
  source.output = reference.output;
  source.loop = seconds > 0.0f;
  // The frame's first step advances source clocks before its last starts the device's voice; a
  // start delayed by one frame lets the clip begin at its first sample, as a sound played from a
  // game event does.
  source.PlayDelayed(world.time().unscaledDeltaTime > 0.0f ? world.time().unscaledDeltaTime : 1.0f / 60.0f);
  world.Frame();
  // A 2 s clip at pitch 1.25 lasts 1.6 s, plus a margin of 0.05 s: about 79200 frames at 48000 Hz.
  const float length = seconds > 0.0f ? seconds : reference.clip->length() / source.pitch + 0.05f;
  level.mix = audio.RenderMix(static_cast<int>(std::ceil(length * static_cast<float>(audio.sampleRate()))));
  world.Destroy(object);
  world.Frame();

  double sum = 0.0;
  std::size_t sounding = 0;
  for (float v : level.mix) {
    level.peak = std::max(level.peak, std::abs(v));
    // Near-silent samples are left out so that padding does not lower the RMS: 1000 samples at 0.5
    // and 1000 zeros give 0.5, not 0.35.
    if (std::abs(v) > 1e-4f) {
      sum += static_cast<double>(v) * v;
      ++sounding;
    }
  }
  level.rms = sounding ? static_cast<float>(std::sqrt(sum / static_cast<double>(sounding))) : 0.0f;
  // Short windows hear a sound as the ear does: a click's peak is high, but it is over at once.
  const std::size_t window = static_cast<std::size_t>(audio.sampleRate()) / 20 * 2;
  // At 48000 Hz a window is 4800 samples, 50 ms of both channels, and each starts 25 ms after the
  // one before.
  for (std::size_t at = 0; at < level.mix.size(); at += window / 2) {
    const std::size_t end = std::min(level.mix.size(), at + window);
    double energy = 0.0;
    for (std::size_t i = at; i < end; ++i) energy += static_cast<double>(level.mix[i]) * level.mix[i];
    // The divisor is the full window even when the last one is shorter, so brief sounds stay low:
    // 48 samples at 1.0 give 0.1.
    level.loudest = std::max(level.loudest, static_cast<float>(std::sqrt(energy / static_cast<double>(window))));
  }
  return level;
}

void WriteWav(const std::filesystem::path& file, const std::vector<float>& stereo, int sampleRate) {
  std::ofstream out(file, std::ios::binary);
  if (!out) throw std::runtime_error("cannot write " + file.string());
  const auto put = [&out](std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>((value >> (8 * i)) & 0xFF));
  };
  const std::uint32_t data = static_cast<std::uint32_t>(stereo.size() * 2);
  out.write("RIFF", 4);
  put(36 + data, 4);
  out.write("WAVEfmt ", 8);
  put(16, 4);
  put(1, 2);  // PCM
  put(2, 2);  // stereo
  put(static_cast<std::uint32_t>(sampleRate), 4);
  put(static_cast<std::uint32_t>(sampleRate * 4), 4);
  put(4, 2);
  put(16, 2);
  out.write("data", 4);
  put(data, 4);
  for (float v : stereo) {
    // Clamping comes first because a sample of 1.5 would not fit in 16 bits; it is held at 32767
    // instead.
    const auto s = static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0f, 1.0f) * 32767.0f));
    put(static_cast<std::uint16_t>(s), 2);
  }
}

}  // namespace Kestro::Application::SoundCheck
