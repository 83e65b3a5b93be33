#include "game/ui/cell_grid.h"

#include <algorithm>

#include "engine/ui/ui_rect.h"

namespace game {
namespace {

const engine::UiRect* FixedBox(const engine::SceneObject* parent) {
  const engine::UiRect* box = parent ? parent->Get<engine::UiRect>() : nullptr;
  if (!box || box->anchorLow.x != box->anchorHigh.x) return nullptr;
  return box;
}

// Cells per row at `scale`: as many as fit from the template's left edge to the parent's right
// edge. A parent that stretches (no fixed width) gets a single column.
int Columns(const engine::UiRect& templ, const engine::SceneObject* parent, float scale) {
  const engine::UiRect* box = FixedBox(parent);
  if (!box) return 1;
  float room = box->size.x - templ.anchoredPos.x + CellGrid::kGap * scale;
  return std::max(1, static_cast<int>(room / ((templ.size.x + CellGrid::kGap) * scale)));
}

// Whether `count` cells at `scale` end above the parent's bottom edge. A parent of no fixed
// height holds any number.
bool Fits(const engine::UiRect& templ, const engine::SceneObject* parent, int count, float scale) {
  const engine::UiRect* box = FixedBox(parent);
  if (!box || box->anchorLow.y != box->anchorHigh.y || count <= 0) return true;
  int columns = Columns(templ, parent, scale);
  int rows = (count + columns - 1) / columns;
  float height = (rows * (templ.size.y + CellGrid::kGap) - CellGrid::kGap) * scale;
  return -templ.anchoredPos.y + height <= box->size.y;
}

}  // namespace

float CellGrid::FitScale(const engine::SceneObject& templ, int count) {
  auto* from = templ.Get<engine::UiRect>();
  if (!from) return 1;
  float scale = 1;
  // Steps of 1/40: fine enough to fill the room, few enough to cost nothing.
  while (scale > 0.05f && !Fits(*from, templ.parent(), count, scale)) scale -= 0.025f;
  return scale;
}

void CellGrid::Place(engine::SceneObject& cell, const engine::SceneObject& templ, int index,
                     int count) {
  auto* from = templ.Get<engine::UiRect>();
  auto* to = cell.Get<engine::UiRect>();
  if (!from || !to) return;
  float scale = FitScale(templ, count);
  int columns = Columns(*from, templ.parent(), scale);
  int column = index % columns;
  int row = index / columns;
  to->anchoredPos = from->anchoredPos + engine::Vec2{column * (from->size.x + kGap) * scale,
                                                     -row * (from->size.y + kGap) * scale};
  engine::Vec3 own = templ.transform().localScale();
  cell.transform().SetLocalScale(engine::Vec3{own.x * scale, own.y * scale, own.z});
}

}  // namespace game
