/*
 * Runs sound for one world in two steps: the first moves the clock of each registered source, the
 * second copies the resulting state to the output device. The clocks need no device, so playback
 * positions stay the same in silent mode. Sources and listeners are held as raw pointers and must
 * be taken out before they die, while mixers are owned here. The render step compares each
 * source's state with what its voice was last told and sends only the start, stop, pause or
 * parameter changes needed.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/detail/AudioDevice.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace Engine::Audio {

namespace {

// Metres per second, so the Doppler shift treats one world unit as a metre.
constexpr float kSpeedOfSound = 343.3f;

// OpenAL looks down -z; the game looks down +z.
glm::vec3 ToDeviceAxes(const glm::vec3& v) { return {v.x, v.y, -v.z}; }

// A source radius that makes the device spread the sound over `degrees` around the listener
// (OpenAL Soft widens a source of radius r at distance d over 2·asin(r/d), and beyond that up to
// all around as d/r falls to 0).
float RadiusForSpread(float degrees, float distance) {
  const float s = std::clamp(degrees, 0.0f, 360.0f) * std::numbers::pi_v<float> / 180.0f;
  if (distance <= 1e-4f || s <= 0.0f) return 0.0f;
  // Up to half a circle this inverts the arcsine: 180 degrees gives a radius equal to the
  // distance. The wider branch below starts at that same value, so the radius doesn't jump, and
  // 270 degrees gives twice the distance.
  if (s <= std::numbers::pi_v<float>) return distance * std::sin(s / 2.0f);
  const float remaining = 2.0f * std::numbers::pi_v<float> - s;
  // Near a full circle the divisor approaches zero, so a large fixed ratio stands in for it.
  if (remaining <= 1e-3f) return distance * 1000.0f;
  return distance * std::numbers::pi_v<float> / remaining;
}

}  // namespace

AudioSystem::AudioSystem(World& world, AudioSystemOptions options)
    : clips_(std::move(options.assetRoot)) {
  if (options.output == AudioOutput::Device) device_ = Internal::AudioDevice::OpenDefault(world.log());
  else if (options.output == AudioOutput::Loopback)
    device_ = Internal::AudioDevice::OpenLoopback(options.loopbackSampleRate, world.log());
  // A device that failed to open leaves the pointer null, and the reported output then becomes
  // Silent whatever was requested.
  output_ = device_ ? options.output : AudioOutput::Silent;
}

AudioSystem::~AudioSystem() {
  // Sources can outlive the system, so their back pointers and voice ids are cleared before the
  // device goes.
  for (AudioSource* s : sources_) {
    s->system_ = nullptr;
    s->voice_ = 0;
    s->voicePlaying_ = false;
  }
  device_.reset();  // voices and buffers go with the device
}

int AudioSystem::sampleRate() const { return device_ ? device_->sampleRate() : 0; }

void AudioSystem::SetVolume(float volume) {
  // Clamping would let NaN through, so it is dropped and the old volume stays.
  if (std::isnan(volume)) return;
  volume_ = std::clamp(volume, 0.0f, 1.0f);
}

AudioMixer& AudioSystem::LoadMixer(std::string_view resourcePath) {
  return AddMixer(AudioMixer::Load(clips_.Resolve(resourcePath, {".yaml", ".yml"})));
}

AudioMixer& AudioSystem::AddMixer(std::unique_ptr<AudioMixer> mixer) {
  // Names must be unique because lookup returns the first match. The mixer must not be null.
  if (FindMixer(mixer->name()))
    throw std::invalid_argument(fmt::format("a mixer named '{}' is already loaded", mixer->name()));
  mixers_.push_back(std::move(mixer));
  return *mixers_.back();
}

AudioMixer* AudioSystem::FindMixer(std::string_view name) const {
  for (const auto& m : mixers_)
    if (m->name() == name) return m.get();
  return nullptr;
}

AudioMixerGroup* AudioSystem::FindGroup(std::string_view name) const {
  // "Main/Music" searches only the mixer Main for Music. A name without a slash takes the first
  // match in the order the mixers were added.
  if (const auto slash = name.find('/'); slash != std::string_view::npos) {
    const AudioMixer* mixer = FindMixer(name.substr(0, slash));
    return mixer ? mixer->FindGroup(name.substr(slash + 1)) : nullptr;
  }
  for (const auto& m : mixers_)
    if (AudioMixerGroup* g = m->FindGroup(name)) return g;
  return nullptr;
}

void AudioSystem::Register(AudioSource& source) {
  if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) sources_.push_back(&source);
  source.system_ = this;
}

void AudioSystem::Unregister(AudioSource& source) {
  auto it = std::find(sources_.begin(), sources_.end(), &source);
  if (it == sources_.end()) return;
  // The voice is released before its id is cleared; afterwards nothing could name it.
  if (device_ && source.voice_) device_->DestroyVoice(source.voice_);
  source.voice_ = 0;
  source.voicePlaying_ = false;
  source.system_ = nullptr;
  sources_.erase(it);
}

void AudioSystem::AddListener(AudioListener& listener) {
  // Removing first prevents duplicates and moves a listener that is added again to the end, where
  // it counts as the newest.
  RemoveListener(listener);
  listeners_.push_back(&listener);
}

void AudioSystem::RemoveListener(AudioListener& listener) { std::erase(listeners_, &listener); }

void AudioSystem::OnComponentDestroyed(Component& component) {
  if (auto* source = dynamic_cast<AudioSource*>(&component)) Unregister(*source);
  else if (auto* listener = dynamic_cast<AudioListener*>(&component)) RemoveListener(*listener);
}

AudioSystem::Ears AudioSystem::CurrentEars() const {
  Ears ears;
  for (auto it = listeners_.rbegin(); it != listeners_.rend(); ++it) {
    if (!(*it)->IsActiveAndEnabled()) continue;
    ears.position = (*it)->transform().position();
    ears.rotation = (*it)->transform().rotation();
    break;
  }
  return ears;
}

float AudioSystem::SpatialGain(const AudioSource& source, const Ears& ears) const {
  const float blend = std::clamp(source.spatialBlend, 0.0f, 1.0f);
  if (blend <= 0.0f) return 1.0f;
  const float distance = glm::length(source.transform().position() - ears.position);
  // The blend moves from 1 towards the roll-off: a roll-off of 0.2 at blend 0.5 gives 0.6.
  return 1.0f + (source.RolloffGain(distance) - 1.0f) * blend;
}

float AudioSystem::EffectiveGain(const AudioSource& source) const {
  if (!source.isPlaying() || source.state_ != AudioSource::State::Playing || source.mute) return 0.0f;
  const float group = source.output ? source.output->EffectiveGain() : 1.0f;
  // Includes the overall volume, which FillParams leaves out because the device applies it as
  // master gain.
  return std::max(0.0f, source.volume) * group * SpatialGain(source, CurrentEars()) * volume_;
}

float AudioSystem::EffectiveGainHF(const AudioSource& source) const {
  return source.output ? source.output->EffectiveGainHF() : 1.0f;
}

void AudioSystem::FillParams(AudioSource& source, const Ears& ears, float dt, Internal::VoiceParams& p) {
  const float blend = std::clamp(source.spatialBlend, 0.0f, 1.0f);
  const glm::vec3 position = source.transform().position();
  const glm::vec3 velocity =
      source.hasLastPosition_ && dt > 0.0f ? (position - source.lastPosition_) / dt : glm::vec3(0.0f);
  source.lastPosition_ = position;
  source.hasLastPosition_ = true;

  const float group = source.output ? source.output->EffectiveGain() : 1.0f;
  p.gain = source.mute ? 0.0f : std::max(0.0f, source.volume) * group * SpatialGain(source, ears);
  p.gainHF = EffectiveGainHF(source);
  p.loop = source.loop;

  // Undoing the listener's rotation puts the source in the listener's own space.
  const glm::vec3 offset = glm::inverse(ears.rotation) * (position - ears.position);
  const float distance = glm::length(offset);
  p.position = blend > 0.0f ? ToDeviceAxes(offset) : glm::vec3(0.0f);
  // A partly flat source is heard from all around in proportion. A flat one sits at the centre
  // with no radius: where it and the listener stand changes nothing (a radius grown with the
  // distance to the listener changed its level by 40 %).
  p.radius = blend > 0.0f ? RadiusForSpread(360.0f + (source.spread - 360.0f) * blend, distance) : 0.0f;

  float pitch = std::max(0.0f, source.pitch);
  const float doppler = std::max(0.0f, source.dopplerLevel) * blend;
  if (doppler > 0.0f && distance > 1e-4f) {
    const glm::vec3 toListener = (ears.position - position) / distance;
    const float limit = kSpeedOfSound * 0.5f;  // teleports must not scream
    const float sourceTowards = std::clamp(glm::dot(velocity, toListener) * doppler, -limit, limit);
    const float listenerTowards = std::clamp(glm::dot(ears.velocity, -toListener) * doppler, -limit, limit);
    // Approaching raises the pitch: a source closing at 34.33 with full level and blend gives
    // 343.3 / 308.97, about 1.11. The limits keep the divisor positive and the factor between 1/3
    // and 3.
    pitch *= (kSpeedOfSound + listenerTowards) / (kSpeedOfSound - sourceTowards);
  }
  p.pitch = pitch;
}

void AudioSystem::InputStep(World& world) {
  const double dt = world.time().unscaledDeltaTime;
  for (AudioSource* s : sources_) s->Advance(dt);
}

void AudioSystem::RenderStep(World& world) {
  if (!device_) return;
  const float dt = world.time().unscaledDeltaTime;
  Ears ears = CurrentEars();
  if (hasLastEars_ && dt > 0.0f) ears.velocity = (ears.position - lastEarsPosition_) / dt;
  lastEarsPosition_ = ears.position;
  hasLastEars_ = true;

  device_->BeginUpdate();
  device_->SetMasterGain(volume_);
  Internal::VoiceParams params;
  for (AudioSource* s : sources_) {
    if (s->state_ != AudioSource::State::Playing) {
      if (s->voicePlaying_) device_->Stop(s->voice_);
      s->voicePlaying_ = false;
      // Forgetting the position stops the next start from reading a move made while silent as
      // speed.
      s->hasLastPosition_ = false;
      continue;
    }
    FillParams(*s, ears, dt, params);
    if (!s->voice_) s->voice_ = device_->CreateVoice();
    if (!s->voice_) continue;  // out of device voices: this one stays silent, its clock still runs
    // A changed serial means a restart or seek, so the voice starts again at the source's clock. A
    // source that gets its voice late also joins at its current time.
    if (!s->voicePlaying_ || s->voiceSerial_ != s->playSerial_) {
      device_->Start(s->voice_, *s->clip, s->time(), params);
      s->voiceSerial_ = s->playSerial_;
      s->voicePlaying_ = true;
      s->voicePaused_ = false;
    } else {
      device_->Apply(s->voice_, params);
    }
    // Runs after a start too, so a source that seeks while paused is started and paused again in
    // the same step.
    if (s->paused_ != s->voicePaused_) {
      if (s->paused_) device_->Pause(s->voice_);
      else device_->Resume(s->voice_);
      s->voicePaused_ = s->paused_;
    }
  }
  device_->EndUpdate();
}

std::vector<float> AudioSystem::RenderMix(int frames) {
  if (device_ && device_->loopback()) return device_->Render(frames);
  // Silence has the stereo layout, two samples per frame: 512 frames give 1024 zeros, and a
  // negative count gives an empty buffer.
  return std::vector<float>(static_cast<std::size_t>(std::max(0, frames)) * 2, 0.0f);
}

}  // namespace Engine::Audio
