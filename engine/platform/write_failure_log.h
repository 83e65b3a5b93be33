#pragma once
// WriteFailureLog: one error line per burst of failed writes. The first failure after a success
// (or after the start) is logged; the ones that follow are not, until a write succeeds again.

#include <string>

#include "engine/core/log.h"

namespace engine {

class WriteFailureLog {
 public:
  // A write succeeded: the burst, if any, is over. Returns true, for `return log.Succeeded();`.
  bool Succeeded() {
    failing_ = false;
    return true;
  }
  // A write failed: logs `what` when it starts a burst. Returns false.
  bool Failed(const std::string& what) {
    if (!failing_) Log::Error(what);
    failing_ = true;
    return false;
  }
  bool failing() const { return failing_; }

 private:
  bool failing_ = false;
};

}  // namespace engine
