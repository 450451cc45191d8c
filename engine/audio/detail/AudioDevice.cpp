/*
 * Plays clips through OpenAL, either on the default output or into memory through a loopback
 * device. Callers hold voice ids, which map to an OpenAL source and, where EFX is available, a
 * low-pass filter. Start uploads a clip on its first use with a device and keeps the buffer in the
 * clip's own device data for later starts; Apply then sets the voice's parameters. The clip's
 * record refers to the device state only weakly, so clip and device can go away in either order.
 * Methods that touch OpenAL make this device's context current first.
 */
#include "engine/audio/detail/AudioDevice.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/detail/DeviceData.h"
#include "engine/audio/detail/LibraryChatter.h"

namespace Engine::Audio::Internal {

struct Voice {
  ALuint source = 0;
  // 0 when EFX is absent or the filter could not be made; Apply then skips the high-frequency
  // gain.
  ALuint filter = 0;
  // The start value lies outside 0..1, so the first Apply sees a change and sets the filter.
  float appliedGainHF = -1.0f;
};

struct AudioDevice::State {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  bool isLoopback = false;
  bool hasFloat = false;
  bool hasEfx = false;
  bool hasDeferred = false;
  int rate = 44100;
  // Incremented before use, so the first id is 1 and 0 is free to mean failure. Ids are not handed
  // out again after DestroyVoice.
  VoiceId nextVoice = 0;
  std::unordered_map<VoiceId, Voice> voices;
  // Buffers uploaded to this context and not yet deleted. Clips hold the same names, but this set
  // lets the destructor delete those whose clips outlive the device.
  std::unordered_set<ALuint> buffers;

  // Several worlds (tests) may each hold a device; AL calls go to the current context.
  void MakeCurrent() const {
    if (alcGetCurrentContext() != context) alcMakeContextCurrent(context);
  }

  ~State() {
    if (context) {
      MakeCurrent();
      // Sources go before buffers, because OpenAL refuses to delete a buffer that is still
      // attached to a source.
      for (auto& [id, v] : voices) {
        alSourceStop(v.source);
        alSourcei(v.source, AL_BUFFER, 0);
        alDeleteSources(1, &v.source);
        if (v.filter) alDeleteFilters(1, &v.filter);
      }
      for (ALuint b : buffers) alDeleteBuffers(1, &b);
      // A context should not be current when it is destroyed, so it is released first.
      alcMakeContextCurrent(nullptr);
      alcDestroyContext(context);
    }
    if (device) alcCloseDevice(device);
  }
};

namespace {

// The clip's copy on one device. Deleted with the clip, or with the device, whichever goes first.
struct ClipBuffer : AudioClip::DeviceData {
  std::weak_ptr<AudioDevice::State> owner;
  ALuint buffer = 0;
  ~ClipBuffer() override {
    // The lock fails once the device state is being destroyed. Its destructor deletes the buffers
    // itself, so nothing is left to do here.
    if (auto state = owner.lock()) {
      state->MakeCurrent();
      // A buffer still queued on a voice cannot be deleted; a clip going away silences it.
      for (auto& [id, v] : state->voices) {
        ALint attached = 0;
        alGetSourcei(v.source, AL_BUFFER, &attached);
        if (static_cast<ALuint>(attached) != buffer) continue;
        alSourceStop(v.source);
        alSourcei(v.source, AL_BUFFER, 0);
      }
      alDeleteBuffers(1, &buffer);
      // Taken off the list so that the state's destructor does not delete the name again.
      state->buffers.erase(buffer);
    }
  }
};

// Returns the clip's buffer on this device, uploading it on first use, or 0 when OpenAL reports an
// error. A clip used on two devices holds one record for each. Records of devices that are gone
// are dropped on the way.
ALuint BufferFor(const std::shared_ptr<AudioDevice::State>& state, const AudioClip& clip) {
  auto& entries = clip.deviceData();
  std::erase_if(entries, [](const std::shared_ptr<AudioClip::DeviceData>& d) {
    const auto* b = dynamic_cast<const ClipBuffer*>(d.get());
    return !b || b->owner.expired();
  });
  for (const auto& d : entries) {
    // The erase above removed whatever is not a ClipBuffer, which is what makes the static cast
    // valid.
    const auto* b = static_cast<const ClipBuffer*>(d.get());
    if (b->owner.lock() == state) return b->buffer;
  }
  auto record = std::make_shared<ClipBuffer>();
  record->owner = state;
  // OpenAL keeps an error until it is read, so an old one is cleared here; otherwise the check
  // below could blame this call for it.
  alGetError();
  alGenBuffers(1, &record->buffer);
  if (alGetError() != AL_NO_ERROR) return 0;
  const bool stereo = clip.channels() == 2;
  const auto bytes = [](std::size_t n, std::size_t size) { return static_cast<ALsizei>(n * size); };
  if (state->hasFloat) {
    alBufferData(record->buffer, stereo ? AL_FORMAT_STEREO_FLOAT32 : AL_FORMAT_MONO_FLOAT32, clip.samples().data(),
                 bytes(clip.samples().size(), sizeof(float)), clip.frequency());
  } else {
    std::vector<ALshort> pcm(clip.samples().size());
    // Clamping comes first because samples beyond full scale would not fit in 16 bits. 1.0 becomes
    // 32767, -1.0 becomes -32767 and 0.5 becomes 16384. The float path uploads samples unclamped.
    for (std::size_t i = 0; i < pcm.size(); ++i)
      pcm[i] = static_cast<ALshort>(std::lround(std::clamp(clip.samples()[i], -1.0f, 1.0f) * 32767.0f));
    alBufferData(record->buffer, stereo ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                 bytes(pcm.size(), sizeof(ALshort)), clip.frequency());
  }
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &record->buffer);
    return 0;
  }
  state->buffers.insert(record->buffer);
  entries.push_back(record);
  return record->buffer;
}

