// Where a replayed input file's screenshot lines may write: inside the --shots folder only, and
// over nothing already there unless told.
#include "app/shot_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/testing/stage.h"

namespace app {
namespace {
namespace fs = std::filesystem;

TEST(ShotFolder, APictureStaysInsideTheFolderAndReplacesNothingUnlessTold) {
  engine::Stage stage;
  const std::string dir = stage.dataDir() + "/shots";
  fs::create_directories(dir + "/sub");
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // cases run.
  std::ofstream(dir + "/taken.png") << "the tester's own";
  fs::create_directory_symlink("/etc", dir + "/out");
  // Tried through `overwriting` below, because without it the "already there" refusal comes first
  // and the link check is not reached.
  fs::create_symlink("/etc/passwd", dir + "/link.png");
  const ShotFolder shots(dir, false), overwriting(dir, true), none("", false);
  struct Case {
    const ShotFolder& folder;
    std::string name;
    std::string file;  // empty: refused
    std::string why;   // the start of the reason
  };
  // sub/../../escape.png is refused for its spelling alone, while out/passwd passes as a name and
  // fails only once its parent resolves to /etc.
  const Case cases[] = {
      {shots, "shot.png", dir + "/shot.png", ""},
      {shots, "sub/shot.png", dir + "/sub/shot.png", ""},
      {none, "shot.png", "", "an input file saves pictures only into a folder given with --shots"},
      {shots, "/etc/passwd", "", "the name must be a file name inside the --shots folder"},
      {shots, "../escape.png", "", "the name must be a file name inside the --shots folder"},
      {shots, "sub/../../escape.png", "", "the name must be a file name inside the --shots folder"},
      {shots, "sub/", "", "the name must be a file name inside the --shots folder"},
      {shots, "out/passwd", "", "it would be written outside the --shots folder"},
      {shots, "missing/shot.png", "", "the --shots folder has no folder"},
      {shots, "taken.png", "", dir + "/taken.png is already there"},
      {overwriting, "taken.png", dir + "/taken.png", ""},
      {overwriting, "link.png", "", dir + "/link.png is a link"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string why;
    std::optional<std::string> file = c.folder.PathFor(c.name, why);
    // A refusal turns into an empty string here, to match the empty `file` of its case.
    EXPECT_EQ(file.value_or(""), c.file) << why;
    // Searching back from position 0 can match only at the start, so this is a prefix test; the
    // empty `why` of an accepted case matches any text.
    EXPECT_EQ(why.rfind(c.why, 0), 0u) << why;
  }
  // PathFor only picks a path, so even the case that may replace taken.png leaves its text as it
  // was.
  std::string kept;
  std::getline(std::ifstream(dir + "/taken.png"), kept);
  EXPECT_EQ(kept, "the tester's own");
}

}  // namespace
}  // namespace app
