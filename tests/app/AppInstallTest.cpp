// What `cmake --install` puts on a desktop: the binary, its assets, the desktop entry and the icon
// in the hicolor theme at every usual size; the entry passes desktop-file-validate where that tool
// is installed (desktop-file-utils).
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/render/Image.h"
#include "tests/app/RunFolder.h"

namespace fs = std::filesystem;

namespace {

// Runs the real install step into a prefix inside the run folder before each test, then inspects
// what landed there. SetUp keeps only whether the command succeeded, so each test first asserts
// installed_ and prints the captured install.txt when it did not. One test checks files, icon
// pixels and lines of the desktop entry, the other hands the entry to an external validator.
class AppInstallTest : public Kestro::Testing::RunFolder {
 protected:
  void SetUp() override {
    RunFolder::SetUp();
    prefix_ = dir_ / "prefix";
    // Single quotes keep a path with spaces in one shell argument, and 2>&1 follows the
    // redirection so that errors land in install.txt too.
    const std::string command = std::string("'") + KESTRO_CMAKE + "' --install '" + KESTRO_BUILD_DIR + "' --prefix '" +
                                prefix_.string() + "' >'" + Path("install.txt") + "' 2>&1";
    installed_ = std::system(command.c_str()) == 0;
  }
  fs::path prefix_;
  bool installed_ = false;
};

TEST_F(AppInstallTest, TheIconIsInstalledAtEveryUsualSizeAndTheEntryNamesIt) {
  ASSERT_TRUE(installed_) << Read(dir_ / "install.txt");
  EXPECT_TRUE(fs::exists(prefix_ / "bin" / "kestro"));
  EXPECT_TRUE(fs::exists(prefix_ / "share" / "kestro" / "assets" / "Settings" / "settings.yaml"));
  for (int size : {16, 24, 32, 48, 64, 128, 256, 512}) {
    const fs::path icon =
        prefix_ / "share" / "icons" / "hicolor" / fmt::format("{}x{}", size, size) / "apps" / "kestro.png";
    // Stops here on a missing icon, before the loader is given its path.
    ASSERT_TRUE(fs::exists(icon)) << icon;
    const auto image = Engine::Render::Image::LoadPng(icon.string());
    EXPECT_EQ(image.width, size) << icon;
    EXPECT_EQ(image.height, size) << icon;
    // An opaque tile with transparent rounded corners.
    EXPECT_EQ(image.At(size / 2, size / 2)[3], 255) << icon;
    EXPECT_EQ(image.At(0, 0)[3], 0) << icon;
  }
  const std::string entry = Read(prefix_ / "share" / "applications" / "kestro.desktop");
  // The newlines on both sides demand a whole line: "TryExec=kestro" or "Icon=kestro.png" would
  // not match.
  EXPECT_NE(entry.find("\nIcon=kestro\n"), std::string::npos) << entry;
  EXPECT_NE(entry.find("\nExec=kestro\n"), std::string::npos) << entry;
}

TEST_F(AppInstallTest, TheInstalledDesktopEntryIsValid) {
  ASSERT_TRUE(installed_) << Read(dir_ / "install.txt");
  if (std::system("command -v desktop-file-validate >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "desktop-file-validate is not installed (apt-get install desktop-file-utils)";
  const std::string command = "desktop-file-validate '" + (prefix_ / "share" / "applications" / "kestro.desktop").string() +
                              "' >'" + Path("validate.txt") + "' 2>&1";
  EXPECT_EQ(std::system(command.c_str()), 0) << Read(dir_ / "validate.txt");
  // A zero exit status alone does not prove silence, so the output must be empty as well.
  EXPECT_EQ(Read(dir_ / "validate.txt"), "") << "no hints or warnings either";
}

}  // namespace
