// tablecheck: the table linter for the people who edit the game's tables.
#include <iostream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "tools/tablecheck/table_check.h"

int main(int argc, char** argv) {
  std::ios::sync_with_stdio(false);
  // Messages go to standard error through the check itself; the console sink would put them on
  // standard output among the rows.
  engine::Log::SetConsole(false);
  std::vector<std::string> args(argv + 1, argv + argc);
  return tools::TableCheck::Run(args, std::cout, std::cerr);
}
