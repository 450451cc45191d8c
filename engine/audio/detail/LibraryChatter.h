#pragma once
// OpenAL Soft and the ALSA library it probes print to stderr on their own when there is no sound
// card (nine lines for one fact). Before the first OpenAL call this silences OpenAL's own log
// (unless ALSOFT_LOGLEVEL is set) and catches ALSA's messages, keeping the first one so the
// audio system can say in one log line why there is no sound.
#include <string>

namespace Engine::Audio::Internal {

void QuietSoundLibraries();
// The first message ALSA gave since the last call (empty when none), then forgets it.
std::string TakeAlsaMessage();

}  // namespace Engine::Audio::Internal