std::unique_ptr<AudioDevice::State> MakeContext(ALCdevice* device, const ALCint* attributes, bool loopback, Log& log) {
  auto state = std::make_unique<AudioDevice::State>();
  state->device = device;
  state->isLoopback = loopback;
  state->context = alcCreateContext(device, attributes);
  if (!state->context) {
    log.Warning("audio: cannot create an OpenAL context; running silent");
    return nullptr;
  }
  // The alIsExtensionPresent queries and the distance and Doppler settings below act on the
  // current context, so this must come first.
  state->MakeCurrent();
  state->hasFloat = alIsExtensionPresent("AL_EXT_FLOAT32");
  state->hasEfx = alcIsExtensionPresent(device, "ALC_EXT_EFX");
  state->hasDeferred = alIsExtensionPresent("AL_SOFT_deferred_updates");
  ALCint rate = 0;
  alcGetIntegerv(device, ALC_FREQUENCY, 1, &rate);
  // A device that reports no rate leaves the default in place.
  if (rate > 0) state->rate = rate;
  // Attenuation and Doppler are computed by the audio system; the device only pans and filters.
  alDistanceModel(AL_NONE);
  alDopplerFactor(0.0f);
  return state;
}

}  // namespace

AudioDevice::AudioDevice(std::shared_ptr<State> state) : state_(std::move(state)) {}
AudioDevice::~AudioDevice() = default;

// Returns null when there is no usable output. The ALSA text is collected right after the open
// attempt, so that it can go into the log line as the reason.
std::unique_ptr<AudioDevice> AudioDevice::OpenDefault(Log& log) {
  QuietSoundLibraries();
  ALCdevice* device = alcOpenDevice(nullptr);
  const std::string alsa = TakeAlsaMessage();
  if (!device) {
    log.Info(alsa.empty() ? std::string("audio: no output device; running silent")
                          : "audio: no output device (ALSA: " + alsa + "); running silent");
    return nullptr;
  }
  auto state = MakeContext(device, nullptr, false, log);
  if (!state) {
    alcCloseDevice(device);
    return nullptr;
  }
  return std::unique_ptr<AudioDevice>(new AudioDevice(std::shared_ptr<State>(std::move(state))));
}

