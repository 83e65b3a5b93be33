// The database file: what survives a killed process, and what happens to a file that is not a
// sound database.

#include "engine/platform/sqlite_prefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/platform/memory_prefs.h"
#include "engine/platform/prefs_folder.h"
#include "engine/testing/stage.h"

namespace engine {
namespace {
namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Files in `dir` whose name starts with `prefix`.
std::vector<fs::path> FilesStartingWith(const std::string& dir, const std::string& prefix) {
  std::vector<fs::path> out;
  for (auto& entry : fs::directory_iterator(dir))
    if (entry.path().filename().string().rfind(prefix, 0) == 0) out.push_back(entry.path());
  std::sort(out.begin(), out.end());
  return out;
}

class SqlitePrefsFile : public testing::Test {
 protected:
  void SetUp() override { fs::create_directories(dir_); }
  std::unique_ptr<SqlitePrefs> OpenStore() {
    std::string error;
    auto prefs = SqlitePrefs::Open(path_, &error);
    EXPECT_TRUE(prefs) << error;
    return prefs;
  }

  Stage stage_;  // a fresh folder and the log
  std::string dir_ = stage_.dataDir() + "/saves";
  std::string path_ = PrefsFolder::FilePath(dir_);
};

TEST_F(SqlitePrefsFile, ValuesOutliveTheStore) {
  {
    auto prefs = OpenStore();
    prefs->SetInt("Gold", 500);
    prefs->SetFloat("Volume", 0.75f);
    prefs->SetString("LastSignedTime", "2026-12-23 00:00:00");
    prefs->SetInt("Grade", 3);
    prefs->DeleteKey("Grade");
  }
  auto prefs = OpenStore();
  EXPECT_EQ(prefs->GetInt("Gold", 0), 500);
  EXPECT_EQ(prefs->GetFloat("Volume", 0), 0.75f);
  EXPECT_EQ(prefs->GetString("LastSignedTime", ""), "2026-12-23 00:00:00");
  EXPECT_FALSE(prefs->HasKey("Grade"));
  EXPECT_EQ(stage_.log().Count(LogLevel::Error), 0u);
}

// Values put in by hand with the sqlite3 shell: a number that an integer key can hold is read
// as that number, anything else as the default, each with one warning naming the key.
TEST_F(SqlitePrefsFile, HandEditedValuesReadAsTheirNumberOrTheDefault) {
  OpenStore()->SetInt("Gold", 1);
  sqlite3* db = nullptr;
  sqlite3_open(path_.c_str(), &db);
  sqlite3_exec(db,
               "INSERT OR REPLACE INTO prefs VALUES ('Gold', '5000'), ('Grade', 7.0), "
               "('BestScore', 5000000000), ('Blob', x'00'), ('Null', NULL)",
               nullptr, nullptr, nullptr);
  sqlite3_close(db);
  auto prefs = OpenStore();
  EXPECT_EQ(prefs->GetInt("Gold", -1), 5000);
  EXPECT_EQ(prefs->GetInt("Grade", -1), 7);
  EXPECT_EQ(prefs->GetInt("BestScore", -1), -1);  // not a 32-bit integer
  EXPECT_EQ(prefs->GetString("Blob", "d"), "d");
  EXPECT_EQ(prefs->GetInt("Null", -1), -1);
  EXPECT_TRUE(prefs->HasKey("Null"));
  EXPECT_EQ(prefs->GetInt("Gold", -1), 5000);
  EXPECT_EQ(stage_.log().Texts(LogLevel::Warning),
            (std::vector<std::string>{
                "Preferences: \"Gold\" holds the text '5000' where an integer belongs; read as 5000",
                "Preferences: \"Grade\" holds the real 7 where an integer belongs; read as 7",
                "Preferences: \"BestScore\" holds the integer 5000000000 where a 32-bit integer "
                "belongs; read as the default",
                "Preferences: \"Blob\" holds bytes or NULL where a text belongs; read as the default",
                "Preferences: \"Null\" holds bytes or NULL where a 32-bit integer belongs; read as "
                "the default"}));
}

// A child process sets values and is killed the moment the last setter has returned: it never
// closes the database, so the values live only in the write-ahead log it left behind.
TEST_F(SqlitePrefsFile, AValueSetBeforeTheProcessIsKilledIsThereAfterARestart) {
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(ready[0]);
    auto prefs = PrefsFolder::Open(dir_);
    prefs->SetInt("Gold", 100);
    prefs->SetInt("Gold", 1500);
    prefs->SetString("LastSignedTime", "2026-12-23 00:00:00");
    prefs->SetInt("TaskComplete7", 1);
    char done = 1;
    if (write(ready[1], &done, 1) != 1) _exit(2);
    for (;;) pause();
  }
  close(ready[1]);
  char done = 0;
  ASSERT_EQ(read(ready[0], &done, 1), 1);
  close(ready[0]);
  kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_TRUE(fs::exists(path_ + "-wal"));

