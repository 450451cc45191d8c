/*
 * Turns decibel volumes and low-pass cut-offs into linear gains and builds the group tree they
 * pass down. The mixer owns its groups and each group points to its parent, so an effective gain
 * comes from walking up to the master and multiplying. An exposed parameter is a named link to one
 * property of one group, and reading or writing it goes straight to that group. Parsing uses the
 * same calls as building by hand, groups first because parameters refer to them.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "engine/audio/detail/YamlFields.h"

namespace Engine::Audio {

KESTRO_TYPE(AudioMixerGroup, "Engine.Audio.AudioMixerGroup", void)
void AudioMixerGroup::Reflect(TypeBuilder<AudioMixerGroup>&) {}
KESTRO_TYPE(AudioMixer, "Engine.Audio.AudioMixer", void)
void AudioMixer::Reflect(TypeBuilder<AudioMixer>&) {}

float DecibelsToGain(float decibels) {
  // Written as a negated test so that NaN also ends in silence. Above the floor, -20 dB gives 0.1
  // and 20 dB gives 10.
  if (!(decibels > kMinVolumeDb)) return 0.0f;
  return std::pow(10.0f, std::min(decibels, kMaxVolumeDb) / 20.0f);
}

float LowpassGainHF(float cutoffHz) {
  constexpr float reference = 5000.0f;
  // NaN fails the comparison and counts as open.
  if (!(cutoffHz < kOpenCutoffHz)) return 1.0f;
  const auto response = [](float fc) { return 1.0f / std::sqrt(1.0f + (reference / fc) * (reference / fc)); };
  // Dividing by the open response avoids a jump where filtering sets in. At 5000 Hz the response
  // is about 0.707 and the open one about 0.975, which leaves 0.725. The lower bound keeps the
  // division by fc away from zero.
  return std::clamp(response(std::max(cutoffHz, kMinCutoffHz)) / response(kOpenCutoffHz), 0.0f, 1.0f);
}

void AudioMixerGroup::SetVolume(float decibels) {
  // std::clamp would pass NaN through, so NaN is dropped and the old volume stays.
  if (std::isnan(decibels)) return;
  volumeDb_ = std::clamp(decibels, kMinVolumeDb, kMaxVolumeDb);
}

void AudioMixerGroup::SetLowpassCutoff(float hertz) {
  if (std::isnan(hertz)) return;
  cutoffHz_ = std::clamp(hertz, kMinCutoffHz, kOpenCutoffHz);
}

float AudioMixerGroup::EffectiveGain() const {
  float gain = 1.0f;
  // Multiplying gains equals adding decibels: a group at -20 under a master at -20 gets 0.01. One
  // silent ancestor silences the whole branch.
  for (const AudioMixerGroup* g = this; g; g = g->parent_) gain *= DecibelsToGain(g->volumeDb_);
  return gain;
}

float AudioMixerGroup::EffectiveGainHF() const {
  float gain = 1.0f;
  for (const AudioMixerGroup* g = this; g; g = g->parent_) gain *= LowpassGainHF(g->cutoffHz_);
  return gain;
}

AudioMixer::AudioMixer(std::string name) : name_(std::move(name)) {}
AudioMixer::~AudioMixer() = default;

AudioMixerGroup& AudioMixer::AddGroup(std::string name, AudioMixerGroup* parent) {
  if (FindGroup(name)) throw std::invalid_argument(fmt::format("mixer '{}' already has a group '{}'", name_, name));
  if (parent && parent->mixer_ != this) throw std::invalid_argument(fmt::format("group '{}' is not in mixer '{}'", parent->name(), name_));
  auto group = std::make_unique<AudioMixerGroup>();
  group->name_ = std::move(name);
  group->mixer_ = this;
  // Must run before the group joins the list. For the first group master() is still null, which
  // makes it the root; looked up later, it would become its own parent and the walk up the chain
  // would not end.
  group->parent_ = parent ? parent : master();
  groups_.push_back(std::move(group));
  // The list holds pointers, so this reference survives the adding of more groups.
  return *groups_.back();
}

AudioMixerGroup* AudioMixer::FindGroup(std::string_view name) const {
  for (const auto& g : groups_)
    if (g->name() == name) return g.get();
  return nullptr;
}

std::vector<AudioMixerGroup*> AudioMixer::groups() const {
  std::vector<AudioMixerGroup*> out;
  for (const auto& g : groups_) out.push_back(g.get());
  return out;
}

void AudioMixer::ExposeParameter(std::string name, AudioMixerGroup& group, MixerProperty property) {
  if (FindParameter(name)) throw std::invalid_argument(fmt::format("mixer '{}' already exposes '{}'", name_, name));
  if (group.mixer_ != this) throw std::invalid_argument(fmt::format("group '{}' is not in mixer '{}'", group.name(), name_));
  parameters_.push_back(Parameter{std::move(name), &group, property});
}

std::vector<std::string> AudioMixer::ExposedParameterNames() const {
  std::vector<std::string> names;
  for (const auto& p : parameters_) names.push_back(p.name);
  return names;
}

// The result points into the parameter list and may dangle once another parameter is exposed.
const AudioMixer::Parameter* AudioMixer::FindParameter(std::string_view name) const {
  for (const auto& p : parameters_)
    if (p.name == name) return &p;
  return nullptr;
}

bool AudioMixer::GetFloat(std::string_view name, float& value) const {
  const Parameter* p = FindParameter(name);
  if (!p) return false;
  value = p->property == MixerProperty::Volume ? p->group->volume() : p->group->lowpassCutoff();
  return true;
}

bool AudioMixer::SetFloat(std::string_view name, float value) {
  const Parameter* p = FindParameter(name);
  if (!p) return false;
  if (p->property == MixerProperty::Volume) p->group->SetVolume(value);
  else p->group->SetLowpassCutoff(value);
  return true;
}

std::unique_ptr<AudioMixer> AudioMixer::Parse(const std::string& yamlText, const std::string& fileName) {
  const Internal::YamlFields f(fileName);
  return f.Guard([&] {
  const YAML::Node root = f.Parse(yamlText);
  f.CheckKeys(root, "mixer", {"name", "groups", "parameters"});
  auto mixer = std::make_unique<AudioMixer>(f.String(root, "name", "Mixer"));
  const YAML::Node groups = root["groups"];
  // An empty list is refused too, so a parsed mixer has a master.
  if (!groups || !groups.IsSequence() || groups.size() == 0) f.Fail(groups ? groups : root, "groups", "expected a list of groups");
  for (const auto& node : groups) {
    f.CheckKeys(node, "group", {"name", "parent", "volume", "lowpass"});
    const std::string name = f.String(node, "name", "");
    if (name.empty()) f.Fail(node, "name", "a group needs a name");
    // Checked before AddGroup, whose own exception for a taken name carries no line or key.
    if (mixer->FindGroup(name)) f.Fail(node["name"], "name", fmt::format("group {} is defined twice", IO::QuoteText(name, 60, '\'')));
    AudioMixerGroup* parent = nullptr;
    if (node["parent"]) {
      const std::string parentName = f.String(node, "parent", "");
      // Only groups already added are found, so a parent must be listed before its children, which
      // also rules out cycles.
      parent = mixer->FindGroup(parentName);
      if (!parent) f.Fail(node["parent"], "parent", fmt::format("no group {} defined above", IO::QuoteText(parentName, 60, '\'')));
    }
    AudioMixerGroup& group = mixer->AddGroup(name, parent);
    // Out-of-range values are clamped, not refused: a volume of 30 becomes 20.
    group.SetVolume(f.Float(node, "volume", 0.0f));
    group.SetLowpassCutoff(f.PositiveFloat(node, "lowpass", kOpenCutoffHz));
  }
  if (const YAML::Node params = root["parameters"]) {
    if (!params.IsSequence()) f.Fail(params, "parameters", "expected a list of parameters");
    for (const auto& node : params) {
      f.CheckKeys(node, "parameter", {"name", "group", "property"});
      const std::string name = f.String(node, "name", "");
      if (name.empty()) f.Fail(node, "name", "a parameter needs a name");
      if (mixer->FindParameter(name)) f.Fail(node["name"], "name", fmt::format("parameter {} is exposed twice", IO::QuoteText(name, 60, '\'')));
      const std::string groupName = f.String(node, "group", "");
      AudioMixerGroup* group = mixer->FindGroup(groupName);
      if (!group) f.Fail(node["group"] ? node["group"] : node, "group", fmt::format("no group {}", IO::QuoteText(groupName, 60, '\'')));
      const std::string property = f.String(node, "property", "");
      // Volume is just a starting value; a missing property reads as an empty string and fails
      // below.
      MixerProperty kind = MixerProperty::Volume;
      if (property == "lowpass") kind = MixerProperty::Lowpass;
      else if (property != "volume") f.Fail(node["property"] ? node["property"] : node, "property", "expected volume or lowpass");
      mixer->ExposeParameter(name, *group, kind);
    }
  }
  return mixer;
  });
}

std::unique_ptr<AudioMixer> AudioMixer::Load(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error(fmt::format("{}: cannot open file", path));
  std::stringstream text;
  text << in.rdbuf();
  // The path doubles as the source name in error messages.
  return Parse(text.str(), path);
}

}  // namespace Engine::Audio
