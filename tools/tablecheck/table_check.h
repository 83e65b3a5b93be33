#pragma once
// tablecheck: reads one table text as the game does and shows the designer what it read.
//
//   tablecheck [--field-line N] [--content-line N] [--schema sign|shop|task] [--tasks FILE]
//              [--strict] FILE
//
// Standard output: one line per row (the row key, then a tab and NAME=VALUE per field), or, with
// --schema, one line per typed record (the key, then a tab and Field=VALUE per schema field).
// Standard error: every message the parser and the readers logged, as "LEVEL: TEXT".
// A table of the sign, shop or task schema (given, or named so) is also checked for data the game
// would lose (TableLint), as "warning: ..." lines after the messages; a shop table's Task items
// are checked against --tasks FILE, else task.txt beside it when there is one.
// Exit status: 0 clean, 1 when an error was logged (or, with --strict, a warning), 2 for wrong
// arguments or an unreadable file.

#include <ostream>
#include <string>
#include <vector>

namespace tools {

class TableCheck {
 public:
  static constexpr int kClean = 0;
  static constexpr int kErrors = 1;
  static constexpr int kUsage = 2;

  // `args` are the arguments after the program name.
  static int Run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
};

}  // namespace tools
