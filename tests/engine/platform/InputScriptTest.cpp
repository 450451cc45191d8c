/*
 * Checks the text format for scripted input from parsing to playback and recording. Parsing turns
 * lines into a list of events with frame and line number, ordered by frame, and a bad line throws
 * an error that names the source, the line and the reason. The player hands the events of the
 * current frame to the world just before that frame runs. The recorder writes live events in the
 * same format, so its output must load back unchanged, apart from events the format doesn't hold.
 * Error texts are compared whole, so a change of wording has to be made here too.
 */
#include "engine/platform/InputScript.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/World.h"

using Engine::InputEvent;
using Engine::Key;
using Engine::Platform::InputScript;
using Engine::Platform::InputScriptError;
using Engine::Platform::InputScriptPlayer;
using T = InputEvent::Type;

namespace {

TEST(InputScriptTest, ParsesEveryInputKindWithCommentsAndBlankLines) {
  // Besides the kinds of input, this text mixes in leading blanks, a tab, a comment after an input
  // and a CRLF line end.
  const auto script = InputScript::Parse(
      "# warm-up\n"
      "\n"
      "3 down 540 960\n"
      "  4\tmove 600.5 900   # drag right\n"
      "5 up 600.5 900\r\n"
      "10 tap 0 1920\n"
      "20 key escape\n"
      "20 key space\n",
      "run.script");
  struct Expected {
    int frame;
    T type;
    glm::vec2 position;
    Key key;
    int line;
  };
  const std::vector<Expected> expected = {
      {3, T::PointerDown, {540, 960}, Key::Escape, 3},   {4, T::PointerMove, {600.5f, 900}, Key::Escape, 4},
      {5, T::PointerUp, {600.5f, 900}, Key::Escape, 5},  {10, T::PointerDown, {0, 1920}, Key::Escape, 6},
      {11, T::PointerUp, {0, 1920}, Key::Escape, 6},     {20, T::KeyDown, {}, Key::Escape, 7},
      {20, T::KeyDown, {}, Key::Space, 8},               {21, T::KeyUp, {}, Key::Escape, 7},
      {21, T::KeyUp, {}, Key::Space, 8},
  };
  // Stops on a wrong count, so the loop below can't index past the end.
  ASSERT_EQ(script.inputs().size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    const auto& got = script.inputs()[i];
    EXPECT_EQ(got.frame, expected[i].frame);
    EXPECT_EQ(got.event.type, expected[i].type);
    EXPECT_EQ(got.line, expected[i].line);
    if (got.event.type == T::KeyDown || got.event.type == T::KeyUp) EXPECT_EQ(got.event.key, expected[i].key);
    else EXPECT_EQ(got.event.position, expected[i].position);
  }
}

TEST(InputScriptTest, InputsOfOneFrameKeepTheirWrittenOrderAcrossLines) {
  // The tap's release lands on frame 6 before the later line's press there.
  const auto script = InputScript::Parse("6 down 1 1\n5 tap 2 2\n", "f");
  ASSERT_EQ(script.inputs().size(), 3u);
  EXPECT_EQ(script.inputs()[0].frame, 5);
  EXPECT_EQ(script.inputs()[1].event.type, T::PointerDown);
  EXPECT_EQ(script.inputs()[1].line, 1);
  EXPECT_EQ(script.inputs()[2].event.type, T::PointerUp);
  EXPECT_EQ(script.inputs()[2].line, 2);
}

struct BadLine {
  const char* text;
  const char* message;
};

void PrintTo(const BadLine& b, std::ostream* os) { *os << '"' << b.text << '"'; }

class InputScriptBadLineTest : public ::testing::TestWithParam<BadLine> {};

TEST_P(InputScriptBadLineTest, FailsWithFileLineAndReason) {
  // The bad line sits third, after a comment and a good line, so the expected number 3 shows that
  // comment lines are counted.
  const std::string text = std::string("# header\n0 move 1 1\n") + GetParam().text + "\n9 move 1 1\n";
  try {
    InputScript::Parse(text, "levels/run.script");
    FAIL() << "accepted: " << GetParam().text;
  } catch (const InputScriptError& e) {
    EXPECT_EQ(std::string(e.what()), std::string("levels/run.script:3: ") + GetParam().message);
  }
}

// A tap on frame 2147483647 is refused because its release would need the next frame, which no int
// can hold. A frame number that doesn't fit an int at all is reported as no number. A word has to
// be a number to its end, hence '10px' fails, and 'nan' is refused too. The canvas edges
// themselves are allowed: an earlier test taps at 0 1920, while 1081 and -1 are out.
INSTANTIATE_TEST_SUITE_P(
    Lines, InputScriptBadLineTest,
    ::testing::Values(BadLine{"down 1 1", "expected a frame number, got 'down'"},
                      BadLine{"1.5 down 1 1", "expected a frame number, got '1.5'"},
                      BadLine{"-2 down 1 1", "frame -2 is negative"},
                      BadLine{"99999999999 down 1 1", "expected a frame number, got '99999999999'"},
                      BadLine{"2147483647 tap 1 1", "frame 2147483647 is too large"},
                      BadLine{"4", "missing the input after the frame number"},
                      BadLine{"4 jump 1 1", "unknown input 'jump' (down, up, move, tap, key, keydown or keyup)"},
                      BadLine{"4 DOWN 1 1", "unknown input 'DOWN' (down, up, move, tap, key, keydown or keyup)"},
                      BadLine{"4 down 1", "'down' takes X and Y"},
                      BadLine{"4 tap 1 2 3", "'tap' takes X and Y"},
                      BadLine{"4 move 1 y", "'y' is not a number"},
                      BadLine{"4 up 10px 5", "'10px' is not a number"},
                      BadLine{"4 down nan 5", "'nan' is not a number"},
                      BadLine{"4 down 1081 5", "x 1081 is outside the 1080 x 1920 canvas"},
                      BadLine{"4 down 5 -1", "y -1 is outside the 1080 x 1920 canvas"},
                      BadLine{"4 key", "'key' takes one key name (escape or space)"},
                      BadLine{"4 key escape now", "'key' takes one key name (escape or space)"},
                      BadLine{"4 key enter", "unknown key 'enter' (escape or space)"}));

// Outside text in a bad line is quoted, its control bytes escaped, and a huge word cut short.
TEST(InputScriptTest, HostileWordsAreQuotedEscapedAndCut) {
  struct Case {
    std::string line;
    std::string message;
  };
  // The first line is built with its length, 11, because a string made from the bare literal would
  // end at the zero byte. Long words are cut to 40 characters, with the dots placed after the
  // closing quote.
  const Case cases[] = {
      {std::string("4 ju\0mp 1 1", 11), "f:1: unknown input 'ju\\0mp' (down, up, move, tap, key, keydown or keyup)"},
      {"4 key \x1b[2J", "f:1: unknown key '\\x1b[2J' (escape or space)"},
      {"4 " + std::string(1000000, 'w') + " 1 1", "f:1: unknown input '" + std::string(40, 'w') + "'... (down, up, move, tap, key, keydown or keyup)"},
      {std::string(1000000, '7') + " tap 1 1", "f:1: expected a frame number, got '" + std::string(40, '7') + "'..."},
  };
  for (const Case& c : cases) {
    try {
      InputScript::Parse(c.line, "f");
      // Records the failure without leaving the test, so the remaining cases still run.
      ADD_FAILURE() << "accepted";
    } catch (const InputScriptError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

TEST(InputScriptTest, AnUnreadableFileIsNamed) {
  const std::string missing = "/nonexistent/kestro/input.script";
  // The inner catch checks the message and throws again, so that EXPECT_THROW still sees the
  // exception.
  EXPECT_THROW(
      {
        try {
          InputScript::Load(missing);
        } catch (const InputScriptError& e) {
          EXPECT_EQ(std::string(e.what()), missing + ": cannot read the input script");
          throw;
        }
      },
      InputScriptError);
  // A directory exists and may even open as a stream, but it can't be read as a script, so it has
  // to fail as well.
  EXPECT_THROW(InputScript::Load(std::filesystem::temp_directory_path().string()), InputScriptError);
}

TEST(InputScriptTest, LoadNamesTheFileInLineErrors) {
  const auto file = std::filesystem::temp_directory_path() / fmt::format("kestro-script-{}.txt", ::getpid());
  // The temporary stream closes at the end of this statement, so the whole text is on disk before
  // Load reads it.
  std::ofstream(file) << "1 tap 5 5\n2 key tab\n";
  try {
    InputScript::Load(file.string());
    ADD_FAILURE() << "accepted a bad key";
  } catch (const InputScriptError& e) {
    EXPECT_EQ(std::string(e.what()), file.string() + ":2: unknown key 'tab' (escape or space)");
  }
  std::filesystem::remove(file);
}

// Records what the world's input state was in each frame.
class InputProbe : public Engine::Behaviour {
 public:
  // Belongs to the test. Update uses it without a check, so it has to be set before the first
  // frame.
  std::vector<std::string>* seen = nullptr;
  // Adds one line per frame, with the words in a fixed order that the expected strings rely on.
  // The down and up words stand for changes in this frame, "pressed" for the state that lasts.
  void Update() override {
    const auto& in = world().input();
    std::string s = std::to_string(world().time().frameCount) + ":";
    if (in.pointerDownThisFrame()) s += " down";
    if (in.pointerUpThisFrame()) s += " up";
    if (in.pointerPressed()) s += " pressed";
    if (in.GetKeyDown(Key::Escape)) s += " escape-down";
    if (in.GetKeyUp(Key::Escape)) s += " escape-up";
    s += fmt::format(" @{},{}", in.pointerPosition().x, in.pointerPosition().y);
    seen->push_back(s);
  }
};

TEST(InputScriptPlayerTest, InjectsEachFramesInputThroughTheWorldsInputStep) {
  Engine::World world(1);
  std::vector<std::string> seen;
  world.CreateObject("probe").AddComponent<InputProbe>().seen = &seen;
  InputScriptPlayer player(InputScript::Parse("1 tap 100 200\n3 move 7 8\n3 key escape\n", "f"));
  // Events go in before the frame that should see them. The last one is the key release on frame
  // 4, so six frames also show frame 5, where the up flag has cleared and the position stays.
  for (int i = 0; i < 6; ++i) {
    player.InjectFrame(world);
    world.Frame();
  }
  EXPECT_TRUE(player.finished());
  const std::vector<std::string> expected = {
      "0: @0,0", "1: down pressed @100,200", "2: up @100,200", "3: escape-down @7,8", "4: escape-up @7,8",
      "5: @7,8"};
  EXPECT_EQ(seen, expected);
}

}  // namespace

namespace {

TEST(InputScriptTest, HeldKeysAreWrittenAsKeydownAndKeyup) {
  const auto s = Engine::Platform::InputScript::Parse("5 keydown space\n9 keyup space\n", "held.txt");
  // Two events, not four: unlike 'key', these words add no release or press of their own.
  ASSERT_EQ(s.inputs().size(), 2u);
  EXPECT_EQ(s.inputs()[0].frame, 5);
  EXPECT_EQ(s.inputs()[0].event.type, Engine::InputEvent::Type::KeyDown);
  EXPECT_EQ(s.inputs()[1].frame, 9);
  EXPECT_EQ(s.inputs()[1].event.type, Engine::InputEvent::Type::KeyUp);
  EXPECT_EQ(s.inputs()[1].event.key, Engine::Key::Space);
}

TEST(InputRecorderTest, WhatItWritesReadsBackAsTheSameEventsOnTheSameFrames) {
  using T = Engine::InputEvent::Type;
  const std::string path = ::testing::TempDir() + "/recorded.script";
  Engine::Platform::InputRecorder recorder;
  // The note passed here must end up as something the parser skips, since the count below leaves
  // no room for it.
  ASSERT_TRUE(recorder.Open(path, "seed 4"));
  // 901 / 3 has no exact decimal form, so it comes back equal only if enough digits are written.
  const std::vector<Engine::InputEvent> first = {{T::PointerDown, {540.25f, 900.125f}},
                                                 {T::PointerMove, {541.0f, 901.0f / 3.0f}}};
  const std::vector<Engine::InputEvent> second = {{T::KeyDown, {}, Engine::Key::Space},
                                                  {T::Focus, {}, Engine::Key::Escape, true},
                                                  {T::PointerUp, {12.0f, 1919.5f}}};
  recorder.RecordFrame(3, first);
  recorder.RecordFrame(7, second);
  // Closing first makes sure that the recorded text is complete in the file before it is loaded.
  recorder.Close();
  const auto s = Engine::Platform::InputScript::Load(path);
  ASSERT_EQ(s.inputs().size(), 4u) << "focus is not script input";
  EXPECT_EQ(s.inputs()[0].frame, 3);
  EXPECT_EQ(s.inputs()[0].event.position, first[0].position);
  EXPECT_EQ(s.inputs()[1].event.position, first[1].position) << "positions survive exactly";
  EXPECT_EQ(s.inputs()[2].frame, 7);
  EXPECT_EQ(s.inputs()[2].event.type, T::KeyDown);
  EXPECT_EQ(s.inputs()[3].event.type, T::PointerUp);
  // Index 3 matches second[2] because the focus event between the key and the release was dropped.
  EXPECT_EQ(s.inputs()[3].event.position, second[2].position);
}

}  // namespace
