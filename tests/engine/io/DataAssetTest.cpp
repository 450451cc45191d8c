/*
 * Checks loading of typed assets from YAML fixtures on disk. Three small reflected classes serve
 * as asset types: a base, a class derived from it and an unrelated one, and the first two register
 * fields for the loader to fill. The tests load one file, then a folder, then make requests that
 * must fail, all through the root that Fixtures() returns.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Reflection.h"
#include "engine/io/DataAsset.h"
#include "engine/io/DataError.h"

namespace assettest {

class SpeedSettings : public Engine::Reflected {
  KESTRO_REFLECTED(SpeedSettings)
 public:
  float speed = 1.0f;
  std::string name = "default";
};

class FastSettings : public SpeedSettings {
  KESTRO_REFLECTED(FastSettings)
 public:
  int boost = 0;
};

class Unrelated : public Engine::Reflected {
  KESTRO_REFLECTED(Unrelated)
};

KESTRO_TYPE(SpeedSettings, "Tests.Assets.SpeedSettings", void)
void SpeedSettings::Reflect(Engine::TypeBuilder<SpeedSettings>& t) {
  t.field("speed", &SpeedSettings::speed).field("name", &SpeedSettings::name);
}
// Only boost is registered here; speed comes through the named base, as entry 1 of the folder test
// shows with speed 3 and boost 2.
KESTRO_TYPE(FastSettings, "Tests.Assets.FastSettings", SpeedSettings)
void FastSettings::Reflect(Engine::TypeBuilder<FastSettings>& t) { t.field("boost", &FastSettings::boost); }
KESTRO_TYPE(Unrelated, "Tests.Assets.Unrelated", void)
void Unrelated::Reflect(Engine::TypeBuilder<Unrelated>&) {}

using Engine::IO::DataError;
using Engine::IO::Resources;

// Asset paths in the tests are relative to this root and carry no extension.
Resources Fixtures() { return Resources(std::string(KESTRO_SOURCE_DIR) + "/tests/engine/io/fixtures/assets"); }

TEST(DataAssetTest, LoadsTheClassItNames) {
  auto s = Engine::IO::LoadDataAsset<SpeedSettings>(Fixtures(), "Settings/speed");
  ASSERT_TRUE(s);
  EXPECT_EQ(&s->GetType(), &Engine::TypeOf<SpeedSettings>());
  EXPECT_FLOAT_EQ(s->speed, 4.5f);
  EXPECT_EQ(s->name, "fast");
}

TEST(DataAssetTest, LoadsAFolderInListingOrder) {
  const auto assets = Engine::IO::LoadDataAssets(Fixtures(), "Data", {}, &Engine::TypeOf<SpeedSettings>(), true);
  ASSERT_EQ(assets.size(), 4u);
  // Plain byte order puts capitals before small letters: 'C' is 0x43 and 'D' 0x44, but 'a' is
  // 0x61.
  const char* paths[] = {"Data/C", "Data/Deep/c", "Data/a", "Data/b"};
  const float speeds[] = {0, 3, 1, 2};
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(assets[i].path, paths[i]);
    EXPECT_FLOAT_EQ(static_cast<SpeedSettings&>(*assets[i].asset).speed, speeds[i]);
  }
  auto* fast = dynamic_cast<FastSettings*>(assets[1].asset.get());
  ASSERT_NE(fast, nullptr);
  EXPECT_EQ(fast->boost, 2);
}

TEST(DataAssetTest, ErrorsNameFileLineAndKey) {
  struct Case {
    const char* path;
    const Engine::TypeInfo* base;
    int line;
    const char* key;
    const char* reason;
  };
  const Case cases[] = {
      {"Settings/broken", nullptr, 5, "boost", "has no field \"boost\""},
      {"Settings/alien", nullptr, 2, "class", "unknown type \"Tests.Assets.Nope\""},
      {"Settings/speed", &Engine::TypeOf<Unrelated>(), 1, "class", "is not a Tests.Assets.Unrelated"},
  };
  for (const auto& c : cases) {
    try {
      Engine::IO::LoadDataAsset(Fixtures(), c.path, {}, c.base);
      // Not FAIL, which would leave the test at once and skip the remaining cases.
      ADD_FAILURE() << c.path;
    } catch (const DataError& e) {
      const std::string m = e.what();
      // The reported file begins at the root's last folder, assets, not at the full path on disk.
      EXPECT_EQ(e.file(), std::string("assets/") + c.path + ".yaml");
      EXPECT_EQ(e.line(), c.line) << m;
      EXPECT_EQ(e.key(), c.key) << m;
      EXPECT_NE(m.find(c.reason), std::string::npos) << m;
    }
  }
}

}  // namespace assettest
