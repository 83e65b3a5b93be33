/*
 * Turns an item id into a name and shield colour by using the id's remainder as an index into a
 * fixed table.
 */
#include "game/ui/shop_item_look.h"

#include <array>

namespace game {

ShopItemLook ShopItemLook::Of(int itemId) {
  static const std::array<ShopItemLook, 6> kLooks = {{
      {"CLASSIC", {1.00f, 0.82f, 0.25f, 1}},
      {"EMBER", {0.93f, 0.42f, 0.20f, 1}},
      {"FROST", {0.45f, 0.78f, 0.96f, 1}},
      {"JADE", {0.30f, 0.78f, 0.47f, 1}},
      {"ROYAL", {0.55f, 0.40f, 0.90f, 1}},
      {"ONYX", {0.25f, 0.27f, 0.32f, 1}},
  }};
  size_t n = kLooks.size();
  // Widening before negating keeps the lowest int from overflowing. Id -7 becomes 7, and 7 % 6
  // gives slot 1.
  size_t slot = static_cast<size_t>(itemId >= 0 ? itemId : -static_cast<int64_t>(itemId)) % n;
  ShopItemLook look = kLooks[slot];
  // So 1 reads "EMBER", but 7 reads "EMBER 7".
  if (itemId < 0 || static_cast<size_t>(itemId) >= n) look.name += " " + std::to_string(itemId);
  return look;
}

}  // namespace game
