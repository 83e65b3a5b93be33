#pragma once
// CellList: the cells of a list screen (the shop's items, the sign-in calendar's days). Cell i
// shows item i of the list at its place on the grid (CellGrid). Cells are made from the screen's
// hidden cell template as the list first needs them and are kept for the life of the screen;
// the ones past the end of the list are cleared, which hides them.

#include <functional>
#include <memory>
#include <vector>

#include "engine/assets/object_builder.h"
#include "engine/core/ref.h"
#include "engine/core/scene_object.h"
#include "game/ui/cell_grid.h"

namespace game {

class CellList {
 public:
  // A view of one cell: made on the cell's object, `cellObject` the member that holds it, and
  // SetData(Item*) / ClearData() to show an item or nothing.
  template <typename View>
  using Cells = std::vector<std::unique_ptr<View>>;

  // Shows `items` in `cells`; `made` sees each cell made on the way, once.
  template <typename View, typename Item>
  static void Refresh(Cells<View>& cells, const std::vector<std::unique_ptr<Item>>& items,
                      engine::SceneObject& templ, engine::SceneObject* parent,
                      engine::Ref<engine::SceneObject> View::*cellObject,
                      const std::function<void(View&)>& made = nullptr) {
    const size_t count = items.size();
    for (size_t i = 0; i < count; ++i) {
      View& cell = CellAt(cells, i, templ, parent, made);
      cell.SetData(items[i].get());
      CellGrid::Place(*(cell.*cellObject), templ, static_cast<int>(i), static_cast<int>(count));
    }
    for (size_t i = count; i < cells.size(); ++i) cells[i]->ClearData();
  }

 private:
  template <typename View>
  static View& CellAt(Cells<View>& cells, size_t index, engine::SceneObject& templ,
                      engine::SceneObject* parent, const std::function<void(View&)>& made) {
    while (cells.size() <= index) {
      engine::SceneObject* cell = engine::Instantiate(templ.world(), templ, parent);
      cells.push_back(std::make_unique<View>(*cell));
      if (made) made(*cells.back());
    }
    return *cells[index];
  }
};

}  // namespace game