// A loopback device plays nothing by itself; Render pulls the samples. The format is fixed to
// stereo float, which Render's output layout depends on.
std::unique_ptr<AudioDevice> AudioDevice::OpenLoopback(int sampleRate, Log& log) {
  QuietSoundLibraries();
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
    log.Warning("audio: OpenAL has no loopback device; running silent");
    return nullptr;
  }
  ALCdevice* device = alcLoopbackOpenDeviceSOFT(nullptr);
  if (!device || !alcIsRenderFormatSupportedSOFT(device, sampleRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
    if (device) alcCloseDevice(device);
    log.Warning("audio: cannot open a loopback device; running silent");
    return nullptr;
  }
  // No output limiter: a render to memory is measured, so it must be the plain sum of the sources.
  const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                               ALC_FREQUENCY, sampleRate, ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE, 0};
  auto state = MakeContext(device, attributes, true, log);
  if (!state) {
    alcCloseDevice(device);
    return nullptr;
  }
  state->rate = sampleRate;
  return std::unique_ptr<AudioDevice>(new AudioDevice(std::shared_ptr<State>(std::move(state))));
}

bool AudioDevice::loopback() const { return state_->isLoopback; }
int AudioDevice::sampleRate() const { return state_->rate; }

// Returns 0 when OpenAL cannot supply another source. A filter that cannot be made is not a
// failure: the voice works without it.
VoiceId AudioDevice::CreateVoice() {
  state_->MakeCurrent();
  Voice v;
  alGetError();
  alGenSources(1, &v.source);
  if (alGetError() != AL_NO_ERROR) return 0;
  // Positions are taken relative to the listener, so Apply expects them in listener space.
  alSourcei(v.source, AL_SOURCE_RELATIVE, AL_TRUE);
  if (state_->hasEfx) {
    alGenFilters(1, &v.filter);
    if (alGetError() != AL_NO_ERROR) v.filter = 0;
    else alFilteri(v.filter, AL_FILTER_TYPE, AL_FILTER_LOWPASS);
  }
  const VoiceId id = ++state_->nextVoice;
  state_->voices.emplace(id, v);
  return id;
}

// Unknown ids are ignored, here and in the other voice methods, so destroying a voice twice does
// nothing.
void AudioDevice::DestroyVoice(VoiceId id) {
  auto it = state_->voices.find(id);
  if (it == state_->voices.end()) return;
  state_->MakeCurrent();
  alSourceStop(it->second.source);
  alSourcei(it->second.source, AL_BUFFER, 0);
  alDeleteSources(1, &it->second.source);
  if (it->second.filter) alDeleteFilters(1, &it->second.filter);
  state_->voices.erase(it);
}

void AudioDevice::Start(VoiceId id, const AudioClip& clip, float offsetSeconds, const VoiceParams& params) {
  auto it = state_->voices.find(id);
  if (it == state_->voices.end()) return;
  state_->MakeCurrent();
  const ALuint source = it->second.source;
  // OpenAL rejects a new buffer on a source that is playing or paused, so the source is stopped
  // before the clip is swapped.
  alSourceStop(source);
  const ALuint buffer = BufferFor(state_, clip);
  // Done before the check for 0, so that a failed upload detaches the previous clip and leaves the
  // voice silent.
  alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
  if (!buffer) return;
  // Gain, position and filter are set before playback, so the first samples don't sound with the
  // voice's previous settings.
  Apply(id, params);
  alSourcef(source, AL_SEC_OFFSET, std::max(0.0f, offsetSeconds));
  alSourcePlay(source);
}

