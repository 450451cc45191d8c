#pragma once
// Mixer groups that sources route to, and parameters exposed by name. A group has a volume in
// decibels and a low-pass cut-off in hertz; both pass down to child groups. Writing a parameter
// changes its group, and so every source routed through it, from the next audio update.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Reflection.h"

namespace Engine::Audio {

class AudioMixer;

enum class MixerProperty { Volume, Lowpass };

inline constexpr float kMinVolumeDb = -80.0f;     // and below: silence
inline constexpr float kMaxVolumeDb = 20.0f;
inline constexpr float kOpenCutoffHz = 22000.0f;  // and above: no filtering
inline constexpr float kMinCutoffHz = 10.0f;

float DecibelsToGain(float decibels);
// Gain left at high frequencies by a low-pass at `cutoffHz`: a first-order response taken at the
// device filter's 5 kHz reference, scaled so the open cut-off leaves 1.
float LowpassGainHF(float cutoffHz);

class AudioMixerGroup : public Reflected {
  KESTRO_REFLECTED(AudioMixerGroup)

 public:
  AudioMixerGroup() = default;  // for the type registry only; groups are made by their mixer

  const std::string& name() const { return name_; }
  AudioMixer* audioMixer() const { return mixer_; }
  AudioMixerGroup* parent() const { return parent_; }

  float volume() const { return volumeDb_; }               // decibels
  void SetVolume(float decibels);                          // clamped to [-80, 20]
  float lowpassCutoff() const { return cutoffHz_; }        // hertz
  void SetLowpassCutoff(float hertz);                      // clamped to [10, 22000]

  float EffectiveGain() const;    // linear, this group and its parents
  float EffectiveGainHF() const;  // high-frequency gain, this group and its parents

 private:
  friend class AudioMixer;
  std::string name_;
  AudioMixer* mixer_ = nullptr;
  AudioMixerGroup* parent_ = nullptr;
  float volumeDb_ = 0.0f;
  float cutoffHz_ = kOpenCutoffHz;
};

class AudioMixer : public Reflected {
  KESTRO_REFLECTED(AudioMixer)

 public:
  explicit AudioMixer(std::string name = "Mixer");
  ~AudioMixer() override;
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  const std::string& name() const { return name_; }

  // The first group made is the master; a group without a parent hangs under it.
  AudioMixerGroup& AddGroup(std::string name, AudioMixerGroup* parent = nullptr);
  AudioMixerGroup* FindGroup(std::string_view name) const;
  AudioMixerGroup* master() const { return groups_.empty() ? nullptr : groups_.front().get(); }
  std::vector<AudioMixerGroup*> groups() const;

  // Throws std::invalid_argument when the name is taken or the group is not this mixer's.
  void ExposeParameter(std::string name, AudioMixerGroup& group, MixerProperty property);
  std::vector<std::string> ExposedParameterNames() const;
  // False (out unchanged) for a name that is not exposed.
  bool GetFloat(std::string_view name, float& value) const;
  bool SetFloat(std::string_view name, float value);

  // mixer.yaml: name, groups: [{name, parent, volume, lowpass}], parameters: [{name, group, property}].
  // Errors throw std::runtime_error with the file, the line and the key.
  static std::unique_ptr<AudioMixer> Parse(const std::string& yamlText, const std::string& fileName);
  static std::unique_ptr<AudioMixer> Load(const std::string& path);

 private:
  struct Parameter {
    std::string name;
    AudioMixerGroup* group;
    MixerProperty property;
  };
  const Parameter* FindParameter(std::string_view name) const;

  std::string name_;
  std::vector<std::unique_ptr<AudioMixerGroup>> groups_;
  std::vector<Parameter> parameters_;
};

}  // namespace Engine::Audio
