/*
 * Loads settings from a folder and checks what callers get back: a typed record read from
 * settings.yaml, and assets made from other files, found by name or by class. The fixture creates
 * a temporary folder and points the manager at it; a test writes its files and then triggers
 * loading, either through Initialize or by its first access. What was loaded belongs to the
 * Runtime, so a new Runtime starts over. Further fixtures build on this one to feed in damaged
 * text, deliver remote JSON to a loaded asset, and resolve references to audio clips and mixer
 * groups.
 */
#include "framework/resources/settings/SettingsManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <unistd.h>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/DataError.h"
#include "framework/core/Events.h"
#include "framework/core/Exceptions.h"
#include "framework/core/Runtime.h"
#include "framework/resources/settings/application/Application.h"
#include "framework/resources/settings/application/Music.h"
#include "framework/resources/settings/application/Sound.h"

namespace Kestro::Managers {

// A game's own application settings, as the game derives them.
class GameApplicationSettings : public Settings::Application::Application {
  KESTRO_REFLECTED(GameApplicationSettings)

 public:
  // These defaults stay in place for fields that an asset file leaves out.
  int lives = 3;
  float speed = 1.5f;
  std::string title = "race";
};
KESTRO_TYPE(GameApplicationSettings, "Kestro.Tests.GameApplicationSettings", Settings::Application::Application)
void GameApplicationSettings::Reflect(Engine::TypeBuilder<GameApplicationSettings>& t) {
  // The names given here are the keys accepted from asset files and remote JSON. An unknown key is
  // an error in an asset file but is ignored in a remote delivery.
  t.field("lives", &GameApplicationSettings::lives)
      .field("speed", &GameApplicationSettings::speed)
      .field("title", &GameApplicationSettings::title);
}

namespace {

namespace fs = std::filesystem;
using Settings::Application::Application;
using Settings::Application::Music;
using Settings::Application::Sound;

// A complete, valid file for tests about something else, so that a failure there comes from the
// asset under test. It lists two leaderboards so that an index past the first can be checked.
constexpr const char* kSettingsFile = R"(meta:
  index: com.example.game
audio:
  sound: {isEnableByDefault: true}
  music: {isEnableByDefault: false}
vibration:
  isEnableByDefault: true
services:
  leaderboards: [board.one, board.two]
  achievements: []
purchases:
  products: [coins.small]
)";

// An asset folder of its own per test, written file by file.
class SettingsFolder : public ::testing::Test {
 protected:
  // A new runtime per test means that nothing loaded by one test, nor a failed load, is seen by
  // the next.
  Runtime runtime;
  // The process id and the test's name keep folders apart when several test processes run at once.
  fs::path root = fs::temp_directory_path() / ("kestro-settings-" + std::to_string(::getpid()) + "-" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());

  SettingsFolder() {
    // Process ids are reused, so a folder left by an aborted run could otherwise add its files to
    // this test.
    fs::remove_all(root);
    fs::create_directories(root / "Settings");
    // Must come before the first access to the settings, because that access loads the folder.
    SettingsManager::SetResourceRoot(root);
  }
  ~SettingsFolder() override { fs::remove_all(root); }

