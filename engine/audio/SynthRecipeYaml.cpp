// Synthesiser recipes as YAML (see assets/Audio for examples):
//   length, loop, gain, seed, sampleRate, channels, layers: [ {wave, frequency | note, frequencyEnd |
//   noteEnd, sweep, duty, start, duration, volume, pan, envelope, vibrato, tremolo, filter, tempo,
//   gate, notes: "C5:1 E5:0.5 -:1 x:1", repeat, interval} ]
// In `notes`, each token is pitch:beats; "-" rests and "x" plays the layer's own frequency.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/audio/Synth.h"
#include "engine/audio/detail/YamlFields.h"

namespace Engine::Audio {
namespace {

using Internal::YamlFields;

// A recipe is one sound; its samples are made in memory, so its length is bounded where it is read.
constexpr float kMaxSeconds = 300.0f;
// Upper bound for pitches given in hertz; pitches given as note names don't pass through this
// check.
constexpr float kMaxHz = 96000.0f;
// Caps the count alone. ReadLayer checks the resulting end time separately, since a small count
// with a long interval can also run past kMaxSeconds.
constexpr int kMaxRepeat = 1000;

// Reads a pitch from either of two keys. The note key wins when both are present, and the
// frequency key is then not read. NoteFrequency reports bad text as 0, so a result that is not
// positive is taken as a bad name. The fallback applies only when the note key is absent.
float Pitch(const YamlFields& f, const YAML::Node& map, const char* frequencyKey, const char* noteKey, float fallback) {
  if (map[noteKey]) {
    const std::string name = f.String(map, noteKey, "");
    const float hz = NoteFrequency(name);
    if (hz <= 0.0f) f.Fail(map[noteKey], noteKey, fmt::format("{} is not a note name (like A4 or C#5)", IO::QuoteText(name, 60, '\'')));
    return hz;
  }
  return f.RangedFloat(map, frequencyKey, fallback, 0.0f, kMaxHz);
}

// Without the key the result keeps the struct's zero rate and depth. A map that gives only one of
// the two leaves the other at zero.
Modulation ReadModulation(const YamlFields& f, const YAML::Node& map, const char* key) {
  Modulation m;
  const YAML::Node node = map[key];
  if (!node) return m;
  f.CheckKeys(node, key, {"rate", "depth"});
  m.rate = f.NonNegativeFloat(node, "rate", 0.0f);
  m.depth = f.NonNegativeFloat(node, "depth", 0.0f);
  return m;
}

// The struct's own defaults serve as fallbacks, so a partial map changes only what it names:
// {decay: 0.2} still has attack 0.005, sustain 1 and release 0.01.
Envelope ReadEnvelope(const YamlFields& f, const YAML::Node& map) {
  Envelope e;
  const YAML::Node node = map["envelope"];
  if (!node) return e;
  f.CheckKeys(node, "envelope", {"attack", "decay", "sustain", "release"});
  e.attack = f.RangedFloat(node, "attack", e.attack, 0.0f, kMaxSeconds);
  e.decay = f.RangedFloat(node, "decay", e.decay, 0.0f, kMaxSeconds);
  e.sustain = f.NonNegativeFloat(node, "sustain", e.sustain);
  e.release = f.RangedFloat(node, "release", e.release, 0.0f, kMaxSeconds);
  return e;
}

// No filter key leaves the type at None, but a filter map without a type means a biquad low-pass,
// so {cutoff: 800} does filter. A cutoffEnd of 0 means the cutoff stays put.
FilterSettings ReadFilter(const YamlFields& f, const YAML::Node& map) {
  FilterSettings filter;
  const YAML::Node node = map["filter"];
  if (!node) return filter;
  f.CheckKeys(node, "filter", {"type", "cutoff", "cutoffEnd", "q"});
  const std::string type = f.String(node, "type", "lowpass");
  if (type == "lowpass") filter.type = FilterType::Lowpass;
  else if (type == "highpass") filter.type = FilterType::Highpass;
  else if (type == "bandpass") filter.type = FilterType::Bandpass;
  else if (type == "onepole-lowpass") filter.type = FilterType::OnePoleLowpass;
  else if (type == "onepole-highpass") filter.type = FilterType::OnePoleHighpass;
  else f.Fail(node["type"], "type", fmt::format("unknown filter {} (lowpass, highpass, bandpass, onepole-lowpass, onepole-highpass)", IO::QuoteText(type, 60, '\'')));
  filter.cutoff = f.PositiveFloat(node, "cutoff", filter.cutoff);
  filter.cutoffEnd = f.NonNegativeFloat(node, "cutoffEnd", 0.0f);
  filter.q = f.PositiveFloat(node, "q", filter.q);
  return filter;
}

std::vector<Note> ReadNotes(const YamlFields& f, const YAML::Node& map, float layerFrequency) {
  std::vector<Note> notes;
  if (!map["notes"]) return notes;
  const float tempo = f.PositiveFloat(map, "tempo", 120.0f);
  const float gate = f.PositiveFloat(map, "gate", 1.0f);
  const float beat = 60.0f / tempo;
  std::istringstream tokens(f.String(map, "notes", ""));
  std::string token;
  float at = 0.0f;
  while (tokens >> token) {
    const auto colon = token.find(':');
    // Without a colon, find gives npos and substr takes the whole token, so "C5" is the same as
    // "C5:1".
    const std::string pitch = token.substr(0, colon);
    float beats = 1.0f;
    if (colon != std::string::npos) {
      try {
        std::size_t used = 0;
        beats = std::stof(token.substr(colon + 1), &used);
        // stof stops at the first character it cannot use, so the consumed length must match the
        // text: "C5:1x" has two characters after the colon but only one is used, and is rejected.
        // The negated comparison also catches NaN. The throw lands in the catch below, so these
        // cases and stof's own exceptions share one message.
        if (used != token.size() - colon - 1 || !(beats > 0.0f) || !std::isfinite(beats)) throw std::invalid_argument("beats");
      } catch (const std::exception&) {
        f.Fail(map["notes"], "notes", fmt::format("{}: beats must be a positive number", IO::QuoteText(token, 60, '\'')));
      }
    }
    float hz = 0.0f;
    if (pitch == "x") hz = layerFrequency;
    else if (pitch != "-") {
      hz = NoteFrequency(pitch);
      if (hz <= 0.0f) f.Fail(map["notes"], "notes", fmt::format("{} is not a note name, '-' or 'x'", IO::QuoteText(pitch, 60, '\'')));
    }
    // The gate shortens or stretches only the sounding part; the cursor moves by the full beats.
    // At tempo 120, one beat with gate 0.5 sounds for 0.25 s of its 0.5 s slot, and a gate above 1
    // overlaps the next note. A rest stores nothing and only moves the cursor.
    if (pitch != "-") notes.push_back(Note{hz, at, beats * beat * gate});
    at += beats * beat;
  }
  // Text holding only rests, or nothing, is an error. An empty result therefore means that the key
  // is absent, which ReadLayer relies on to choose a single voice.
  if (notes.empty()) f.Fail(map["notes"], "notes", "no notes");
  return notes;
}

// The order of reads matters in two places: the wave comes before the frequency, whose fallback
// depends on it, and the frequency before the notes, where "x" copies it. The end-time check comes
// last because it needs the finished layer.
SynthLayer ReadLayer(const YamlFields& f, const YAML::Node& node) {
  f.CheckKeys(node, "layer", {"wave", "frequency", "note", "frequencyEnd", "noteEnd", "sweep", "duty", "start",
                              "duration", "volume", "pan", "envelope", "vibrato", "tremolo", "filter", "tempo",
                              "gate", "notes", "repeat", "interval"});
  SynthLayer layer;
  const std::string wave = f.String(node, "wave", "sine");
  if (wave == "sine") layer.wave = Wave::Sine;
  else if (wave == "square") layer.wave = Wave::Square;
  else if (wave == "saw") layer.wave = Wave::Saw;
  else if (wave == "triangle") layer.wave = Wave::Triangle;
  else if (wave == "noise") layer.wave = Wave::Noise;
  else f.Fail(node["wave"], "wave", fmt::format("unknown wave {} (sine, square, saw, triangle, noise)", IO::QuoteText(wave, 60, '\'')));
  // Noise falls back to 0, which selects white noise, where the tonal waves fall back to 440 Hz.
  layer.frequency = Pitch(f, node, "frequency", "note", layer.wave == Wave::Noise ? 0.0f : 440.0f);
  layer.frequencyEnd = Pitch(f, node, "frequencyEnd", "noteEnd", 0.0f);
  const std::string sweep = f.String(node, "sweep", "exponential");
  // "exponential" needs no assignment because it is the struct's default.
  if (sweep == "linear") layer.sweep = SweepCurve::Linear;
  else if (sweep != "exponential") f.Fail(node["sweep"], "sweep", "expected linear or exponential");
  layer.duty = f.PositiveFloat(node, "duty", 0.5f);
  if (layer.duty >= 1.0f) f.Fail(node["duty"], "duty", "must be below 1");
  layer.start = f.RangedFloat(node, "start", 0.0f, 0.0f, kMaxSeconds);
  layer.volume = f.NonNegativeFloat(node, "volume", 1.0f);
  layer.pan = f.Float(node, "pan", 0.0f);
  layer.envelope = ReadEnvelope(f, node);
  layer.vibrato = ReadModulation(f, node, "vibrato");
  layer.tremolo = ReadModulation(f, node, "tremolo");
  layer.filter = ReadFilter(f, node);
  layer.notes = ReadNotes(f, node, layer.frequency);
  if (layer.notes.empty()) {
    layer.duration = f.PositiveFloat(node, "duration", 0.0f);
    // PositiveFloat takes no upper bound, so the limit is checked here.
    if (layer.duration > kMaxSeconds) f.Fail(node["duration"], "duration", fmt::format("must be at most {} seconds", kMaxSeconds));
  }
  else if (node["duration"]) f.Fail(node["duration"], "duration", "a layer with notes takes its length from them");
  layer.repeat = f.Int(node, "repeat", 1);
  if (layer.repeat < 1 || layer.repeat > kMaxRepeat) f.Fail(node["repeat"], "repeat", fmt::format("must lie in [1, {}]", kMaxRepeat));
  layer.interval = f.RangedFloat(node, "interval", 0.0f, 0.0f, kMaxSeconds);
  // Fields that are each within range can still add up to too much: repeat 1000 with interval 1
  // puts the last voice at 999 s. Writing the test as a negated <= also rejects a NaN end time.
  if (!(layer.End() <= kMaxSeconds))
    f.Fail(node, "layer", fmt::format("the layer ends after {} seconds; a sound lasts at most {}", layer.End(), kMaxSeconds));
  return layer;
}

}  // namespace

// The file name is used for error messages and, without directory and extension, as the recipe's
// name ("sfx/laser.yaml" becomes "laser"); nothing is opened here. The lambda's recipe is handed
// back through Guard.
SynthRecipe ParseSynthRecipe(const std::string& yamlText, const std::string& fileName) {
  const YamlFields f(fileName);
  return f.Guard([&] {
  const YAML::Node root = f.Parse(yamlText);
  f.CheckKeys(root, "recipe", {"sampleRate", "channels", "length", "loop", "gain", "seed", "layers"});
  SynthRecipe recipe;
  recipe.name = std::filesystem::path(fileName).stem().string();
  recipe.sampleRate = f.Int(root, "sampleRate", recipe.sampleRate);
  if (recipe.sampleRate < 8000 || recipe.sampleRate > 192000) f.Fail(root["sampleRate"], "sampleRate", "must be 8000..192000");
  recipe.channels = f.Int(root, "channels", 1);
  if (recipe.channels != 1 && recipe.channels != 2) f.Fail(root["channels"], "channels", "must be 1 or 2");
  recipe.length = f.RangedFloat(root, "length", 0.0f, 0.0f, kMaxSeconds);
  recipe.loop = f.Bool(root, "loop", false);
  recipe.gain = f.NonNegativeFloat(root, "gain", 1.0f);
  // A negative seed is accepted and wraps modulo 2^32, so -1 becomes 4294967295.
  recipe.seed = static_cast<std::uint32_t>(f.Int(root, "seed", 1));
  const YAML::Node layers = root["layers"];
  // A missing key has no node of its own to point at, so the error is then reported at the root.
  if (!layers || !layers.IsSequence() || layers.size() == 0) f.Fail(layers ? layers : root, "layers", "expected a list of layers");
  for (const auto& layer : layers) recipe.layers.push_back(ReadLayer(f, layer));
  return recipe;
  });
}

// The path doubles as the file name given to the parser, so it appears in errors and supplies the
// recipe's name.
SynthRecipe LoadSynthRecipe(const std::string& path) {
  std::ifstream in(path);
  if (!in) throw std::runtime_error(fmt::format("{}: cannot open file", path));
  std::stringstream text;
  text << in.rdbuf();
  return ParseSynthRecipe(text.str(), path);
}

AudioClip SynthesizeFile(const std::string& path) { return Synthesize(LoadSynthRecipe(path)); }

}  // namespace Engine::Audio
