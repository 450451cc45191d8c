#pragma once
// The audio subsystem: owns the output device (or none), the clips and the mixers of a run, keeps
// every source's clock on game time and makes the device follow it.
//   frame step 3 (InputStep):  sources' clocks advance by the unscaled frame time; delays run out
//   frame step 9 (RenderStep): after LateUpdate, positions, volumes and filters go to the device
// Without a device (headless, --mute, no sound card) the same clocks run and nothing is heard.
// Clips and mixers are not owned by sources: those from the library and LoadMixer live as long as
// the system. Stereo clips play as they are (only mono clips are placed in space).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/audio/ClipLibrary.h"
#include "engine/audio/Fwd.h"
#include "engine/core/Subsystem.h"

namespace Engine::Audio {

namespace Internal {
class AudioDevice;
struct VoiceParams;
}  // namespace Internal

enum class AudioOutput {
  Device,    // the default output device; silent when there is none
  Silent,    // no device at all
  Loopback,  // mixes to memory on request (RenderMix), for tests and tools
};

struct AudioSystemOptions {
  AudioOutput output = AudioOutput::Device;
  int loopbackSampleRate = 44100;
  std::string assetRoot = "assets";
};

class AudioSystem : public Subsystem {
 public:
  explicit AudioSystem(World& world, AudioSystemOptions options = {});
  ~AudioSystem() override;

  // What was actually opened: Device falls back to Silent when no device could be opened.
  AudioOutput output() const { return output_; }
  bool silent() const { return device_ == nullptr; }
  int sampleRate() const;

  // Overall volume, like turning the listener down (0..1).
  float volume() const { return volume_; }
  void SetVolume(float volume);

  ClipLibrary& clips() { return clips_; }
  AudioClip& LoadClip(std::string_view resourcePath) { return clips_.Get(resourcePath); }

  // Mixers live as long as the system. Load reads "Audio/mixer" (a YAML file) from the assets.
  AudioMixer& LoadMixer(std::string_view resourcePath);
  AudioMixer& AddMixer(std::unique_ptr<AudioMixer> mixer);
  AudioMixer* FindMixer(std::string_view name) const;
  // "Group" in any mixer, or "Mixer/Group".
  AudioMixerGroup* FindGroup(std::string_view name) const;

  // The gain the source is mixed at now: volume, mute, mixer groups, roll-off and spatial blend
  // (0 when it is not audibly playing). The same with or without a device.
  float EffectiveGain(const AudioSource& source) const;
  float EffectiveGainHF(const AudioSource& source) const;

  // Loopback only: mixes the next `frames` stereo frames (interleaved floats) at sampleRate().
  // Other outputs return silence of that length.
  std::vector<float> RenderMix(int frames);

  // ---- called by sources and listeners --------------------------------------------------
  void Register(AudioSource& source);
  void Unregister(AudioSource& source);
  void AddListener(AudioListener& listener);
  void RemoveListener(AudioListener& listener);

  // ---- frame hooks ------------------------------------------------------------------------
  void InputStep(World& world) override;
  void RenderStep(World& world) override;
  void OnComponentDestroyed(Component& component) override;

 private:
  struct Ears {
    glm::vec3 position{0.0f};
    glm::vec3 velocity{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  };
  Ears CurrentEars() const;
  float SpatialGain(const AudioSource& source, const Ears& ears) const;
  void FillParams(AudioSource& source, const Ears& ears, float dt, Internal::VoiceParams& params);

  AudioOutput output_ = AudioOutput::Silent;
  std::unique_ptr<Internal::AudioDevice> device_;
  ClipLibrary clips_;
  std::vector<std::unique_ptr<AudioMixer>> mixers_;
  std::vector<AudioSource*> sources_;
  std::vector<AudioListener*> listeners_;
  float volume_ = 1.0f;
  glm::vec3 lastEarsPosition_{0.0f};
  bool hasLastEars_ = false;
};

}  // namespace Engine::Audio
