#pragma once
// Forward declarations of the audio module.

namespace Engine::Audio {
class AudioClip;
class AudioSource;
class AudioListener;
class AudioMixer;
class AudioMixerGroup;
class AudioSystem;
class ClipLibrary;
class VolumeCurve;
struct SynthRecipe;
}  // namespace Engine::Audio