  auto prefs = OpenStore();
  EXPECT_EQ(prefs->GetInt("Gold", 0), 1500);
  EXPECT_EQ(prefs->GetString("LastSignedTime", ""), "2026-12-23 00:00:00");
  EXPECT_EQ(prefs->GetInt("TaskComplete7", 0), 1);
}

struct BadFile {
  const char* name;
  std::function<void(const std::string& path)> make;
  std::function<void(const fs::path& aside)> checkAside;
};

class SqlitePrefsBadFile : public SqlitePrefsFile, public testing::WithParamInterface<BadFile> {};

TEST_P(SqlitePrefsBadFile, IsMovedAsideLoggedOnceAndReplacedByAnEmptyStore) {
  GetParam().make(path_);
  {
    auto prefs = OpenStore();
    ASSERT_TRUE(prefs);
    EXPECT_EQ(prefs->GetInt("Gold", -1), -1);
    prefs->SetInt("Gold", 42);
  }
  auto aside = FilesStartingWith(dir_, "prefs.sqlite.corrupt-");
  ASSERT_FALSE(aside.empty());
  GetParam().checkAside(aside.front());
  auto errors = stage_.log().Texts(LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].rfind("Preferences: " + path_ + " could not be opened (", 0), 0u)
      << errors[0];
  EXPECT_NE(errors[0].find(aside.front().string()), std::string::npos) << errors[0];
  EXPECT_EQ(OpenStore()->GetInt("Gold", 0), 42);  // the fresh file is a real store
}

const std::string kGarbage(3000, 'Z');

INSTANTIATE_TEST_SUITE_P(
    Cases, SqlitePrefsBadFile,
    testing::Values(
        BadFile{"Garbage",
                [](const std::string& path) {
                  WriteFile(path, kGarbage);
                  WriteFile(path + "-wal", "stale log");  // goes with it, away from the new file
                },
                [](const fs::path& aside) {
                  EXPECT_EQ(ReadFile(aside), kGarbage);
                  EXPECT_EQ(ReadFile(aside.string() + "-wal"), "stale log");
                }},
        BadFile{"DamagedPages",
                [](const std::string& path) {
                  {
                    std::string error;
                    auto prefs = SqlitePrefs::Open(path, &error);
                    for (int i = 0; i < 400; ++i)
                      prefs->SetString("key" + std::to_string(i), std::string(200, 'v'));
                  }
                  std::string bytes = ReadFile(path);
                  for (size_t i = 4096; i < bytes.size(); i += 7) bytes[i] = '\xA5';
                  WriteFile(path, bytes);
                },
                [](const fs::path& aside) { EXPECT_GT(fs::file_size(aside), 4096u); }},
        BadFile{"ADirectory",
                [](const std::string& path) { fs::create_directories(path + "/inside"); },
                [](const fs::path& aside) { EXPECT_TRUE(fs::is_directory(aside / "inside")); }},
        BadFile{"AnotherTableShape",
                [](const std::string& path) {
                  sqlite3* db = nullptr;
                  sqlite3_open(path.c_str(), &db);
                  sqlite3_exec(db, "CREATE TABLE prefs (name TEXT, amount REAL)", nullptr, nullptr,
                               nullptr);
                  sqlite3_close(db);
                },
                [](const fs::path&) {}}),
    [](const testing::TestParamInfo<BadFile>& info) { return info.param.name; });

}  // namespace
}  // namespace engine
