#pragma once
// LogPanel: the log's recent lines, warnings and errors in their colours, following the newest.
// It listens from the moment the inspector is installed, so a reload's error shows here even
// when the inspector was hidden at the time.

#include "engine/core/log.h"

namespace engine {

class LogPanel {
 public:
  static constexpr size_t kLines = 300;
  void Draw();
  const RecentLogLines& recent() const { return recent_; }

 private:
  RecentLogLines recent_{kLines};
  uint64_t seen_ = 0;
};

}  // namespace engine
