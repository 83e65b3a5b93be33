#pragma once
// InputRecorder: writes what the player does as an input script (InputScript's format), so that
// a run played in the window can be played again, headless, to the same state. The header line
// holds the seed, the frame step and the screen size; then every frame has its "dt" line (the
// time that frame advanced by), followed by the events the platform's devices delivered in it
// (presses, drags and releases with their pointer, keys going down and up, focus, the window's
// close button) in the order they came. Each line is flushed as it is written: a killed or
// crashed run leaves every frame it began on disk. A change of the screen's size (a resized
// window, a turned phone) is a "size" line of the frame whose window events brought it.
//
//   auto* recorder = InputRecorder::Open(world, "play.txt", header, error);
//   recorder->BeginFrame(dt);  // before each world.Tick(dt)

#include <cstdio>
#include <string>

#include "engine/core/world_system.h"
#include "engine/platform/input_event.h"
#include "engine/ui/input_script.h"

namespace engine {

class World;

class InputRecorder : public WorldSystem {
 public:
  // Creates (or empties) the file, writes the header and installs the recorder in the World;
  // nullptr with a reason when the file cannot be written.
  static InputRecorder* Open(World& world, const std::string& file,
                             const InputScript::Header& header, std::string& error);
  InputRecorder(World& world, std::FILE* out, std::string file);
  ~InputRecorder() override;
  InputRecorder(const InputRecorder&) = delete;
  InputRecorder& operator=(const InputRecorder&) = delete;

  // The frame about to run and the time it is given (the World's fixed step when it has one).
  void BeginFrame(float wallDelta);
  const std::string& file() const { return file_; }
  long linesWritten() const { return lines_; }

 private:
  void Record(const InputEvent& event);
  void Write(const std::string& line);
  void RecordScreenChange();

  World& world_;
  std::FILE* out_;
  std::string file_;
  long lines_ = 0;
  Vec2 screen_{0, 0};
};

}  // namespace engine
