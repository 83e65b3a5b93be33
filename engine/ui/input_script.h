#pragma once
// InputScript: plays input from a text file, one action per line, "FRAME ACTION ARGS", frames
// counted from 0 and "#" starting a comment:
//   12 down 270 480      press at a screen point (pixels from the bottom-left)
//   13 drag 300 520      move the pressed pointer
//   14 up 300 520        release it
//   20 key R             press and release a key
//   30 click btnRestart  press and release at the centre of the visible button of that name
//   40 screenshot a.png  save the frame's picture
//   45 open ShopWindow   open a window by its class name (close NAME closes it)
//   48 load Figures      load another scene by name, as the game loads scenes
//   50 quit              end the run after this frame
// Each action runs at the start of its frame as the platform's input events (pointer 0, the
// mouse), so it takes the path real input takes; actions of one frame run in the order of the
// file.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/world_system.h"
#include "engine/platform/input_event.h"

namespace engine {

class World;

class InputScript : public WorldSystem {
 public:
  struct Action {
    enum class Kind { Down, Drag, Up, Key, Click, Screenshot, Open, Close, Load, Quit };
    long frame = 0;
    Kind kind = Kind::Quit;
    Vec2 point{0, 0};
    std::string name;  // key, button, file, window or scene
    Key key = Key::Unknown;
    int line = 0;
  };

  // The actions of a script in the order they run, or nullopt with a reason naming the line.
  static std::optional<std::vector<Action>> Parse(std::string_view text, std::string& error);
  // Reads and parses the file and installs the script in the World.
  static InputScript* Install(World& world, const std::string& file, std::string& error);

  // Lives as long as the World that it is installed in.
  InputScript(World& world, std::vector<Action> actions);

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

 private:
  void Run(const Action& action);
  void ClickButton(const Action& action);

  World& world_;
  std::vector<Action> actions_;
  size_t next_ = 0;
};

}  // namespace engine
