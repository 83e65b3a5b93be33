#pragma once
// TimePanel: the World's time scale, and holding it still (no time passes, drawing and input go
// on) with a step of one frame at a time.

namespace engine {

class Inspector;
class World;

class TimePanel {
 public:
  void Draw(Inspector& inspector, World& world);
};

}  // namespace engine
