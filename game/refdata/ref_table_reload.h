#pragma once
// RefTableReload: a table read again while the game runs (its text edited under the resource
// folder), through the same loader as at start. The rows are read into a new table first; only
// when every row loads does it replace the records the game uses. The loader's messages and the
// table linter's warnings (the lines tablecheck prints) go to the log.

#include <string>

#include "engine/assets/resources.h"

namespace game {

class RefTableReload {
 public:
  // True for the tables the game loads ("sign", "shop", "task").
  static bool IsTable(const std::string& name);
  // Loads the table `name` from `text` (the edited asset). Returns whether it replaced the
  // records; false leaves them exactly as they were, with the reason in `error`.
  static bool Reload(const std::string& name, const engine::Asset& text, std::string& error);
};

}  // namespace game
