#pragma once
// The platform log: level-tagged lines to the console, to a log file in the data folder, and to
// any LogCapture alive at the time (tests read exact texts through it).

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/enum_table.h"

namespace engine {

enum class LogLevel { Info, Warning, Error };

constexpr auto NamesOf(LogLevel) {
  return MakeEnumNames<LogLevel>(
      "LogLevel",
      {{"info", LogLevel::Info}, {"warning", LogLevel::Warning}, {"error", LogLevel::Error}});
}

constexpr std::string_view LogLevelName(LogLevel level) { return EnumName(level); }

class Log {
 public:
  static void Info(std::string_view text) { Write(LogLevel::Info, text); }
  static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
  static void Error(std::string_view text) { Write(LogLevel::Error, text); }
  static void Write(LogLevel level, std::string_view text);

  // Also writes every line to this file (created or appended). Returns false when it cannot.
  static bool OpenFile(const std::string& path);
  static void SetConsole(bool enabled);
  // Lines written in this process so far, shown or held back by a limit.
  static uint64_t Written();
};

struct LogLine {
  LogLevel level;
  std::string text;
  bool operator==(const LogLine&) const = default;
};

// Records every line logged while it is alive. Captures nest; each sees every line.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<LogLine>& lines() const { return lines_; }
  std::vector<std::string> Texts(LogLevel level) const;
  bool Has(LogLevel level, std::string_view text) const;
  bool HasPrefix(LogLevel level, std::string_view prefix) const;
  size_t Count(LogLevel level) const;
  void Clear() { lines_.clear(); }

 private:
  friend class Log;
  std::vector<LogLine> lines_;
};

// Keeps one fault from flooding the log: while it is alive the first `shown` lines pass as usual
// and the rest are only counted; when it ends one line, at the gravest level left out, says how
// many were not shown ("shop table: 139973 more messages like these were not shown"). Limits
// nest; the innermost one counts, and its closing line goes through the one around it.
class LogLimit {
 public:
  static constexpr size_t kShown = 20;
  explicit LogLimit(std::string what, size_t shown = kShown);
  ~LogLimit();
  LogLimit(const LogLimit&) = delete;
  LogLimit& operator=(const LogLimit&) = delete;

  size_t hidden() const { return hidden_; }

 private:
  friend class Log;
  std::string what_;
  size_t shown_;
  size_t seen_ = 0;
  size_t hidden_ = 0;
  LogLevel gravest_ = LogLevel::Info;
};

// Keeps the last `capacity` lines logged while it is alive, oldest first (the inspector's log
// panel: a table reload's error shows there as on the console).
class RecentLogLines {
 public:
  explicit RecentLogLines(size_t capacity);
  ~RecentLogLines();
  RecentLogLines(const RecentLogLines&) = delete;
  RecentLogLines& operator=(const RecentLogLines&) = delete;

  const std::deque<LogLine>& lines() const { return lines_; }
  // Lines seen in all, also those dropped since: a panel scrolls to the end when it grows.
  uint64_t total() const { return total_; }
  void Clear() { lines_.clear(); }

 private:
  friend class Log;
  void Add(LogLevel level, std::string_view text);
  size_t capacity_;
  uint64_t total_ = 0;
  std::deque<LogLine> lines_;
};

}  // namespace engine
