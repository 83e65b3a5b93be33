/*
 * Sends each log line to the console, an optional file and the listeners currently alive, all held
 * in one process-wide state. Captures, recent-line buffers and limits register their own address
 * on construction and remove it on destruction, so Write reaches them without the logging code
 * knowing of them. The newest limit is asked first and may hold a line back from every output.
 * Neither the state nor the single-threaded sinks lock, so calls from several threads must not
 * overlap.
 */
#include "engine/core/log.h"

#include <spdlog/sinks/basic_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <memory>

namespace engine {
namespace {

// The listener lists hold plain pointers and own nothing; each listener must stay at its address
// while registered.
struct LogState {
  std::shared_ptr<spdlog::logger> console;
  std::shared_ptr<spdlog::logger> file;
  std::vector<LogCapture*> captures;
  std::vector<RecentLogLines*> recent;
  std::vector<LogLimit*> limits;
  bool consoleEnabled = true;
  uint64_t written = 0;

  LogState() {
    console = std::make_shared<spdlog::logger>("console",
                                               std::make_shared<spdlog::sinks::stdout_sink_st>());
    console->set_pattern("[%l] %v");
    console->set_level(spdlog::level::info);
    console->flush_on(spdlog::level::info);
  }
};

// Built on first use, so logging from another file's static initializer finds the console ready.
LogState& State() {
  static LogState state;
  return state;
}

spdlog::level::level_enum ToSpd(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return spdlog::level::info;
    case LogLevel::Warning:
      return spdlog::level::warn;
    case LogLevel::Error:
      return spdlog::level::err;
  }
  return spdlog::level::info;
}

}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
  LogState& s = State();
  // Counted before the limit is asked, so held-back lines are included.
  ++s.written;
  if (!s.limits.empty()) {
    // Only the newest limit counts a line; outer ones do not see what it lets through or holds
    // back.
    LogLimit& limit = *s.limits.back();
    if (++limit.seen_ > limit.shown_) {
      ++limit.hidden_;
      // Relies on LogLevel being declared in rising order of gravity.
      limit.gravest_ = std::max(limit.gravest_, level);
      return;
    }
  }
  // The text is passed as an argument, not as the format, so braces in a message are printed as
  // they stand.
  if (s.consoleEnabled) s.console->log(ToSpd(level), "{}", text);
  if (s.file) s.file->log(ToSpd(level), "{}", text);
  for (LogCapture* capture : s.captures) capture->lines_.push_back({level, std::string(text)});
  for (RecentLogLines* recent : s.recent) recent->Add(level, text);
}

bool Log::OpenFile(const std::string& path) {
  try {
    // false means append: lines from earlier runs are kept.
    auto sink = std::make_shared<spdlog::sinks::basic_file_sink_st>(path, false);
    auto logger = std::make_shared<spdlog::logger>("file", sink);
    logger->set_pattern("%Y-%m-%d %H:%M:%S.%e [%l] %v");
    logger->flush_on(spdlog::level::info);
    // Replaced only once the new file has opened; after a failure an earlier log file stays in
    // use, and the error below is written to it as well.
    State().file = logger;
    return true;
  } catch (const spdlog::spdlog_ex& e) {
    Error(std::string("cannot open the log file ") + path + ": " + e.what());
    return false;
  }
}

void Log::SetConsole(bool enabled) { State().consoleEnabled = enabled; }

uint64_t Log::Written() { return State().written; }

LogCapture::LogCapture() { State().captures.push_back(this); }

LogCapture::~LogCapture() { std::erase(State().captures, this); }

std::vector<std::string> LogCapture::Texts(LogLevel level) const {
  std::vector<std::string> out;
  for (const LogLine& line : lines_)
    if (line.level == level) out.push_back(line.text);
  return out;
}

bool LogCapture::Has(LogLevel level, std::string_view text) const {
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const LogLine& l) { return l.level == level && l.text == text; });
}

bool LogCapture::HasPrefix(LogLevel level, std::string_view prefix) const {
  return std::any_of(lines_.begin(), lines_.end(), [&](const LogLine& l) {
    return l.level == level && l.text.starts_with(prefix);
  });
}

size_t LogCapture::Count(LogLevel level) const {
  return std::count_if(lines_.begin(), lines_.end(),
                       [&](const LogLine& l) { return l.level == level; });
}

LogLimit::LogLimit(std::string what, size_t shown) : what_(std::move(what)), shown_(shown) {
  State().limits.push_back(this);
}

LogLimit::~LogLimit() {
  // Unregisters before writing, otherwise this limit would hold back its own closing line. The
  // line then counts against the limit around it, if there is one. With shown 2 and five lines,
  // hidden_ is 3.
  std::erase(State().limits, this);
  if (hidden_ > 0)
    Log::Write(gravest_, what_ + ": " + std::to_string(hidden_) +
                             " more message(s) like these were not shown");
}

// A capacity of 0 becomes 1, because Add would otherwise call pop_front on an empty deque.
RecentLogLines::RecentLogLines(size_t capacity) : capacity_(capacity ? capacity : 1) {
  State().recent.push_back(this);
}

RecentLogLines::~RecentLogLines() { std::erase(State().recent, this); }

void RecentLogLines::Add(LogLevel level, std::string_view text) {
  // Keeps growing when old lines drop out: with capacity 3, a fourth line leaves three stored and
  // a total of 4.
  ++total_;
  if (lines_.size() == capacity_) lines_.pop_front();
  lines_.push_back({level, std::string(text)});
}

}  // namespace engine
