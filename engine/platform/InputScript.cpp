/*
 * Turns script text into a list of inputs sorted by frame, feeds that list to a world, and writes
 * the events of a live run in the same text form. Load reads a file and hands it to Parse, which
 * splits each line into words and lets LineParser check the numbers and throw with file and line.
 * InjectFrame relies on the sorted order to walk the list once. The recorder writes only
 * single-frame commands, while tap and key are shorthands that Parse expands into two events.
 */
#include "engine/platform/InputScript.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

#include <fmt/format.h>

#include "engine/core/World.h"
#include "engine/io/DataLimits.h"

namespace Engine::Platform {

namespace {

// Upper limits for Coordinate, themselves allowed: x 1080 and y 1920 are valid.
constexpr float kCanvasWidth = 1080.0f;
constexpr float kCanvasHeight = 1920.0f;

// Returns views into the line, so they last only as long as the script text. Counting '\r' as a
// blank lets files with Windows line ends parse: "10 tap 5 6\r" gives four words.
std::vector<std::string_view> Words(std::string_view line) {
  std::vector<std::string_view> words;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    std::size_t end = i;
    while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r') ++end;
    // Blanks at the end of a line leave i at the end with nothing after it, which must not become
    // an empty word.
    if (end > i) words.push_back(line.substr(i, end - i));
    i = end;
  }
  return words;
}

// A word of the script as a message shows it: quoted, control bytes escaped, cut short.
std::string Quote(std::string_view word) { return IO::QuoteText(word, 40, '\''); }

// Refers to the caller's file name instead of copying it, so it must not outlive that string.
struct LineParser {
  const std::string& file;
  int line;

  [[noreturn]] void Fail(std::string_view reason) const {
    throw InputScriptError(fmt::format("{}:{}: {}", file, line, reason));
  }

  int Frame(std::string_view word) const {
    int value = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    // from_chars stops at the first character it can't use, so the end is compared too: "12x" is
    // refused instead of read as 12. A number too big for int sets ec.
    if (ec != std::errc() || end != word.data() + word.size())
      Fail(fmt::format("expected a frame number, got {}", Quote(word)));
    if (value < 0) Fail(fmt::format("frame {} is negative", value));
    // tap and key put their release at frame + 1, which would overflow from the largest int.
    if (value == std::numeric_limits<int>::max()) Fail(fmt::format("frame {} is too large", value));
    return value;
  }

  float Coordinate(std::string_view word, float limit, char axis) const {
    float value = 0.0f;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    // from_chars accepts "inf" and "nan", and a NaN would pass both range comparisons below, hence
    // the isfinite test.
    if (ec != std::errc() || end != word.data() + word.size() || !std::isfinite(value))
      Fail(fmt::format("{} is not a number", Quote(word)));
    if (value < 0.0f || value > limit)
      Fail(fmt::format("{} {} is outside the 1080 x 1920 canvas", axis, IO::QuoteText(word, 40, '\0')));
    return value;
  }
};

}  // namespace

