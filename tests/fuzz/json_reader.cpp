// JSON text through the parser, the nesting bound and the reflection reader, whole documents and
// the field-by-field overwrite.
#include "engine/io/DataError.h"
#include "engine/io/DataReader.h"
#include "tests/fuzz/FuzzInput.h"
#include "tests/fuzz/FuzzRecord.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace Engine::IO;
  const std::string text = Kestro::Fuzz::Text(data, size);
  try {
    const DataDocument doc = ParseJson(text, "fuzz.json");
    Kestro::Fuzz::FuzzRecord record;
    ReadDocument(doc, record);
  } catch (const DataError&) {
  }
  try {
    Kestro::Fuzz::FuzzRecord record;
    OverwriteFromJson(text, "fuzz.json", record);
  } catch (const DataError&) {
  }
  return 0;
}
