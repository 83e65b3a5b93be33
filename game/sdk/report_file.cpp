#include "game/sdk/report_file.h"

#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/browser_page.h"

namespace game {
namespace {

std::string UtcNow() {
  std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

}  // namespace

std::string ReportFile::PathIn(const engine::World& world) {
  const std::string& dir = world.options().dataDir;
  return dir.empty() ? "" : (std::filesystem::path(dir) / kFileName).string();
}

void ReportFile::Append(const std::string& service, const std::string& report,
                        nlohmann::ordered_json fields) {
  if (path_.empty() || failed_) return;
  nlohmann::ordered_json line;
  line["service"] = service;
  line["report"] = report;
  line["time"] = UtcNow();
  for (auto& [key, value] : fields.items()) line[key] = value;
  // Names and values come from callers; a text that is not UTF-8 is written with replacement
  // characters rather than failing the report.
  std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  // In a page the file is in memory, out of anyone's reach: the console shows each report.
  if constexpr (engine::kReportsToConsole) std::cout << text << std::endl;
  std::ofstream out(path_, std::ios::app);
  out << text << '\n';
  if (!out.flush()) {
    failed_ = true;
    engine::Log::Warning("reports: cannot write " + path_ + "; later reports are dropped");
  }
}

}  // namespace game
