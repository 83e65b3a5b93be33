#pragma once
// For tests of files that must refuse the game: a body run in a child process as an ordinary
// user, where the modes of files and folders hold as they do for a player. A suite run as root
// (every CI run) would otherwise read and write anything and never see the refusal.
//
//   auto report = AsAnotherUser([&](ChildReport& r) { r.values[0] = ...; });
//   ASSERT_TRUE(report) << "cannot run as another user";

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace engine {

// What the child hands back through a pipe: a few numbers and one line of text.
struct ChildReport {
  int values[4] = {0, 0, 0, 0};
  char text[512] = {};
  void SetText(const std::string& s) { std::strncpy(text, s.c_str(), sizeof text - 1); }
};

// The user the body runs as: "nobody" when the suite runs as root, else the suite's own user.
constexpr uid_t kOtherUid = 65534;
constexpr gid_t kOtherGid = 65534;

// The uid the body will run as.
inline uid_t BodyUid() { return geteuid() == 0 ? kOtherUid : geteuid(); }

// Makes `path` and the folders above it up to `/` passable for the body's user (their x bits).
inline void LetThrough(const std::filesystem::path& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  for (fs::path p = path; !p.empty() && p != p.root_path(); p = p.parent_path())
    fs::permissions(p, fs::perms::others_exec | fs::perms::group_exec, fs::perm_options::add, ec);
}

// Runs `body` in a child; as root the child first becomes kOtherUid. Nothing when the child
// could not become that user or died without reporting.
inline std::optional<ChildReport> AsAnotherUser(const std::function<void(ChildReport&)>& body) {
  int answer[2];
  if (pipe(answer) != 0) return std::nullopt;
  pid_t child = fork();
  if (child < 0) return std::nullopt;
  if (child == 0) {
    close(answer[0]);
    if (geteuid() == 0 &&
        (setgroups(0, nullptr) != 0 || setresgid(kOtherGid, kOtherGid, kOtherGid) != 0 ||
         setresuid(kOtherUid, kOtherUid, kOtherUid) != 0))
      _exit(3);
    ChildReport report;
    body(report);
    if (write(answer[1], &report, sizeof report) != static_cast<ssize_t>(sizeof report)) _exit(2);
    _exit(0);
  }
  close(answer[1]);
  ChildReport report;
  ssize_t n = read(answer[0], &report, sizeof report);
  close(answer[0]);
  int status = 0;
  waitpid(child, &status, 0);
  if (n != static_cast<ssize_t>(sizeof report)) return std::nullopt;
  return report;
}

}  // namespace engine
