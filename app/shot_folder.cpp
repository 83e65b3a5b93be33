/*
 * The checks go from the spelling of the name to the real folders on disk to the target itself;
 * the first to fail fills `why` and returns nothing, and no file is created here.
 */
#include "app/shot_folder.h"

#include <filesystem>

namespace app {
namespace fs = std::filesystem;

std::optional<std::string> ShotFolder::PathFor(const std::string& name, std::string& why) const {
  if (folder_.empty()) {
    why = "an input file saves pictures only into a folder given with --shots DIR";
    return std::nullopt;
  }
  fs::path relative(name);
  bool plain = !name.empty() && relative.is_relative() && relative.has_filename();
  for (const auto& part : relative) plain = plain && part != ".." && part != ".";
  if (!plain) {
    why = "the name must be a file name inside the --shots folder (no absolute path, no ..)";
    return std::nullopt;
  }
  std::error_code ec;
  fs::path base = fs::weakly_canonical(fs::absolute(folder_, ec), ec);
  fs::path file = base / relative;
  // A link inside the folder must not lead the picture out of it.
  fs::path parent = fs::weakly_canonical(file.parent_path(), ec);
  // Both paths have their links resolved, so real places are compared: a parent of base/sub gives
  // "sub", base itself gives ".", and a link leading outside gives a path that starts with "..".
  fs::path inside = parent.lexically_relative(base);
  if (ec || inside.empty() || *inside.begin() == "..") {
    why = "it would be written outside the --shots folder " + folder_;
    return std::nullopt;
  }
  if (!fs::is_directory(parent, ec)) {
    why = "the --shots folder has no folder " + parent.string();
    return std::nullopt;
  }
  if (fs::exists(fs::symlink_status(file, ec)) && !overwrite_) {
    why = file.string() + " is already there (--shots-overwrite lets pictures replace files)";
    return std::nullopt;
  }
  // A link gets this far only when overwriting is on: symlink_status does not follow links, so the
  // check above already stops even a dangling one.
  if (fs::is_symlink(fs::symlink_status(file, ec))) {
    why = file.string() + " is a link; a picture does not replace a link";
    return std::nullopt;
  }
  return (parent / file.filename()).string();
}

}  // namespace app
