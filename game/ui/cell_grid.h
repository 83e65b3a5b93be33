#pragma once
// CellGrid: where a list screen puts its cells. The UI toolkit has no layout component, so the
// screens place cell i themselves: cell 0 where the template sits, the next ones to its right
// and then row by row downwards, as many to a row as the list parent's width holds.

#include "engine/core/scene_object.h"

namespace game {

class CellGrid {
 public:
  static constexpr float kGap = 24;  // canvas units between two cells

  // Sets the cell's rectangle from the template's, moved to the place of cell `index`. Both
  // need a UiRect; a cell without one is left where it is.
  static void Place(engine::SceneObject& cell, const engine::SceneObject& templ, int index);
};

}  // namespace game
