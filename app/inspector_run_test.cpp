// The frame stats line and the inspector, seen from outside the program.
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "engine/assets/image_data.h"

namespace app {
namespace {

namespace fs = std::filesystem;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
constexpr bool kSanitized = __has_feature(address_sanitizer);
#else
constexpr bool kSanitized = false;
#endif

// Runs the game through the shell and returns what it printed, with stderr folded into stdout so
// that error lines can be searched too. A non-zero exit status fails the test but still returns
// the output; if the pipe cannot be opened, the result is empty.
std::string RunGame(const std::string& args) {
  std::string cmd = std::string(SHIELDRUSH_BIN) + " " + args + " 2>&1";
  std::string out;
  FILE* pipe = popen(cmd.c_str(), "r");
  if (!pipe) return out;
  std::array<char, 4096> buf{};
  while (size_t n = fread(buf.data(), 1, buf.size(), pipe)) out.append(buf.data(), n);
  // The loop above reads to end of file first, so the program can finish writing before pclose
  // waits for it.
  EXPECT_EQ(WEXITSTATUS(pclose(pipe)), 0) << out;
  return out;
}

class InspectorRun : public ::testing::Test {
 protected:
  // The process id in the folder name keeps test processes running at the same time out of each
  // other's files.
  InspectorRun() : dir_(fs::temp_directory_path() / ("sr-inspector-" + std::to_string(getpid()))) {
    fs::create_directories(dir_);
  }
  ~InspectorRun() override { fs::remove_all(dir_); }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  fs::path dir_;
};

// Counts occurrences anywhere in the output, not just at line starts; the search resumes one
// character after each hit.
size_t CountLines(const std::string& output, const std::string& prefix) {
  size_t n = 0;
  for (size_t at = output.find(prefix); at != std::string::npos; at = output.find(prefix, at + 1))
    ++n;
  return n;
}

TEST_F(InspectorRun, StatsPrintOneLineASecondInAHeadlessRun) {
  // The frame limit ends this run, as no input script is there to quit it.
  std::string out = RunGame("--headless --frames 130 --stats --data-dir " + Path("data"));
  EXPECT_EQ(CountLines(out, "[info] stats: fps "), 2u) << out;
  EXPECT_NE(out.find("| allocs "), std::string::npos);
  // The game counts its allocations, a figure; built with the sanitizers it keeps theirs: "-".
  EXPECT_EQ(out.find("| allocs -") == std::string::npos, !kSanitized) << out;
  EXPECT_EQ(out.find("inspector"), std::string::npos) << "a headless run has no inspector";
}

// Mean brightness of the top-left quarter of a screenshot, where the inspector's Scene window is.
double TopLeftBrightness(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::optional<engine::ImageData> image = engine::ImageData::Decode(bytes);
  if (!image) return -1;
  // Averages red, green and blue on a 0 to 255 scale and skips alpha. Pixels are four bytes each,
  // row by row: in an image 100 wide, x 2, y 1 starts at byte (100 + 2) * 4 = 408. A result of -1
  // means that there was nothing to measure.
  double sum = 0;
  int n = 0;
  for (int y = 0; y < image->height / 3; ++y)
    for (int x = 0; x < image->width / 2; ++x, ++n)
      for (int c = 0; c < 3; ++c) sum += image->rgba[(size_t(y) * image->width + x) * 4 + c] / 3.0;
  return n ? sum / n : -1;
}

// In a window (a GPU test: the sanitized tree runs it without the leak check, as the others).
class InspectorWindowRun : public InspectorRun {};

TEST_F(InspectorWindowRun, F1ShowsTheInspectorInAWindowAndF1HidesIt) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
  // The temporary stream closes at the end of this statement, so the script is on disk before the
  // game starts. Each screenshot comes 15 or 20 frames after its key press.
  std::ofstream(Path("play.txt")) << "10 key F1\n30 screenshot shown.png\n"
                                  << "35 key F1\n50 screenshot hidden.png\n"
                                  << "55 quit\n";
  // The empty name yields the test folder itself, so the screenshots land where they are read back
  // below.
  std::string out = RunGame("--fixed-dt 0.0166667 --input " + Path("play.txt") + " --data-dir " +
                            Path("data") + " --shots " + Path(""));
  EXPECT_NE(out.find("[info] inspector shown (F1 hides it)"), std::string::npos) << out;
  EXPECT_NE(out.find("[info] inspector hidden"), std::string::npos) << out;
  double shown = TopLeftBrightness(Path("shown.png"));
  double hidden = TopLeftBrightness(Path("hidden.png"));
  ASSERT_GE(shown, 0);
  ASSERT_GE(hidden, 0);
  // The margin of 20 rules out small differences: if the shown picture measures 60, the hidden one
  // must exceed 80.
  EXPECT_LT(shown + 20, hidden) << "the Scene window is dark over the arena";
}

}  // namespace
}  // namespace app
