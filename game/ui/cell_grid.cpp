#include "game/ui/cell_grid.h"

#include <algorithm>

#include "engine/ui/ui_rect.h"

namespace game {
namespace {

// Cells per row: as many as fit from the template's left edge to the parent's right edge. A
// parent that stretches (no fixed width) gets a single column.
int Columns(const engine::UiRect& templ, const engine::SceneObject* parent) {
  const engine::UiRect* box = parent ? parent->Get<engine::UiRect>() : nullptr;
  if (!box || box->anchorLow.x != box->anchorHigh.x) return 1;
  float room = box->size.x - templ.anchoredPos.x + CellGrid::kGap;
  return std::max(1, static_cast<int>(room / (templ.size.x + CellGrid::kGap)));
}

}  // namespace

void CellGrid::Place(engine::SceneObject& cell, const engine::SceneObject& templ, int index) {
  auto* from = templ.Get<engine::UiRect>();
  auto* to = cell.Get<engine::UiRect>();
  if (!from || !to) return;
  int columns = Columns(*from, templ.parent());
  int column = index % columns;
  int row = index / columns;
  to->anchoredPos = from->anchoredPos +
                    engine::Vec2{column * (from->size.x + kGap), -row * (from->size.y + kGap)};
}

}  // namespace game
