#pragma once
// CellGrid: where a list screen puts its cells. The UI toolkit has no layout component, so the
// screens place cell i themselves: cell 0 where the template sits, the next ones to its right
// and then row by row downwards, as many to a row as the list parent's width holds. When the
// rows of a list would run below the bottom of the list parent, every cell is drawn smaller, by
// one scale for the whole list, so that all of them show: no cell is ever off the screen.

#include "engine/core/scene_object.h"

namespace game {

class CellGrid {
 public:
  static constexpr float kGap = 24;  // canvas units between two cells, at full size

  // Sets the rectangle and scale of cell `index` of a list of `count` cells from the template's
  // rectangle. Both need a UiRect; a cell without one is left where it is.
  static void Place(engine::SceneObject& cell, const engine::SceneObject& templ, int index,
                    int count);
  // The scale at which `count` cells of the template fit the list parent (1 when they do).
  static float FitScale(const engine::SceneObject& templ, int count);
};

}  // namespace game