InputScript InputScript::Parse(std::string_view text, const std::string& fileName) {
  InputScript script;
  int lineNumber = 0;
  std::size_t start = 0;
  // After the last piece start becomes size + 1, which ends the loop. Text that ends in a newline
  // gives one more, empty line, which is skipped.
  while (start <= text.size()) {
    const std::size_t newline = std::min(text.find('\n', start), text.size());
    std::string_view line = text.substr(start, newline - start);
    start = newline + 1;
    ++lineNumber;
    // Cut before the words are split, so a comment may also follow an input on its line.
    if (const auto hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    const auto words = Words(line);
    if (words.empty()) continue;

    const LineParser p{fileName, lineNumber};
    const int frame = p.Frame(words[0]);
    if (words.size() < 2) p.Fail("missing the input after the frame number");
    const std::string_view command = words[1];
    auto add = [&](int atFrame, InputEvent event) { script.inputs_.push_back({atFrame, event, lineNumber}); };

    if (command == "down" || command == "up" || command == "move" || command == "tap") {
      if (words.size() != 4) p.Fail(fmt::format("{} takes X and Y", Quote(command)));
      const glm::vec2 at{p.Coordinate(words[2], kCanvasWidth, 'x'), p.Coordinate(words[3], kCanvasHeight, 'y')};
      using T = InputEvent::Type;
      if (command == "down") add(frame, {T::PointerDown, at});
      else if (command == "up") add(frame, {T::PointerUp, at});
      else if (command == "move") add(frame, {T::PointerMove, at});
      else {
        // "5 tap 100 200" becomes a press at frame 5 and a release at frame 6, both at the same
        // point.
        add(frame, {T::PointerDown, at});
        add(frame + 1, {T::PointerUp, at});
      }
    } else if (command == "key" || command == "keydown" || command == "keyup") {
      if (words.size() != 3) p.Fail(fmt::format("{} takes one key name (escape or space)", Quote(command)));
      Key key = Key::Escape;
      if (words[2] == "escape") key = Key::Escape;
      else if (words[2] == "space") key = Key::Space;
      else p.Fail(fmt::format("unknown key {} (escape or space)", Quote(words[2])));
      // key takes the first two branches, keydown only the first and keyup only the last, so "5
      // key space" presses at 5 and releases at 6.
      if (command != "keyup") add(frame, {InputEvent::Type::KeyDown, {}, key});
      if (command == "key") add(frame + 1, {InputEvent::Type::KeyUp, {}, key});
      if (command == "keyup") add(frame, {InputEvent::Type::KeyUp, {}, key});
    } else {
      p.Fail(fmt::format("unknown input {} (down, up, move, tap, key, keydown or keyup)", Quote(command)));
    }
  }
  // Needed even for a script written in order, because the releases of tap and key land one frame
  // later. Stability matters: with "5 tap 1 1" and then "6 down 2 2", the release at frame 6 stays
  // ahead of the new press.
  std::stable_sort(script.inputs_.begin(), script.inputs_.end(),
                   [](const ScriptedInput& a, const ScriptedInput& b) { return a.frame < b.frame; });
  return script;
}

bool InputRecorder::Open(const std::string& path, const std::string& header) {
  out_.open(path, std::ios::binary | std::ios::trunc);
  if (!out_) return false;
  // The header must be a single line, since only its start gets the '#'.
  out_ << "# " << header << "\n";
  return static_cast<bool>(out_);
}

void InputRecorder::RecordFrame(int frame, const std::vector<InputEvent>& events) {
  // Does nothing without an open file, so it can be called whether or not a run is recorded.
  if (!out_.is_open()) return;
  using T = InputEvent::Type;
  for (const InputEvent& e : events) {
    const char* key = e.key == Key::Space ? "space" : "escape";
    switch (e.type) {
      // The shortest text that reads back as the same float, so a replay presses the same point.
      case T::PointerDown: out_ << fmt::format("{} down {} {}\n", frame, e.position.x, e.position.y); break;
      case T::PointerUp: out_ << fmt::format("{} up {} {}\n", frame, e.position.x, e.position.y); break;
      case T::PointerMove: out_ << fmt::format("{} move {} {}\n", frame, e.position.x, e.position.y); break;
      case T::KeyDown: out_ << fmt::format("{} keydown {}\n", frame, key); break;
      case T::KeyUp: out_ << fmt::format("{} keyup {}\n", frame, key); break;
      default: break;  // focus, pause and quit are not input a script replays
    }
  }
}

void InputRecorder::Close() {
  if (out_.is_open()) out_.close();
}

InputScript InputScript::Load(const std::string& path) {
  // With an error code a missing path is simply not a folder, and the read check below reports it.
  // Folders are caught here because opening one as a stream can succeed.
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec))
    throw InputScriptError(fmt::format("{}: is a folder, not an input script", path));
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  if (in) text << in.rdbuf();
  // Only the input stream is checked: copying an empty file marks the text stream as failed but
  // not this one, so an empty file gives an empty script.
  if (!in || in.bad()) throw InputScriptError(fmt::format("{}: cannot read the input script", path));
  return Parse(text.str(), path);
}

void InputScriptPlayer::InjectFrame(World& world) {
  // Inputs are taken with <= and next_ only grows, so each is given once and none is lost if
  // frames are skipped: inputs at 0 and 3 both go in on a first call at frame 4.
  const int frame = world.time().frameCount;
  const auto& inputs = script_.inputs();
  while (next_ < inputs.size() && inputs[next_].frame <= frame) world.input().Inject(inputs[next_++].event);
}

}  // namespace Engine::Platform
