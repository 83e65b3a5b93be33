// The database file: what survives a killed process, and what happens to a file that is not a
// sound database.

#include "engine/platform/sqlite_prefs.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/platform/as_another_user.h"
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

  // The folder and the save become the other user's, who runs the bodies of AsAnotherUser.
  void HandToTheOtherUser() {
    LetThrough(dir_);
    if (geteuid() != 0) return;
    ASSERT_EQ(chown(dir_.c_str(), kOtherUid, kOtherGid), 0);
    ASSERT_EQ(chown(path_.c_str(), kOtherUid, kOtherGid), 0);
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

// A level's end and a restart write a batch, set and read single values and delete one: once
// made, the same round makes no heap call, however often it comes again.
TEST_F(SqlitePrefsFile, ARoundOfReadsAndWritesMadeOnceMakesNoHeapCallAgain) {
  auto prefs = OpenStore();
  // Under the address sanitizer SQLite keeps the C library's allocator (the sanitizer checks
  // it): the rounds still store what they write, and there is no heap of ours to look at.
  const bool ownHeap = SqlitePrefs::HeapCalls().has_value();
  auto round = [&](int n) {
    PrefsBatch batch;
    batch.SetInt("Gold", n).SetInt("TaskProgress_Kill_Enemies_In_Level", n * 3);
    batch.SetString("LastSignedTime", "2026-12-23 00:00:" + std::to_string(10 + n % 50));
    ASSERT_TRUE(prefs->Commit(batch));
    ASSERT_TRUE(prefs->SetInt("LevelReached", n));
    EXPECT_EQ(prefs->GetInt("Gold", -1), n);
    EXPECT_EQ(prefs->GetString("LastSignedTime", "").size(), 19u);
    EXPECT_TRUE(prefs->HasKey("TaskProgress_Kill_Enemies_In_Level"));
    ASSERT_TRUE(prefs->DeleteKey("LevelReached"));
  };
  for (int n = 0; n < 3; ++n) round(n);
  const uint64_t warm = ownHeap ? *SqlitePrefs::HeapCalls() : 0;
  if (ownHeap) {
    EXPECT_GT(warm, 0u);  // SQLite's memory does come from the heap
  }
  for (int n = 3; n < 40; ++n) round(n);
  if (ownHeap) {
    EXPECT_EQ(*SqlitePrefs::HeapCalls(), warm);
  }
  // And the values are what the last round stored, in the file.
  prefs.reset();
  EXPECT_EQ(OpenStore()->GetInt("TaskProgress_Kill_Enemies_In_Level", 0), 39 * 3);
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
  EXPECT_EQ(
      stage_.log().Texts(LogLevel::Warning),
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

// The snapshot of a folder that cannot be written sees what the killed run left in its log.
TEST_F(SqlitePrefsFile, ASnapshotReadsTheSavesWithoutWritingThem) {
  {
    auto prefs = OpenStore();
    prefs->SetInt("Gold", 1500);
    prefs->SetString("LastSignedTime", "2026-12-23 00:00:00");
  }
  std::string before = ReadFile(path_);
  MemoryPrefs snapshot;
  std::string error;
  ASSERT_TRUE(SqlitePrefs::ReadSnapshot(path_, snapshot, &error)) << error;
  EXPECT_EQ(snapshot.GetInt("Gold", 0), 1500);
  EXPECT_EQ(snapshot.GetString("LastSignedTime", ""), "2026-12-23 00:00:00");
  EXPECT_EQ(ReadFile(path_), before);
  EXPECT_FALSE(SqlitePrefs::ReadSnapshot(dir_ + "/none.sqlite", snapshot, &error));
}

// Another program (an open sqlite3 shell) holds the write lock: each write waits a few
// milliseconds, fails and stores nothing; the burst is one error line, and once the lock is
// gone the next write succeeds.
TEST_F(SqlitePrefsFile, AWriteToALockedSaveFailsAndStoresNothing) {
  auto prefs = OpenStore();
  ASSERT_TRUE(prefs->SetInt("Gold", 100));
  sqlite3* shell = nullptr;
  sqlite3_open(path_.c_str(), &shell);
  ASSERT_EQ(sqlite3_exec(shell, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  EXPECT_FALSE(prefs->SetInt("Gold", 200));
  EXPECT_FALSE(prefs->Commit(PrefsBatch().SetInt("Gold", 300).SetInt("SignInDay", 1)));
  EXPECT_FALSE(prefs->DeleteKey("Gold"));
  EXPECT_EQ(prefs->GetInt("Gold", 0), 100);
  EXPECT_FALSE(prefs->HasKey("SignInDay"));
  sqlite3_exec(shell, "ROLLBACK", nullptr, nullptr, nullptr);
  sqlite3_close(shell);
  auto errors = stage_.log().Texts(LogLevel::Error);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "Preferences: could not write \"Gold\" to " + path_ +
                           ": database is locked; nothing more is saved until writing works again");
  EXPECT_TRUE(prefs->Commit(PrefsBatch().SetInt("Gold", 300).SetInt("SignInDay", 1)));
  EXPECT_EQ(prefs->GetInt("SignInDay", 0), 1);
}

// The disk fills up under a batch after batch of writes (a file size limit stands in for a
// full disk): a batch is stored whole or not at all, and what was stored before stays.
TEST_F(SqlitePrefsFile, ABatchOnAFullDiskIsStoredWholeOrNotAtAll) {
  OpenStore()->SetInt("Gold", 0);
  int answer[2];
  ASSERT_EQ(pipe(answer), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(answer[0]);
    auto prefs = OpenStore();
    signal(SIGXFSZ, SIG_IGN);
    rlimit limit{256 * 1024, 256 * 1024};
    setrlimit(RLIMIT_FSIZE, &limit);
    int stored = 0;
    int bursts = 0;
    bool failing = false;
    for (int i = 1; i <= 2000; ++i) {
      PrefsBatch batch;
      batch.SetInt("Gold", i).SetString("Padding" + std::to_string(i), std::string(900, 'p'));
      batch.SetInt("SignInDay", i);
      bool ok = prefs->Commit(batch);
      if (ok) stored = i;
      if (!ok && !failing) ++bursts;
      failing = !ok;
    }
    int errors = static_cast<int>(stage_.log().Count(LogLevel::Error));
    int line[2] = {stored, errors == bursts ? 1 : -errors};
    if (write(answer[1], line, sizeof line) != sizeof line) _exit(2);
    _exit(0);
  }
  close(answer[1]);
  int line[2] = {-1, -1};
  ASSERT_EQ(read(answer[0], line, sizeof line), static_cast<ssize_t>(sizeof line));
  close(answer[0]);
  waitpid(child, nullptr, 0);
  int stored = line[0];
  EXPECT_GT(stored, 10);
  EXPECT_LT(stored, 2000) << "the limit must have been reached";
  EXPECT_EQ(line[1], 1) << "one error per burst of failures";
  auto prefs = OpenStore();
  EXPECT_EQ(prefs->GetInt("Gold", -1), stored);
  EXPECT_EQ(prefs->GetInt("SignInDay", -1), stored);
  EXPECT_FALSE(prefs->HasKey("Padding" + std::to_string(stored + 1)));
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

// Faults that are not the save's own: it cannot be opened here, or its log cannot. The body
// runs as an ordinary user (the modes hold for it) on a sound save of 1650 gold.
struct NotTheFilesFault {
  const char* name;
  std::function<void(const std::string& path)> make;  // puts the fault on the save
  std::function<void(const std::string& path)> mend;  // takes it away again
  int freeDescriptors = -1;  // >= 0: the body runs with only this many descriptors free
};

class SqlitePrefsNotTheFilesFault : public SqlitePrefsFile,
                                    public testing::WithParamInterface<NotTheFilesFault> {};

// Leaves `free` descriptors of this process unused and fills every other one. The sanitizers'
// check of a call's dynamic type probes memory through a pipe the first time it meets a type,
// which it cannot open then: the types the store's start calls on are met here first.
void FillDescriptors(int free) {
  MemoryPrefs met;
  Prefs& asPrefs = met;
  met.Put("Gold", "1");
  met.DeleteAll();
  asPrefs.SetInt("Gold", 1);
  asPrefs.DeleteAll();
  std::vector<int> fds;
  for (int fd; (fd = open("/dev/null", O_RDONLY)) >= 0;) fds.push_back(fd);
  for (int i = 0; i < free && !fds.empty(); ++i) {
    close(fds.back());
    fds.pop_back();
  }
}

TEST_P(SqlitePrefsNotTheFilesFault, LeavesTheSaveAloneAndRunsInMemoryWithOneError) {
  const NotTheFilesFault& fault = GetParam();
  OpenStore()->SetInt("Gold", 1650);
  std::string before = ReadFile(path_);
  ASSERT_NO_FATAL_FAILURE(HandToTheOtherUser());
  fault.make(path_);
  auto report = AsAnotherUser([&](ChildReport& r) {
    LogCapture log;
    if (fault.freeDescriptors >= 0) FillDescriptors(fault.freeDescriptors);
    auto prefs = PrefsFolder::Open(dir_);
    r.values[0] = dynamic_cast<MemoryPrefs*>(prefs.get()) != nullptr;
    r.values[1] = static_cast<int>(log.Count(LogLevel::Error));
    if (!log.Texts(LogLevel::Error).empty()) r.SetText(log.Texts(LogLevel::Error).front());
  });
  ASSERT_TRUE(report) << "the body could not run as another user";
  EXPECT_EQ(report->values[0], 1) << "the run goes on in memory";
  EXPECT_EQ(report->values[1], 1) << report->text;
  EXPECT_EQ(std::string(report->text).rfind("Preferences: cannot ", 0), 0u) << report->text;
  EXPECT_TRUE(FilesStartingWith(dir_, "prefs.sqlite.corrupt-").empty()) << report->text;
  fault.mend(path_);
  EXPECT_EQ(ReadFile(path_), before);
  EXPECT_EQ(OpenStore()->GetInt("Gold", 0), 1650);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SqlitePrefsNotTheFilesFault,
    testing::Values(
        NotTheFilesFault{"OwnedByAnotherUser",
                         [](const std::string& path) {
                           if (geteuid() == 0) {
                             ASSERT_EQ(chown(path.c_str(), 4242, 4242), 0);
                           }
                           fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
                         },
                         [](const std::string& path) {
                           fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
                         }},
        NotTheFilesFault{"LogIsAFolder",
                         [](const std::string& path) { fs::create_directory(path + "-wal"); },
                         [](const std::string& path) { fs::remove(path + "-wal"); }},
        NotTheFilesFault{"LogMayNotBeOpened",
                         [](const std::string& path) {
                           std::ofstream(path + "-wal").flush();
                           fs::permissions(path + "-wal", fs::perms::none);
                         },
                         [](const std::string& path) { fs::remove(path + "-wal"); }},
        NotTheFilesFault{"OneDescriptorFree", [](const std::string&) {}, [](const std::string&) {},
                         1},
        NotTheFilesFault{"TwoDescriptorsFree", [](const std::string&) {}, [](const std::string&) {},
                         2},
        NotTheFilesFault{"NoDescriptorFree", [](const std::string&) {}, [](const std::string&) {},
                         0}),
    [](const testing::TestParamInfo<NotTheFilesFault>& info) { return info.param.name; });

// Not a save of ours, but nothing SQLite proves damaged either: no store is had there, and
// what is there stays where it is.
TEST_F(SqlitePrefsFile, AFolderOrAnotherTableShapeIsLeftWhereItIs) {
  struct Case {
    const char* name;
    std::function<void(const std::string&)> make;
  };
  const Case cases[] = {
      {"a folder", [](const std::string& path) { fs::create_directories(path + "/inside"); }},
      {"another table shape", [](const std::string& path) {
         sqlite3* db = nullptr;
         sqlite3_open(path.c_str(), &db);
         sqlite3_exec(db, "CREATE TABLE prefs (name TEXT, amount REAL)", nullptr, nullptr, nullptr);
         sqlite3_close(db);
       }}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    c.make(path_);
    std::string error;
    EXPECT_FALSE(SqlitePrefs::Open(path_, &error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(FilesStartingWith(dir_, "prefs.sqlite.").empty());
    EXPECT_TRUE(fs::exists(path_));
  }
  EXPECT_EQ(stage_.log().Count(LogLevel::Error), 0u);
}

// A run on a save the player may only read shows its values; the log's index that reading made
// goes with the run, so the save writes again once its mode is mended.
TEST_F(SqlitePrefsFile, AReadOnlySaveLeavesNoReadOnlyIndexBehind) {
  OpenStore()->SetInt("Gold", 1650);
  ASSERT_NO_FATAL_FAILURE(HandToTheOtherUser());
  fs::permissions(path_, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  auto firstRun = AsAnotherUser([&](ChildReport& r) {
    auto prefs = PrefsFolder::Open(dir_);
    r.values[0] = prefs->GetInt("Gold", 0);
  });
  ASSERT_TRUE(firstRun);
  EXPECT_EQ(firstRun->values[0], 1650);
  EXPECT_FALSE(fs::exists(path_ + "-shm"));
  fs::permissions(path_, fs::perms::owner_read | fs::perms::owner_write);
  auto secondRun = AsAnotherUser([&](ChildReport& r) {
    LogCapture log;
    auto prefs = PrefsFolder::Open(dir_);
    r.values[0] = dynamic_cast<SqlitePrefs*>(prefs.get()) != nullptr;
    r.values[1] = prefs->SetInt("Gold", 1700);
    r.values[2] = static_cast<int>(log.Count(LogLevel::Error));
    if (!log.Texts(LogLevel::Error).empty()) r.SetText(log.Texts(LogLevel::Error).front());
  });
  ASSERT_TRUE(secondRun);
  EXPECT_EQ(secondRun->values[0], 1) << secondRun->text;
  EXPECT_EQ(secondRun->values[1], 1) << secondRun->text;
  EXPECT_EQ(secondRun->values[2], 0) << secondRun->text;
  EXPECT_EQ(OpenStore()->GetInt("Gold", 0), 1700);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SqlitePrefsBadFile,
    testing::Values(BadFile{"Garbage",
                            [](const std::string& path) {
                              WriteFile(path, kGarbage);
                              WriteFile(path + "-wal",
                                        "stale log");  // goes with it, away from the new file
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
                                  prefs->SetString("key" + std::to_string(i),
                                                   std::string(200, 'v'));
                              }
                              std::string bytes = ReadFile(path);
                              for (size_t i = 4096; i < bytes.size(); i += 7) bytes[i] = '\xA5';
                              WriteFile(path, bytes);
                            },
                            [](const fs::path& aside) { EXPECT_GT(fs::file_size(aside), 4096u); }}),
    [](const testing::TestParamInfo<BadFile>& info) { return info.param.name; });

}  // namespace
}  // namespace engine
