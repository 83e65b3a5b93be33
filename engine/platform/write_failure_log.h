#pragma once
// WriteFailureLog: one error line per burst of failed writes. The first failure after a success
// (or after the start) is logged; the ones that follow are not, until a write succeeds again.

#include <string>

#include "engine/core/log.h"

namespace engine {

class WriteFailureLog {
 public:
  // Returns `ok`, so that a setter can end with `return log.Note(ok, ...)`.
  bool Note(bool ok, const std::string& what) {
    if (ok) {
      failing_ = false;
      return true;
    }
    if (!failing_) Log::Error(what);
    failing_ = true;
    return false;
  }
  bool failing() const { return failing_; }

 private:
  bool failing_ = false;
};

}  // namespace engine
