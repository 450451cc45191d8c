#pragma once
// Input scripts: recorded or hand-written input for headless runs (kestro --script FILE). One
// input per line: the frame number (as Time::frameCount counts, from 0), then one of
//   down X Y | up X Y | move X Y | tap X Y | key KEY | keydown KEY | keyup KEY   (KEY: escape, space)
// X and Y are canvas units of the 1080 x 1920 canvas, origin bottom-left, y up. A tap is a press
// at that frame and a release at the next; a key is pressed at that frame and released at the
// next; keydown and keyup press and release it on their own frames (a held key). '#' starts a comment; blank lines are allowed. A bad line fails with "file:line: reason".
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Input.h"

namespace Engine {
class World;
}

namespace Engine::Platform {

class InputScriptError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct ScriptedInput {
  int frame = 0;
  InputEvent event;
  int line = 0;  // where it was written
};

class InputScript {
 public:
  // Throws InputScriptError for a bad line; `fileName` is used in the message.
  static InputScript Parse(std::string_view text, const std::string& fileName);
  // Reads and parses a file; an unreadable file is an InputScriptError too.
  static InputScript Load(const std::string& path);

  // Ordered by frame; inputs of one frame keep the order they were written in.
  const std::vector<ScriptedInput>& inputs() const { return inputs_; }

 private:
  std::vector<ScriptedInput> inputs_;
};

// Feeds a script into the world the way the window feeds real input: call InjectFrame before
// each World::Frame(); the world applies the queued events at its input step.
class InputScriptPlayer {
 public:
  explicit InputScriptPlayer(InputScript script) : script_(std::move(script)) {}

  // Queues every input of the frame about to run (and any earlier one not yet given).
  void InjectFrame(World& world);
  bool finished() const { return next_ >= script_.inputs().size(); }
  const InputScript& script() const { return script_; }

 private:
  InputScript script_;
  std::size_t next_ = 0;
};

// Writes the input of a run as a script (kestro --record FILE): every pointer and key event
// applied in a frame, under that frame's number, so that --script replays the run.
class InputRecorder {
 public:
  // False when the file cannot be written. `header` is written at the top as a comment (the
  // run's seed, say).
  bool Open(const std::string& path, const std::string& header);
  // The events the world applied at the input step of `frame` (World::input().frameEvents()).
  void RecordFrame(int frame, const std::vector<InputEvent>& events);
  void Close();
  bool isOpen() const { return out_.is_open(); }

 private:
  std::ofstream out_;
};

}  // namespace Engine::Platform
