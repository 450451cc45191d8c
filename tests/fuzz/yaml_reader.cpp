// YAML text through the parser, the bounds and the reflection reader (into a record with a field
// of every kind, a data asset by class, and the settings record as the game reads it).
#include "engine/io/DataAsset.h"
#include "engine/io/DataError.h"
#include "engine/io/DataReader.h"
#include "framework/resources/settings/Settings.h"
#include "framework/resources/settings/TextReading.h"
#include "tests/fuzz/FuzzInput.h"
#include "tests/fuzz/FuzzRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace Engine::IO;
  try {
    const DataDocument doc = ParseYaml(Kestro::Fuzz::Text(data, size), "fuzz.yaml");
    try {
      Kestro::Fuzz::FuzzRecord record;
      ReadDocument(doc, record);
    } catch (const DataError&) {
    }
    try {
      (void)ReadDataAsset(doc);
    } catch (const DataError&) {
    }
    Kestro::Settings::Settings settings;
    Kestro::Settings::ReadKnownFields(doc, Engine::TypeOf<Kestro::Settings::Settings>(), &settings);
  } catch (const DataError&) {
  }
  return 0;
}
