// Remote configuration: JSON from the network overwriting the fields of the settings assets it
// names (unknown fields pruned first), as the game applies it.
#include "engine/io/DataError.h"
#include "framework/resources/settings/application/Application.h"
#include "framework/resources/settings/application/Music.h"
#include "framework/resources/settings/application/Sound.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace A = Kestro::Settings::Application;
  const std::string text = Kestro::Fuzz::Text(data, size);
  A::Application application;
  A::Music music;
  A::Sound sound;
  for (Kestro::Settings::BaseSettings* settings : {static_cast<Kestro::Settings::BaseSettings*>(&application),
                                                   static_cast<Kestro::Settings::BaseSettings*>(&music),
                                                   static_cast<Kestro::Settings::BaseSettings*>(&sound)}) {
    try {
      (void)settings->FromJsonOverwrite(text);
    } catch (const Engine::IO::DataError&) {
    }
  }
  return 0;
}
