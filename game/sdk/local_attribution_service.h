#pragma once
// LocalAttributionService: the desktop attribution service. Its start is a report line; the app
// token appears there only as its length and a fingerprint, never in the clear.

#include <string>

#include "game/sdk/attribution_service.h"
#include "game/sdk/report_file.h"

namespace game {

class LocalAttributionService : public AttributionService {
 public:
  explicit LocalAttributionService(std::string reportPath) : reports_(std::move(reportPath)) {}

  void AttachHost(engine::SceneObject& host) override;
  void Start(const AttributionConfig& config) override;

  // FNV-1a of the text, 8 hex digits: tells which token a build carried, and since some billion
  // tokens share each fingerprint, it cannot give the token back.
  static std::string Fingerprint(const std::string& text);

 private:
  ReportFile reports_;
};

}  // namespace game
