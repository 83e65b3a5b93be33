#pragma once
// Where an input file's "screenshot NAME" lines may save their pictures. An input file is often
// someone else's (a recording attached to a bug report), so what it writes is confined: only into
// the folder --shots names, only under a relative name that stays inside it, and never over a
// file already there unless --shots-overwrite says so. Without --shots such lines save nothing.

#include <optional>
#include <string>

namespace app {

class ShotFolder {
 public:
  // `folder` empty: no pictures at all.
  ShotFolder(std::string folder, bool overwrite)
      : folder_(std::move(folder)), overwrite_(overwrite) {}

  // The file to write for `name`, or nothing with the reason in `why`.
  std::optional<std::string> PathFor(const std::string& name, std::string& why) const;

 private:
  std::string folder_;
  bool overwrite_;
};

}  // namespace app
