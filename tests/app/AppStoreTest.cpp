// The store through the built binary: a broken item catalogue stops the start with one line, and
// a headless screenshot of the store shows the tiles' pictures drawn from the items' models.
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/Image.h"
#include "tests/app/RunFolder.h"

namespace {

class AppStoreTest : public Kestro::Testing::RunFolder {
 protected:
  struct Result {
    int exitCode = -1;
    std::string err;
  };

  Result Run(std::vector<std::string> args) const {
    std::string command =
        "env SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" + std::string(KESTRO_BINARY) + "' --headless";
    args.insert(args.end(), {"--seed", "5", "--data-dir", Path("data"), "--assets", Path("assets")});
    for (const auto& a : args) command += " '" + a + "'";
    command += " >/dev/null 2>'" + Path("err.txt") + "' </dev/null";
    const int status = std::system(command.c_str());
    Result r;
    if (WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
    r.err = Read(dir_ / "err.txt");
    return r;
  }
};

struct BrokenCatalogue {
  const char* name;
  const char* text;
  const char* mentions;
};

class AppBrokenCatalogueTest : public AppStoreTest, public ::testing::WithParamInterface<BrokenCatalogue> {};

TEST_P(AppBrokenCatalogueTest, StopsTheStartWithOneLineNamingTheCatalogue) {
  Write("assets/Json/structure.store.items.json", GetParam().text);
  const Result r = Run({"--frames", "200"});  // the catalogue is read during the boot
  EXPECT_EQ(r.exitCode, 1);
  EXPECT_NE(r.err.find("structure.store.items.json:"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(GetParam().mentions), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AppBrokenCatalogueTest,
    ::testing::Values(BrokenCatalogue{"Truncated", "{\"itemCells\": [\n  {\"itemType\": 1, \"unlock", ":2"},
                      BrokenCatalogue{"Empty", "", "structure.store.items"},
                      BrokenCatalogue{"UnknownField",
                                      "{\"itemCells\": [{\"itemType\": 1, \"unlockType\": 1, \"indexInSettings\": 0, "
                                      "\"colour\": 3}]}",
                                      "itemCells[0].colour"},
                      BrokenCatalogue{"LookOutsideTheSettings",
                                      "{\"itemCells\": [{\"itemType\": 1, \"unlockType\": 1, \"indexInSettings\": 0},\n"
                                      "{\"itemType\": 2, \"unlockType\": 2, \"indexInSettings\": 40}]}",
                                      "itemCells[1].indexInSettings"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AppStoreTest, TheStoreScreenshotShowsThePicturesOfItsTiles) {
  // A player past the tutorial, so the menu shows its store button; tapped at frame 200.
  const std::string db = Path("data/preferences.db");
  std::filesystem::create_directories(dir_ / "data");
  const std::string seed = "sqlite3 '" + db +
                           "' \"CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value);"
                           " INSERT INTO preferences VALUES ('values.level', 0, 1);\" 2>/dev/null";
  if (std::system(seed.c_str()) != 0) GTEST_SKIP() << "no sqlite3 tool to seed the preferences";
  Write("store.script", "200 tap 190 840\n");
  const Result r = Run({"--frames", "262", "--script", Path("store.script"), "--screenshot", "260:" + Path("store.png")});
  if (r.exitCode == 1 && r.err.find("no off-screen GL context") != std::string::npos) GTEST_SKIP() << r.err;
  ASSERT_EQ(r.exitCode, 0) << r.err;
  const auto image = Engine::Render::Image::LoadPng(Path("store.png"));
  ASSERT_EQ(image.width, 1080);
  // The chosen pole's tile (top left, canvas centre (320, 868) with y up): its picture's pole
  // crosses the middle, a pale pole over the tile's green face.
  const std::uint8_t* p = image.At(320, image.height - 1 - 868);
  const int r8 = p[0], g8 = p[1], b8 = p[2];
  EXPECT_GT(r8, 160) << "not the green face: " << r8 << " " << g8 << " " << b8;
  EXPECT_GT(b8, 140) << "not the green face: " << r8 << " " << g8 << " " << b8;
}

// The random pole unlock spends 500 coins at the tap and shows its roulette for 2.9 s: a game
// stopped in between (here after 70 frames) keeps both the spent coins and the won pole.
TEST_F(AppStoreTest, AStopDuringTheRouletteKeepsThePoleWithTheCoinsItCost) {
  const std::string db = Path("data/preferences.db");
  std::filesystem::create_directories(dir_ / "data");
  auto sql = [&](const std::string& statement) {
    return std::system(("sqlite3 '" + db + "' \"" + statement + "\" > '" + Path("sql.txt") + "' 2>/dev/null").c_str());
  };
  if (sql("CREATE TABLE preferences (key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value);"
          " INSERT INTO preferences VALUES ('values.level', 0, 1), ('values.currency', 0, 1200);") != 0)
    GTEST_SKIP() << "no sqlite3 tool to seed the preferences";
  Write("unlock.script", "200 tap 190 840\n280 tap 540 140\n");
  const Result r = Run({"--frames", "350", "--script", Path("unlock.script")});
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ASSERT_EQ(sql("SELECT value FROM preferences WHERE key = 'values.currency';"), 0);
  EXPECT_EQ(Read(dir_ / "sql.txt"), "700\n") << "the 500 coins are spent";
  ASSERT_EQ(sql("SELECT count(*) FROM preferences WHERE key LIKE 'item.cell.state.%' AND value = 2;"), 0);
  EXPECT_EQ(Read(dir_ / "sql.txt"), "3\n") << "the won pole is owned besides the first skin and pole";
}

}  // namespace
