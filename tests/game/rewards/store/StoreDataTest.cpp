// The item catalogue's reader: a good catalogue reads in file order; every broken one is refused
// with one line naming the file, the line and the key.
#include <gtest/gtest.h>

#include <string>

#include "engine/io/DataError.h"
#include "game/core/StoreSettings.h"
#include "game/rewards/store/StoreData.h"

namespace Kestro::Application::Managers {
namespace {

// Only a label here: the JSON text is handed over directly, and this name comes back through
// DataError::file() and at the head of each message.
constexpr const char* kFile = "Json/structure.store.items.json";

TEST(StoreData, AGoodCatalogueReadsInFileOrderWithItsLooks) {
  const auto doc = Engine::IO::ParseJson(R"({"itemCells": [
      {"itemType": 1, "unlockType": 1, "indexInSettings": 1},
      {"itemType": 2, "unlockType": 2, "indexInSettings": 0}]})",
                                         kFile);
  StoreData data = StoreData::Read(doc);
  Settings::Store settings;
  // The looks stand in the opposite order to the cells: cell 0 has indexInSettings 1 and must get
  // "skin.b", cell 1 has index 0 and must get "stick.a". A lookup by the cell's own position would
  // fail below.
  settings.itemRepresentations = {{"stick.a", "", ""}, {"skin.b", "outline", "fill"}};
  // Read has seen only the document; this is the first call that is given the settings, so the
  // meshes and sprites are asked for after it. The document goes in again because a bad look is
  // reported with its line.
  data.Validate(settings, doc);
  ASSERT_EQ(data.itemCells.size(), 2u);
  EXPECT_EQ(data.itemCells[0].itemType, ItemType::Skin);
  EXPECT_EQ(data.itemCells[0].unlockType, UnlockType::ChestReward);
  EXPECT_EQ(data.itemCells[0].GetMesh(), "skin.b");
  EXPECT_EQ(data.itemCells[0].GetFillSprite(), "fill");
  EXPECT_EQ(data.itemCells[1].itemType, ItemType::Stick);
  EXPECT_EQ(data.itemCells[1].GetMesh(), "stick.a");
}

struct BadCatalogue {
  const char* name;
  const char* json;
  // Null where the wording is left open, as for the truncated text; such a case still has to pass
  // the general checks on file, line and single-line form.
  const char* message;  // the whole line, after the file name
};

// Entries are one per line, so the line in the message is the entry's.
const BadCatalogue kBadCatalogues[] = {
    {"Truncated", "{\"itemCells\": [\n {\"itemType\": 1,", nullptr},
    {"NotAnObject", "[1, 2]", ":1: expected a JSON object with itemCells"},
    {"UnknownTopKey", "{\"itemCells\": [],\n \"prices\": 3}", ":2: key \"prices\": unknown key"},
    {"MissingList", "{}", ":1: key \"itemCells\": missing"},
    {"ListIsNoList", "{\"itemCells\": 4}", ":1: key \"itemCells\": expected a list of items"},
    {"UnknownEntryKey",
     "{\"itemCells\": [\n{\"itemType\": 1, \"unlockType\": 1, \"indexInSettings\": 0, \"price\": 5}]}",
     ":2: key \"itemCells[0].price\": unknown key"},
    {"MissingUnlockType", "{\"itemCells\": [\n{\"itemType\": 1, \"indexInSettings\": 0}]}",
     ":2: key \"itemCells[0].unlockType\": missing"},
    {"TextForANumber", "{\"itemCells\": [\n{\"itemType\": \"1\", \"unlockType\": 1, \"indexInSettings\": 0}]}",
     ":2: key \"itemCells[0].itemType\": expected a whole number"},
    {"Fraction", "{\"itemCells\": [\n{\"itemType\": 1, \"unlockType\": 1, \"indexInSettings\": 0.5}]}",
     ":2: key \"itemCells[0].indexInSettings\": expected a whole number, found 0.5"},
    {"ItemTypeNone", "{\"itemCells\": [\n{\"itemType\": 0, \"unlockType\": 1, \"indexInSettings\": 0}]}",
     ":2: key \"itemCells[0].itemType\": 0 is no item type (1 skin, 2 stick)"},
    {"UnlockTypeTooHigh",
     "{\"itemCells\": [\n{\"itemType\": 1, \"unlockType\": 1, \"indexInSettings\": 0},\n"
     "{\"itemType\": 2, \"unlockType\": 5, \"indexInSettings\": 0}]}",
     ":3: key \"itemCells[1].unlockType\": 5 is no unlock type (0 to 2)"},
    {"NoPoles", "{\"itemCells\": [\n{\"itemType\": 1, \"unlockType\": 1, \"indexInSettings\": 0}]}",
     ":1: key \"itemCells\": needs at least one item of type Stick"},
};

class BadCatalogues : public ::testing::TestWithParam<BadCatalogue> {};

TEST_P(BadCatalogues, AreRefusedWithOneLineNamingTheFileLineAndKey) {
  const BadCatalogue& c = GetParam();
  try {
    // Parse gets no settings, so every case in the table has to be refused on the catalogue's text
    // alone. An exception of another type is not caught below and fails the test.
    StoreData::Parse(c.json, kFile);
    FAIL() << "the catalogue was accepted";
  } catch (const Engine::IO::DataError& e) {
    const std::string message = e.what();
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    EXPECT_EQ(e.file(), kFile);
    EXPECT_GT(e.line(), 0) << message;
    if (c.message) EXPECT_EQ(message, std::string(kFile) + c.message);
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, BadCatalogues, ::testing::ValuesIn(kBadCatalogues),
                         [](const auto& info) { return std::string(info.param.name); });

struct LookIndex {
  const char* name;
  int index;
};

class LookIndexes : public ::testing::TestWithParam<LookIndex> {};

// An item without a look would be an empty tile in the store and an invisible pole in the race.
TEST_P(LookIndexes, OutsideTheStoreSettingsAreRefused) {
  const std::string json = "{\"itemCells\": [\n{\"itemType\": 1, \"unlockType\": 1, \"indexInSettings\": 0},\n"
                           "{\"itemType\": 2, \"unlockType\": 2, \"indexInSettings\": " +
                           std::to_string(GetParam().index) + "}]}";
  const auto doc = Engine::IO::ParseJson(json, kFile);
  // Kept outside the try: a whole number that points at no look must still read without an error,
  // and only Validate may refuse it.
  StoreData data = StoreData::Read(doc);
  Settings::Store settings;
  // Two default looks make 0 and 1 the valid indices, so -1 and 2 are the nearest values outside
  // on either side.
  settings.itemRepresentations.resize(2);
  try {
    data.Validate(settings, doc);
    FAIL() << "index " << GetParam().index << " was accepted";
  } catch (const Engine::IO::DataError& e) {
    EXPECT_EQ(std::string(e.what()), std::string(kFile) + ":3: key \"itemCells[1].indexInSettings\": " +
                                         std::to_string(GetParam().index) + " is outside the store settings' 2 item looks");
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, LookIndexes, ::testing::Values(LookIndex{"Negative", -1}, LookIndex{"OnePastTheEnd", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace Kestro::Application::Managers
