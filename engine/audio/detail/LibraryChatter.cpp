#include "engine/audio/detail/LibraryChatter.h"

#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace Engine::Audio::Internal {

namespace {

// ALSA's error handler type and its setter (alsa/error.h), reached through dlsym so the game
// does not link ALSA itself: OpenAL loads the same library by the same name.
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler);

std::mutex mutex;
std::string first;

void OnAlsaError(const char*, int, const char*, int, const char* fmt, ...) {
  char text[512];
  va_list args;
  va_start(args, fmt);
  std::vsnprintf(text, sizeof text, fmt, args);
  va_end(args);
  const std::lock_guard lock(mutex);
  if (first.empty()) first = text;
}

}  // namespace

void QuietSoundLibraries() {
  static std::once_flag once;
  std::call_once(once, [] {
    // Read by OpenAL Soft when it first starts; a value the user set wins.
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    void* alsa = dlopen("libasound.so.2", RTLD_LAZY);
    if (!alsa) return;  // no ALSA here: nothing to quiet
    if (auto set = reinterpret_cast<SetAlsaErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(&OnAlsaError);
  });
}

std::string TakeAlsaMessage() {
  const std::lock_guard lock(mutex);
  std::string message;
  message.swap(first);
  return message;
}

}  // namespace Engine::Audio::Internal
