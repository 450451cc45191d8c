// The game on damaged copies of its own assets: every shipped data file is read at start-up, so
// one broken file stops the run with exit 1 and a line naming that file, its line and its key,
// headless too, and a boot that cannot finish is a failure, not a game without its parts.
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/app/RunFolder.h"

namespace fs = std::filesystem;

namespace {

// One way to damage the assets, with what the game must then say. The test removes, extends or
// replaces the file according to `text` and `append`.
struct Damage {
  // Becomes the last part of the test's name, so it may hold only letters and digits and must
  // differ from case to case.
  const char* name;
  const char* file;      // under assets/
  std::string text;      // the file's new text; empty removes it
  // Looked at only when `text` is not empty, since an empty text already means removal.
  bool append = false;   // added at the end of the shipped text
  const char* mentions;  // part of the last stderr line
};

class DamagedAssets : public Kestro::Testing::RunFolder, public ::testing::WithParamInterface<Damage> {
 protected:
  struct Result {
    // Stays -1 when the game is ended by a signal, so a crash cannot pass for the expected exit
    // code 1.
    int exitCode = -1;
    std::string err;
  };
  Result Run() const {
    // The single quotes keep a folder with spaces in its name one word for the shell. The frame
    // limit ends the run by itself if the damage goes unnoticed, and the test then fails on the
    // exit code instead of hanging.
    const std::string command = std::string("'") + KESTRO_BINARY + "' --headless --frames 300 --data-dir '" + Path("data") +
                                "' --assets '" + Path("assets") + "' >/dev/null 2>'" + Path("err.txt") + "' </dev/null";
    const int status = std::system(command.c_str());
    Result r;
    // std::system returns a wait status, not the exit code, so it has to be unpacked.
    if (WIFEXITED(status)) r.exitCode = WEXITSTATUS(status);
    r.err = Read(dir_ / "err.txt");
    return r;
  }
};

TEST_P(DamagedAssets, StopTheRunNamingTheFile) {
  const Damage& d = GetParam();
  const fs::path file = dir_ / "assets" / d.file;
  // Replacing relies on ofstream emptying an existing file when it opens it; appending needs the
  // app mode to keep the shipped text.
  if (d.text.empty()) fs::remove(file);
  else if (d.append) std::ofstream(file, std::ios::app) << d.text;
  else std::ofstream(file, std::ios::binary) << d.text;

  const Result r = Run();
  EXPECT_EQ(r.exitCode, 1) << r.err;
  ASSERT_FALSE(r.err.empty());
  // The newline that ends the output is cut off first, so the search below finds the one before
  // the last line: "a\nb\n" becomes "a\nb", then "b".
  std::string last = r.err.substr(0, r.err.size() - 1);
  last = last.substr(last.rfind('\n') == std::string::npos ? 0 : last.rfind('\n') + 1);
  // Searching backwards from position 0 can match only there, so this means "starts with".
  EXPECT_EQ(last.rfind("kestro: ", 0), 0u) << r.err;
  EXPECT_NE(last.find(d.mentions), std::string::npos) << r.err;
  EXPECT_LT(last.size(), 400u) << "one readable line";
  // A damaged file may carry escape sequences, and the message must not pass them on. Newlines are
  // allowed, tabs are not, and bytes above 0x7f pass, so UTF-8 text is accepted.
  EXPECT_TRUE(std::none_of(r.err.begin(), r.err.end(), [](char c) { return (c >= 0 && c < 0x20 && c != '\n') || c == 0x7f; }))
      << "no raw control bytes on the terminal";
}

// A small YAML text that grows enormous if its aliases are expanded. bomb0 holds ten scalars and
// each later list names the one before it ten times, so bomb1 stands for 100 and bomb8 for
// 1,000,000,000. The leading newline starts it on a line of its own when it is appended to the
// shipped file.
std::string AliasBomb() {
  std::string t = "\nbomb0: &b0 [x, x, x, x, x, x, x, x, x, x]\n";
  for (int i = 1; i < 9; ++i) {
    const std::string prev = "*b" + std::to_string(i - 1);
    t += "bomb" + std::to_string(i) + ": &b" + std::to_string(i) + " [" + prev;
    for (int k = 0; k < 9; ++k) t += ", " + prev;
    t += "]\n";
  }
  return t;
}

// Most cases expect file, line and key; where less is listed, only that part is checked.
// EmptyLayerTable writes a lone comment because an empty text would remove the file, as the two
// Missing cases do. BinarySettings gives its length, since a zero byte would otherwise end the
// string early.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedAssets,
    ::testing::Values(
        Damage{"MeshOfTwoBillionSides", "Models/post.yaml", "recipe: cylinder\nsides: 2000000000\n", false,
               "Models/post.yaml:2: key 'sides': must lie in [3, 256]"},
        Damage{"PoleOfLengthZero", "Models/pole.yaml", "recipe: pole\nlength: 0\n", false, "Models/pole.yaml:2: key 'length'"},
        Damage{"HugeSprite", "Sprites/Button.yaml", "recipe: rounded-rect\nsize: [100000, 100000]\n", false,
               "Sprites/Button.yaml:2: key 'size'"},
        Damage{"BrokenMaterial", "Materials/Coin.yaml", "shader: Lit\nproperties:\n  ? {a: 1}\n  : 2\n", false,
               "Materials/Coin.yaml:3: key 'properties': a key must be a plain name"},
        Damage{"NoteBeyondInt", "Audio/coin.yaml", "layers:\n  - notes: \"C99999999999:1\"\n", false,
               "Audio/coin.yaml:2: key 'notes'"},
        Damage{"MixerMapKey", "Audio/mixer.yaml", "? {a: 1}\n: 2\n", false, "Audio/mixer.yaml:1: key 'mixer'"},
        Damage{"PhysicsMapKey", "Settings/physics.yaml", "? [gravity]\n: 1\n", false, "Settings/physics.yaml:1:"},
        Damage{"PhysicsUnknownLayer", "Settings/physics.yaml", "ignoreCollisions:\n  - [Ground, Ghost]\n", false,
               "Settings/physics.yaml:2: key \"ignoreCollisions\": no layer named \"Ghost\""},
        Damage{"BrokenApiSettings", "Settings/api.yaml", "basement: [\n", false, "Settings/api.yaml:"},
        Damage{"BrokenPublisherSettings", "Settings/publisher.yaml", "twitterId: {a: 1}\n", false,
               "Settings/publisher.yaml:1: key \"twitterId\""},
        Damage{"SettingsAliasBomb", "Settings/settings.yaml", AliasBomb(), true, "Settings/settings.yaml:"},
        Damage{"SettingsNestedAMillionDeep", "Settings/settings.yaml", std::string(1000000, '['), false,
               "Settings/settings.yaml:1: lists and maps are nested deeper than 256 levels"},
        Damage{"FloatBeyondRange", "Settings/settings.sound.yaml", "class: Kestro.Settings.Application.Sound\nglobalSpatialSettings:\n  maxDistance: 1e300\n",
               false, "Settings/settings.sound.yaml:3: key \"globalSpatialSettings.maxDistance\": \"1e300\" is too large"},
        Damage{"SettingsWithoutClass", "Settings/settings.sound.yaml", "globalSpatialSettings:\n  maxDistance: 3\n", false,
               "Settings/settings.sound.yaml:1: key \"class\": a data asset must name its class"},
        Damage{"BinarySettings", "Settings/settings.sound.yaml", std::string("\x7f" "ELF\x02\x01\x01\0\0\0\x1b[2J\x01\x02\n", 16), false,
               "Settings/settings.sound.yaml:"},
        Damage{"EmptyLayerTable", "Settings/layers.yaml", "# nothing\n", false, "Settings/layers.yaml:1: the layer table is empty"},
        Damage{"MissingControlTemplate", "Templates/Controls/control.yaml", "", false,
               "the boot failed: assets: key \"Templates/Controls/control\": no resource"},
        Damage{"MissingCameraTemplate", "Templates/Cameras/camera.main.yaml", "", false, "camera.main"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
