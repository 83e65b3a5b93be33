#pragma once
// The shapes of table data, all insertion-ordered because the readers number rows by position
// and the managers build their lists in row order:
//   TableRow      field name -> cell text (trimmed)
//   TableInfo     row key (the row's first piece, as written) -> row
//   RefTable<K,V> typed key -> record; a replacing record keeps the earlier one's place

#include <tsl/ordered_map.h>

#include <memory>
#include <string>

namespace game {

using TableRow = tsl::ordered_map<std::string, std::string>;
using TableInfo = tsl::ordered_map<std::string, TableRow>;

// Records are shared so that one a manager still holds survives being replaced by a reload.
template <typename TKey, typename TValue>
using RefTable = tsl::ordered_map<TKey, std::shared_ptr<TValue>>;

}  // namespace game
