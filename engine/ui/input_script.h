#pragma once
// InputScript: plays input from a text file, one action per line, "FRAME ACTION ARGS", frames
// counted from 0 and "#" starting a comment:
//   run seed 7 step wall size 540x960   a recording's header (below); at most one, first
//   12 down 270 480      press at a screen point (pixels from the bottom-left)
//   13 drag 300 520      move the pressed pointer
//   14 up 300 520        release it (a third number names the pointer: 0 the mouse, touches 1..)
//   14 cancel 300 520 1  the system took the press away: it ends without a release
//   20 key R             press and release a key
//   21 keydown R         a key goes down (keyup R: it comes up), each in its own frame
//   22 focus lost        the app loses its focus (focus gained: gets it back)
//   23 dt 0.0169         the frame time the frame advanced by (a recording has one per frame)
//   24 size 600x900      the screen in pixels from this frame on (a resized window, a turned phone)
//   30 click btnRestart  press and release at the centre of the visible button of that name
//   40 screenshot a.png  save the frame's picture
//   45 open ShopWindow   open a window by its class name (close NAME closes it)
//   48 load Figures      load another scene by name, as the game loads scenes
//   50 quit              end the run after this frame
// Each action runs at the start of its frame as the platform's input events (pointer 0, the
// mouse), so it takes the path real input takes; actions of one frame run in the order of the
// file.
//
// A recording (InputRecorder) starts with the header "run" and its values, each optional:
// "seed N" the random seed, "step S" the fixed frame step the run used or "step wall" when each
// frame's time is on its "dt" line, "size WxH" the screen in pixels. A run that plays a recording
// applies them (the command line's own flags win) and ends after the recording's last frame.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/world_system.h"
#include "engine/platform/input_event.h"

namespace engine {

class Canvas;
class World;

class InputScript : public WorldSystem {
 public:
  struct Action {
    enum class Kind {
      Down,
      Drag,
      Up,
      Key,
      Click,
      Screenshot,
      Open,
      Close,
      Load,
      Quit,
      KeyDown,
      KeyUp,
      Focus,
      Delta,
      Size,
      Cancel
    };
    long frame = 0;
    Kind kind = Kind::Quit;
    Vec2 point{0, 0};
    int pointer = 0;   // down, drag, up: 0 the mouse, touches from 1
    std::string name;  // key, button, file, window, scene, or "lost"/"gained" for focus
    Key key = Key::Unknown;
    float seconds = 0;      // dt
    glm::ivec2 size{0, 0};  // size
    int line = 0;
  };

  // A recording's header; every value is optional.
  struct Header {
    bool present = false;
    std::optional<uint64_t> seed;
    std::optional<float> step;  // 0: the wall clock, each frame's time on its dt line
    std::optional<glm::ivec2> size;
  };

  struct Script {
    Header header;
    std::vector<Action> actions;  // in the order they run
    // A recording that ends inside a line (a full disk, a killed writer) keeps its whole lines;
    // the number of the cut one, left out, or 0.
    int cutLine = 0;
  };

  // The largest input file read: some hours of a recording. A longer one, or one that is not a
  // regular file (a FIFO, a device), is refused before it is read.
  static constexpr size_t kMaxFileBytes = 64u << 20;

  // The actions of a script in the order they run, or nullopt with a reason naming the line.
  static std::optional<std::vector<Action>> Parse(std::string_view text, std::string& error);
  static std::optional<Script> ParseScript(std::string_view text, std::string& error);
  // Reads and parses a file; the reason names the file. A cut last line of a recording is logged
  // as a warning naming the file.
  static std::optional<Script> Read(const std::string& file, std::string& error);
  // Reads and parses the file and installs the script in the World.
  static InputScript* Install(World& world, const std::string& file, std::string& error);
  static InputScript* Install(World& world, Script script);

  // One action, or the header, as a line of the file (without its line feed); parsing the line
  // gives the same action back, numbers included.
  static std::string Format(const Action& action);
  static std::string Format(const Header& header);

  // Lives as long as the World that it is installed in.
  InputScript(World& world, std::vector<Action> actions);
  InputScript(World& world, std::vector<Action> actions, Header header);

  const Header& header() const { return header_; }
  // The frame time a recording gives for the frame, if it gives one.
  std::optional<float> FrameDelta(long frame) const;
  // Before the frame runs: a headless screen takes the size the recording gives for the frame.
  void BeginFrame(long frame);
  // The last frame a recording holds, or -1 for a script without a header: a run that plays a
  // recording ends after it.
  long lastFrame() const { return lastFrame_; }

  // Saves a picture of the frame; the windowed run sets it. Without it a screenshot is logged
  // as not possible.
  std::function<void(const std::string& file)> screenshot;
  // Open and close a window by class name; the game sets them. Without them the line is logged
  // as not possible.
  std::function<void(const std::string& window)> openWindow;
  std::function<void(const std::string& window)> closeWindow;
  // Loads a scene by name; the game sets it to its scene loader. Without it a load is logged as
  // not possible.
  std::function<void(const std::string& scene)> loadScene;

  void Input(World& world) override;
  bool finished() const { return next_ >= actions_.size(); }

  // What a `click NAME` line does, now: a press and a release at the centre of the topmost
  // visible button of that name, as a finger would. False, with nothing done, when none shows.
  bool Click(const std::string& button);

 private:
  void Run(const Action& action);

  World& world_;
  std::vector<Action> actions_;
  Header header_;
  std::map<long, float> deltas_;
  std::map<long, glm::ivec2> sizes_;
  long lastFrame_ = -1;
  size_t next_ = 0;
  std::vector<Canvas*> canvases_;  // kept for each click's search
};

}  // namespace engine