void AudioDevice::Pause(VoiceId id) {
  auto it = state_->voices.find(id);
  if (it == state_->voices.end()) return;
  state_->MakeCurrent();
  alSourcePause(it->second.source);
}

void AudioDevice::Resume(VoiceId id) {
  auto it = state_->voices.find(id);
  if (it == state_->voices.end()) return;
  state_->MakeCurrent();
  ALint playing = 0;
  alGetSourcei(it->second.source, AL_SOURCE_STATE, &playing);
  // Only a paused source is played: alSourcePlay would restart a playing source from the beginning
  // and revive a stopped one.
  if (playing == AL_PAUSED) alSourcePlay(it->second.source);
}

// The voice and its attached buffer remain, so the id can be given to Start again.
void AudioDevice::Stop(VoiceId id) {
  auto it = state_->voices.find(id);
  if (it == state_->voices.end()) return;
  state_->MakeCurrent();
  alSourceStop(it->second.source);
}

void AudioDevice::Apply(VoiceId id, const VoiceParams& p) {
  auto it = state_->voices.find(id);
  if (it == state_->voices.end()) return;
  state_->MakeCurrent();
  Voice& v = it->second;
  alSourcef(v.source, AL_GAIN, std::max(0.0f, p.gain));
  // A source's maximum gain is 1 by default and would cap anything louder. A gain of 1.5 raises
  // the limit to 1.5; quieter voices keep it at 1.
  alSourcef(v.source, AL_MAX_GAIN, std::max(1.0f, p.gain));
  alSourcef(v.source, AL_PITCH, std::max(0.0f, p.pitch));
  alSourcei(v.source, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
  alSource3f(v.source, AL_POSITION, p.position.x, p.position.y, p.position.z);
  alSourcef(v.source, AL_SOURCE_RADIUS, std::max(0.0f, p.radius));
  // Voices are updated often but this gain seldom changes, so differences up to 0.0001 from the
  // last applied value are skipped.
  if (v.filter && std::abs(p.gainHF - v.appliedGainHF) > 1e-4f) {
    // The source copies the filter when it is attached, so it is attached again after a change.
    alFilterf(v.filter, AL_LOWPASS_GAIN, 1.0f);
    alFilterf(v.filter, AL_LOWPASS_GAINHF, std::clamp(p.gainHF, 0.0f, 1.0f));
    // At full high-frequency gain the filter would change nothing, so it is detached.
    alSourcei(v.source, AL_DIRECT_FILTER, p.gainHF >= 1.0f ? AL_FILTER_NULL : static_cast<ALint>(v.filter));
    v.appliedGainHF = p.gainHF;
  }
}

// Changes made between BeginUpdate and EndUpdate are held back and take effect together, so each
// begin needs its end. Without the extension both calls only select the context, and changes apply
// at once.
void AudioDevice::BeginUpdate() {
  state_->MakeCurrent();
  if (state_->hasDeferred) alDeferUpdatesSOFT();
}

void AudioDevice::EndUpdate() {
  state_->MakeCurrent();
  if (state_->hasDeferred) alProcessUpdatesSOFT();
}

// Set on the listener, so it scales all voices of this device and leaves their own gains
// untouched.
void AudioDevice::SetMasterGain(float gain) {
  state_->MakeCurrent();
  alListenerf(AL_GAIN, std::max(0.0f, gain));
}

// Returns interleaved stereo, two floats a frame, so 480 frames give 960 values, and moves
// playback on by that much. On a device that is not loopback the result is silence of the same
// size; a count of zero or less gives an empty vector.
std::vector<float> AudioDevice::Render(int frames) {
  std::vector<float> out(static_cast<std::size_t>(std::max(0, frames)) * 2, 0.0f);
  if (!state_->isLoopback || frames <= 0) return out;
  state_->MakeCurrent();
  alcRenderSamplesSOFT(state_->device, out.data(), frames);
  return out;
}

}  // namespace Engine::Audio::Internal
