#pragma once
// ReportFile: the local services' reports, one JSON object per line appended to a file
// ("reports.jsonl" in the data folder). Each line is written and closed at once, so a report
// made before a crash is in the file. A file that cannot be written costs one warning in the log
// (the data folder's own error comes from the store), and the game goes on without reports. In a
// browser page each report also goes to the console as its JSON line.

#include <nlohmann/json.hpp>
#include <string>

namespace engine {
class World;
}

namespace game {

class ReportFile {
 public:
  static constexpr const char* kFileName = "reports.jsonl";

  // An empty path keeps no reports (a World without a data folder).
  explicit ReportFile(std::string path) : path_(std::move(path)) {}
  static std::string PathIn(const engine::World& world);

  // Writes `fields` with the service name, the report kind and the UTC time put first.
  void Append(const std::string& service, const std::string& report, nlohmann::ordered_json fields);
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  bool failed_ = false;
};

}  // namespace game