  // The stream is a temporary that closes at the end of the statement, so the text is on disk when
  // Write returns.
  void Write(const std::string& name, const std::string& text) { std::ofstream(root / "Settings" / name) << text; }
};

// The shipped folder's application settings are the game's class, which only the game's binaries
// know (the game's tests load the shipped folder); this copy holds the framework's own assets.
TEST_F(SettingsFolder, TheShippedAssetsLoad) {
  SettingsManager::SetResourceRoot(fs::path(KESTRO_SOURCE_DIR) / "tests/framework/fixtures/assets");
  // Starts from a value other than 60, so the check further down proves that loading sets the
  // frame rate.
  runtime.world().time().targetFrameRate = 30;
  ASSERT_TRUE(runtime.EnsureClassInitialised(SettingsManager::bootKey));

  const Settings::Settings& s = SettingsManager::settings();
  EXPECT_EQ(s.meta.index, "com.kestro.vault");
  EXPECT_TRUE(s.audio.sound.isEnableByDefault);
  EXPECT_TRUE(s.audio.music.isEnableByDefault);
  EXPECT_TRUE(s.vibration.isEnableByDefault);
  EXPECT_FALSE(SettingsManager::GetServicesLeaderboardID(0).empty());
  EXPECT_EQ(runtime.world().time().targetFrameRate, 60);

  // The settings file and the engine's layer and physics tables are not assets.
  std::vector<std::string> names;
  for (const auto& [name, asset] : SettingsManager::GetSettings()) names.push_back(name);
  EXPECT_EQ(names, (std::vector<std::string>{"settings.application", "settings.music", "settings.sound"}));
  // Compares addresses: both lookups must reach one shared object and not equal copies.
  EXPECT_EQ(&SettingsManager::GetSettings("settings.sound"), &SettingsManager::GetSettings<Sound>());
  const Settings::SpatialSettings& spatial = SettingsManager::GetSettings<Sound>().globalSpatialSettings;
  EXPECT_EQ(spatial.spread, 360);
  EXPECT_FLOAT_EQ(spatial.maxDistance, 300.0f);
  EXPECT_FLOAT_EQ(spatial.VolumeAt(0.25f), 0.75f);
}

TEST_F(SettingsFolder, MissingKeysReadAsEmptyValues) {
  // Leaves keys out at two depths: index and music are missing inside their mappings, while
  // vibration, services and purchases are missing altogether. Both read as false, empty text or an
  // empty list.
  Write("settings.yaml", "meta: {}\naudio:\n  sound: {isEnableByDefault: true}\n");
  const Settings::Settings& s = SettingsManager::settings();
  EXPECT_EQ(s.meta.index, "");
  EXPECT_TRUE(s.audio.sound.isEnableByDefault);
  EXPECT_FALSE(s.audio.music.isEnableByDefault);
  EXPECT_FALSE(s.vibration.isEnableByDefault);  // no vibration mapping at all
  EXPECT_TRUE(s.services.leaderboards.empty());
  EXPECT_TRUE(s.purchases.products.empty());
  // With an empty list even index 0 is out of range; the missing list itself was no error.
  EXPECT_THROW(SettingsManager::GetServicesLeaderboardID(0), std::out_of_range);
}

TEST_F(SettingsFolder, ExtraKeysAtAnyLevelAreIgnored) {
  // Places unknown keys at the top level and inside meta, audio, sound, vibration and services,
  // with scalars, lists and nested mappings as values. The known keys beside them must still be
  // read correctly.
  Write("settings.yaml", R"(meta:
  index: com.example.game
  region: eu
audio:
  volume: 0.5
  sound: {isEnableByDefault: true, curve: [1, 2]}
  music: {isEnableByDefault: true}
vibration:
  isEnableByDefault: true
  pattern: {on: 10, off: [20, 30]}
services:
  leaderboards: [board.one]
  extra: {nested: {deeper: true}}
newSection: {deep: [1, {x: 2}]}
)");
  const Settings::Settings& s = SettingsManager::settings();
  EXPECT_EQ(s.meta.index, "com.example.game");
  EXPECT_TRUE(s.audio.sound.isEnableByDefault);
  EXPECT_TRUE(s.audio.music.isEnableByDefault);
  EXPECT_TRUE(s.vibration.isEnableByDefault);
  EXPECT_EQ(SettingsManager::GetServicesLeaderboardID(0), "board.one");
}

TEST_F(SettingsFolder, LeaderboardsAreAddressedByIndex) {
  Write("settings.yaml", kSettingsFile);
  EXPECT_EQ(SettingsManager::GetServicesLeaderboardID(0), "board.one");
  EXPECT_EQ(SettingsManager::GetServicesLeaderboardID(1), "board.two");
  EXPECT_THROW(SettingsManager::GetServicesLeaderboardID(2), std::out_of_range);
  // A negative index must fail in the same way as one past the end.
  EXPECT_THROW(SettingsManager::GetServicesLeaderboardID(-1), std::out_of_range);
}

TEST_F(SettingsFolder, BadSettingsTextFailsWithFileLineAndKey) {
  Write("settings.yaml", "meta:\n  index: com.example\nvibration:\n  isEnableByDefault: maybe\n");
  try {
    (void)SettingsManager::settings();
    FAIL() << "a bad settings file loaded";
  } catch (const Engine::IO::DataError& error) {
    EXPECT_NE(error.file().find("settings.yaml"), std::string::npos) << error.what();
    // Lines count from 1: the bad value "maybe" stands on the fourth line of the text, below meta,
    // index and vibration.
    EXPECT_EQ(error.line(), 4);
    EXPECT_NE(error.key().find("isEnableByDefault"), std::string::npos) << error.key();
  }
  // The manager stays unusable for the rest of the run.
  EXPECT_THROW(SettingsManager::GetSettings(), Exceptions::Exception);
}

TEST_F(SettingsFolder, AMissingSettingsFileFails) {
  // The asset present is valid, so the absent settings.yaml is what makes loading fail.
  Write("settings.music.yaml", "class: Kestro.Settings.Application.Music\n");
  EXPECT_THROW(SettingsManager::Initialize(), Engine::IO::DataError);
}

TEST_F(SettingsFolder, AnAssetWithAnUnknownFieldFailsWithItsFile) {
  Write("settings.yaml", kSettingsFile);
  Write("settings.application.yaml", "class: Kestro.Tests.GameApplicationSettings\nlives: 4\nlivez: 5\n");
  try {
    SettingsManager::Initialize();
    FAIL() << "an asset with a misspelt field loaded";
  } catch (const Engine::IO::DataError& error) {
    EXPECT_NE(error.file().find("settings.application.yaml"), std::string::npos) << error.what();
    EXPECT_EQ(error.line(), 3);
  }
}

TEST_F(SettingsFolder, AssetsAreFoundByNameAndByClass) {
  Write("settings.yaml", kSettingsFile);
  Write("settings.music.yaml", "class: Kestro.Settings.Application.Music\n");
  // JSON assets load beside YAML ones. An asset's name is its file name without the last
  // extension, so this one becomes settings.sound.
  Write("settings.sound.json", R"({"class": "Kestro.Settings.Application.Sound", "globalSpatialSettings": {"spread": 90}})");
  Write("notes.txt", "not an asset");
  // Counts the music and sound assets; settings.yaml and notes.txt are not assets.
  EXPECT_EQ(SettingsManager::GetSettings().size(), 2u);
  Sound& sound = SettingsManager::GetSettings<Sound>();
  EXPECT_EQ(&SettingsManager::GetSettings("settings.sound"), &sound);
  EXPECT_EQ(sound.globalSpatialSettings.spread, 90);
  EXPECT_EQ(sound.globalSpatialSettings.dopplerLevel, 1);  // not in the file: the record's default
  EXPECT_EQ(&SettingsManager::GetSettings<Music>(), &SettingsManager::GetSettings("settings.music"));
  EXPECT_THROW(SettingsManager::GetSettings("settings.store"), std::out_of_range);
}

TEST_F(SettingsFolder, AFrameworkClassFindsTheGamesSubclass) {
  Write("settings.yaml", kSettingsFile);
  Write("settings.application.yaml", "class: Kestro.Tests.GameApplicationSettings\nlives: 7\n");
  Application& application = SettingsManager::GetSettings<Application>();
  EXPECT_EQ(&application, &SettingsManager::GetSettings("settings.application"));
  // The request names the framework's class, and the object behind the returned reference must be
  // the full game class. Its extra fields are then reachable by asking for the game's class.
  EXPECT_EQ(&application.GetType(), &GameApplicationSettings::StaticType());
  EXPECT_EQ(SettingsManager::GetSettings<GameApplicationSettings>().lives, 7);
}

TEST_F(SettingsFolder, AnExactClassComesBeforeASubclassAndSubclassesGoInLoadOrder) {
  Write("settings.yaml", kSettingsFile);
  // The prefixes a, b and c fix the load order. For Application, the exact match b.framework wins
  // although its subclass a.game loaded earlier. For BaseSettings none of the three is an exact
  // match, so the first one loaded, a.game, is returned.
  Write("a.game.yaml", "class: Kestro.Tests.GameApplicationSettings\n");
  Write("b.framework.yaml", "class: Kestro.Settings.Application.Application\n");
  Write("c.music.yaml", "class: Kestro.Settings.Application.Music\n");
  EXPECT_EQ(&SettingsManager::GetSettings<Application>(), &SettingsManager::GetSettings("b.framework"));
  EXPECT_EQ(&SettingsManager::GetSettings<Settings::BaseSettings>(), &SettingsManager::GetSettings("a.game"));
}

TEST_F(SettingsFolder, AMissingClassNamesItselfInTheMessage) {
  Write("settings.yaml", kSettingsFile);
  Write("settings.sound.yaml", "class: Kestro.Settings.Application.Sound\n");
  try {
    (void)SettingsManager::GetSettings<Music>();
    FAIL() << "no music settings, yet some were found";
  } catch (const std::out_of_range& error) {
    // The message carries the full registered class name, so a log shows which settings are
    // missing.
    EXPECT_STREQ(error.what(), "Kestro.Settings.Application.Music was not present in the dictionary");
  }
}

TEST_F(SettingsFolder, TwoAssetsOfOneNameFail) {
  Write("settings.yaml", kSettingsFile);
  Write("settings.music.yaml", "class: Kestro.Settings.Application.Music\n");
  // Has the same name as the YAML file once the extension is cut, but another class, so the clash
  // can come from the name alone.
  Write("settings.music.json", R"({"class": "Kestro.Settings.Application.Sound"})");
  try {
    SettingsManager::Initialize();
    FAIL() << "two assets named settings.music loaded";
  } catch (const std::invalid_argument& error) {
    EXPECT_NE(std::string(error.what()).find("settings.music"), std::string::npos) << error.what();
  }
  // The failed load is remembered: a later access throws the framework's exception and does not
  // try again or hand out the music asset that was read.
  EXPECT_THROW(SettingsManager::GetSettings<Music>(), Exceptions::Exception);
}

TEST_F(SettingsFolder, TwoAssetsOfOneClassFail) {
  Write("settings.yaml", kSettingsFile);
  // The two names differ here, so the shared class alone causes the failure. Lookup by class would
  // otherwise have two equal candidates.
  Write("first.yaml", "class: Kestro.Settings.Application.Music\n");
  Write("second.yaml", "class: Kestro.Settings.Application.Music\n");
  try {
    SettingsManager::Initialize();
    FAIL() << "two music assets loaded";
  } catch (const std::invalid_argument& error) {
    EXPECT_NE(std::string(error.what()).find("Kestro.Settings.Application.Music"), std::string::npos) << error.what();
  }
}

TEST_F(SettingsFolder, TwoAssetsOfOneClassNameBothFiles) {
  Write("settings.yaml", kSettingsFile);
  Write("first.yaml", "class: Kestro.Settings.Application.Music\n");
  Write("second.yaml", "class: Kestro.Settings.Application.Music\n");
  try {
    SettingsManager::Initialize();
    FAIL() << "two music assets loaded";
  } catch (const std::invalid_argument& error) {
    const std::string what = error.what();
    // The message lists the clashing files in load order, joined by "and", with their folder, so
    // both can be found.
    EXPECT_NE(what.find("Settings/first.yaml and "), std::string::npos) << what;
    EXPECT_NE(what.find("Settings/second.yaml"), std::string::npos) << what;
  }
}

TEST_F(SettingsFolder, AnAssetThatLostItsClassIsAnError) {
  Write("settings.yaml", kSettingsFile);
  Write("layers.yaml", "0: Default\n");  // a table, not an asset
  // Unlike the table above, which is skipped, this file must not be passed over quietly: its
  // settings would then be missing with no hint why.
  Write("settings.music.yaml", "isEnableByDefault: true\n");
  try {
    SettingsManager::Initialize();
    FAIL() << "a settings asset without a class was skipped";
  } catch (const Engine::IO::DataError& error) {
    // Checks the whole text, since it tells the reader the file, the line, the key and what is
    // wrong with it.
    EXPECT_NE(std::string(error.what()).find("Settings/settings.music.yaml:1: key \"class\": a data asset must name its class"),
              std::string::npos)
        << error.what();
  }
}

// A damaged settings file: too deep, or a few lines of aliases that expand to gigabytes.
class HostileSettingsText : public SettingsFolder {
 protected:
  // Passes if the text is refused with a DataError that names settings.yaml. Another exception
  // type, a crash or an accepted file fails the test.
  void ExpectRefused(const std::string& text) {
    Write("settings.yaml", text);
    try {
      SettingsManager::Initialize();
      FAIL() << "accepted";
    } catch (const Engine::IO::DataError& error) {
      EXPECT_NE(std::string(error.what()).find("Settings/settings.yaml:"), std::string::npos) << error.what();
    }
  }
};

// A million opening brackets would exhaust the stack of a recursive reader that has no depth
// limit.
TEST_F(HostileSettingsText, NestedAMillionDeep) { ExpectRefused(std::string(1000000, '[')); }

TEST_F(HostileSettingsText, AliasesAppendedThatExpandToBillions) {
  // The first list has ten items. The eight lists that follow hold ten references to the one
  // before, so the last stands for 10 to the power of 9 items, although the text is just nine
  // lines long.
  std::string bomb = "\nbomb0: &b0 [x, x, x, x, x, x, x, x, x, x]\n";
  for (int i = 1; i < 9; ++i) {
    const std::string prev = "*b" + std::to_string(i - 1);
    bomb += "bomb" + std::to_string(i) + ": &b" + std::to_string(i) + " [" + prev;
    for (int k = 0; k < 9; ++k) bomb += ", " + prev;
    bomb += "]\n";
  }
  // The added keys follow a valid file and are unknown ones, which are normally ignored, so it
  // must be their expansion that gets refused.
  ExpectRefused(kSettingsFile + bomb);
}

class RemoteConfiguration : public SettingsFolder {
 protected:
  // Points to the asset held by the settings manager; the fixture does not own it.
  GameApplicationSettings* application = nullptr;
  void SetUp() override {
    Write("settings.yaml", kSettingsFile);
    // Lives 4 and speed 2.0 differ from the class defaults 3 and 1.5, so a reset to defaults would
    // be noticed. The title is left out and keeps its default "race".
    Write("settings.application.yaml", "class: Kestro.Tests.GameApplicationSettings\nlives: 4\nspeed: 2.0\n");
    // This first access loads the folder, so the asset exists before a test sends its delivery.
    application = &SettingsManager::GetSettings<GameApplicationSettings>();
    // Drops messages from loading, so a later search of the log finds what the delivery wrote.
    runtime.world().log().ClearRecent();
  }
  void ExpectUnchanged() const {
    EXPECT_EQ(application->lives, 4);
    EXPECT_FLOAT_EQ(application->speed, 2.0f);
    EXPECT_EQ(application->title, "race");
  }
};

TEST_F(RemoteConfiguration, OneNumericFieldChangesOnlyThatField) {
  // A delivery overlays the loaded asset: fields it does not name keep their values from the file
  // or the class, and a successful one writes no warning.
  Events::RemoteParametersReceived()(R"({"speed": 3.25})");
  EXPECT_FLOAT_EQ(application->speed, 3.25f);
  EXPECT_EQ(application->lives, 4);
  EXPECT_EQ(application->title, "race");
  // Every caller sees the shared asset.
  EXPECT_EQ(&SettingsManager::GetSettings<Application>(), application);
  EXPECT_FALSE(runtime.world().log().Contains("Remote parameters"));
}

TEST_F(RemoteConfiguration, MembersThatNameNoFieldAreIgnored) {
  // One known field is enough for the delivery to count. A delivery whose members are all unknown
  // is treated as a bad one in the next test.
  Events::RemoteParametersReceived()(R"({"lives": 9, "unknownThing": {"a": 1}})");
  EXPECT_EQ(application->lives, 9);
  EXPECT_FLOAT_EQ(application->speed, 2.0f);
}

// Bad deliveries: nothing changes and a warning says why.
TEST_F(RemoteConfiguration, BadDeliveriesChangeNothingAndWarn) {
  // The cases are cut-off JSON, plain text, a list in place of an object, an object with no known
  // field, a wrong type and empty text. In the fifth, the valid speed 9.5 comes before the bad
  // lives, and speed must still be 2.0 afterwards: a delivery is applied as a whole or not at all.
  for (const char* json : {R"({"speed": )", "not json at all", "[1, 2]", R"({"other": 1})",
                           R"({"speed": 9.5, "lives": "many"})", ""}) {
    runtime.world().log().ClearRecent();
    Events::RemoteParametersReceived()(json);
    ExpectUnchanged();
    EXPECT_TRUE(runtime.world().log().Contains("Remote parameters")) << json;
  }
}

// Outside input at its worst: nothing changes, a warning says why, and nothing crashes.
TEST_F(RemoteConfiguration, HostileDeliveriesChangeNothingAndWarn) {
  // The first two nest too deeply, the second under a key that names no field, so being unknown
  // does not exempt a value from the limit. The next two exceed the range of a float, about 3.4e38
  // either way, and the last is far too large for an int.
  const std::string deliveries[] = {std::string(1000000, '['), "{\"botNames\": " + std::string(100000, '[') + "}",
                                    R"({"speed": -1e39})", R"({"speed": 1e300})", "{\"lives\": " + std::string(1000000, '9') + "}"};
  for (const std::string& json : deliveries) {
    runtime.world().log().ClearRecent();
    Events::RemoteParametersReceived()(json);
    ExpectUnchanged();
    // Shows just the first 40 characters on failure, as some deliveries are a million characters
    // long.
    EXPECT_TRUE(runtime.world().log().Contains("Remote parameters ignored")) << json.substr(0, 40);
  }
}

TEST_F(RemoteConfiguration, FromJsonOverwriteReportsHowManyFieldsItNamed) {
  // Returns 2 for title and lives; "nope" matches no field and is not counted.
  EXPECT_EQ(application->FromJsonOverwrite(R"({"title": "sprint", "nope": 1, "lives": 2})"), 2);
  EXPECT_EQ(application->title, "sprint");
  EXPECT_EQ(application->lives, 2);
  // 1.5e12 does not fit in an int, whose limit is about 2.1e9. It must throw, not wrap or clamp,
  // and lives keeps its 2.
  EXPECT_THROW(application->FromJsonOverwrite(R"({"lives": 1.5e12})"), Engine::IO::DataError);
  EXPECT_EQ(application->lives, 2);
}

}  // namespace
}  // namespace Kestro::Managers

