#pragma once
// ShopItemLook: how a shop item shows in its cell: a name and the colour of its shield. The shop
// table holds no looks, so they are kept here by item id; ids past the list cycle through it with
// their number in the name.

#include <string>

#include "engine/core/math.h"

namespace game {

struct ShopItemLook {
  std::string name;
  engine::Color color;

  static ShopItemLook Of(int itemId);
};

}  // namespace game
