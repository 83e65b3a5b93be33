#pragma once
// SilentVibration: the vibration of headless runs and tests. Nothing shakes; each request is kept
// with the frame it came in, the first kKept of them, for tests to read.

#include <cstddef>
#include <vector>

#include "engine/platform/vibration.h"

namespace engine {

class SilentVibration : public Vibration {
 public:
  static constexpr size_t kKept = 1024;
  struct Request {
    long frame = 0;
    float seconds = 0;
    float strength = 0;
    bool operator==(const Request&) const = default;
  };

  explicit SilentVibration(World& world);

  const char* name() const override { return "silent"; }
  void Vibrate(float seconds, float strength) override;

  const std::vector<Request>& requests() const { return requests_; }
  // Every request, also those past the kept ones.
  size_t requestCount() const { return count_; }

 private:
  World& world_;
  std::vector<Request> requests_;
  size_t count_ = 0;
};

}  // namespace engine