namespace Kestro::Managers {

// ---- audio references in settings assets ---------------------------------------------------------

// A settings asset that names a clip and a mixer group, as the game's sound settings do.
class SoundCueSettings : public Settings::BaseSettings {
  KESTRO_REFLECTED(SoundCueSettings)

 public:
  // An asset file gives a resource path for the clip and a name for the group; loading turns both
  // into these pointers. They stay null when the file leaves them out.
  Engine::Audio::AudioClip* cue = nullptr;
  Engine::Audio::AudioMixerGroup* group = nullptr;
};
KESTRO_TYPE(SoundCueSettings, "Kestro.Tests.SoundCueSettings", Settings::BaseSettings)
void SoundCueSettings::Reflect(Engine::TypeBuilder<SoundCueSettings>& t) {
  t.field("cue", &SoundCueSettings::cue).field("group", &SoundCueSettings::group);
}

namespace {

class AudioSettingsFolder : public SettingsFolder {
 protected:
  // Runs after the base constructor has emptied and recreated the folder, so the files written
  // here survive into the test.
  AudioSettingsFolder() {
    Write("settings.yaml", kSettingsFile);
    fs::create_directories(root / "Audio");
    std::ofstream(root / "Audio" / "beep.yaml") << "layers:\n  - {wave: sine, frequency: 440, duration: 0.25}\n";
    // The group names here are what an asset may refer to. GameFX sits below Master, and the
    // parameter volumeGameFX lets a test recognise this mixer.
    std::ofstream(root / "Audio" / "mixer.yaml")
        << "name: Main\ngroups:\n  - name: Master\n  - name: GameFX\n    parent: Master\n"
           "parameters:\n  - {name: volumeGameFX, group: GameFX, property: volume}\n";
  }
};

TEST_F(AudioSettingsFolder, AnAssetNamesClipsByResourcePathAndGroupsOfTheMixer) {
  struct Case {
    const char* group;
    const char* expected;
  };
  // A group can be given by its bare name or with the mixer's name in front: Main/GameFX and
  // GameFX lead to the same group, whose own name has no prefix.
  for (const Case c : {Case{"GameFX", "GameFX"}, Case{"Main/GameFX", "GameFX"}, Case{"Master", "Master"}}) {
    // Loading happens once per runtime, so each case needs a new one, and the resource root has to
    // be set again for it.
    Runtime fresh;
    SettingsManager::SetResourceRoot(root);
    Write("cue.yaml", std::string("class: Kestro.Tests.SoundCueSettings\ncue: Audio/beep\ngroup: ") + c.group + "\n");
    SettingsManager::Initialize();
    const auto& cue = SettingsManager::GetSettings<SoundCueSettings>();
    ASSERT_NE(cue.cue, nullptr) << c.group;
    // The recipe holds one layer of 0.25 seconds, so a clip of about that length shows that the
    // recipe was really used.
    EXPECT_NEAR(cue.cue->length(), 0.25f, 0.01f) << "synthesised from its recipe";
    ASSERT_NE(cue.group, nullptr) << c.group;
    EXPECT_EQ(cue.group->name(), c.expected);
    float volume = 1.0f;
    // GetFloat succeeds for a parameter the mixer knows, so this confirms that the group belongs
    // to the mixer read from the file.
    EXPECT_TRUE(cue.group->audioMixer()->GetFloat("volumeGameFX", volume)) << "the group's own mixer";
  }
}

TEST_F(AudioSettingsFolder, AMissingClipOrGroupFailsWithTheAssetsFileLineAndKey) {
  struct Case {
    const char* text;
    int line;
    const char* key;
  };
  // The expected line is that of the failing reference, not of the file's start: 2 for a bad cue,
  // 3 for a bad group below a good cue. A path that climbs out of the resource folder fails like a
  // missing clip.
  for (const Case c : {Case{"class: Kestro.Tests.SoundCueSettings\ncue: Audio/nothing\n", 2, "cue"},
                       Case{"class: Kestro.Tests.SoundCueSettings\ncue: Audio/beep\ngroup: Music\n", 3, "group"},
                       Case{"class: Kestro.Tests.SoundCueSettings\ncue: ../outside\n", 2, "cue"}}) {
    Runtime fresh;
    SettingsManager::SetResourceRoot(root);
    Write("cue.yaml", c.text);
    try {
      SettingsManager::Initialize();
      // Records the failure without leaving the test, so the remaining cases still run.
      ADD_FAILURE() << c.text << " loaded";
    } catch (const Engine::IO::DataError& error) {
      EXPECT_NE(error.file().find("cue.yaml"), std::string::npos) << error.what();
      EXPECT_EQ(error.line(), c.line) << error.what();
      EXPECT_EQ(error.key(), c.key) << error.what();
    }
  }
}

TEST_F(AudioSettingsFolder, ABadRecipeFailsWithTheRecipesOwnFileAndKey) {
  // The volume is a word where a number belongs. The asset that refers to this recipe is itself
  // correct.
  std::ofstream(root / "Audio" / "broken.yaml") << "layers:\n  - {wave: sine, frequency: 440, duration: 0.25, volume: loud}\n";
  Write("cue.yaml", "class: Kestro.Tests.SoundCueSettings\ncue: Audio/broken\n");
  try {
    SettingsManager::Initialize();
    FAIL() << "a broken recipe loaded";
  } catch (const std::runtime_error& error) {
    // The error must point to the recipe and its key and not stop at cue.yaml, where there is
    // nothing to correct.
    EXPECT_NE(std::string(error.what()).find("broken.yaml"), std::string::npos) << error.what();
    EXPECT_NE(std::string(error.what()).find("volume"), std::string::npos) << error.what();
  }
}

}  // namespace
}  // namespace Kestro::Managers
