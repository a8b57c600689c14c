#include <SQLiteCpp/SQLiteCpp.h>
#include <fmt/format.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <thread>

#include "framework/persistence/core_persistence_service.h"
#include "framework/persistence/database_service.h"
#include "host/files.h"
#include "support/host/host_test.h"

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::ThrowsMessage;

namespace {

struct PersistenceTest : HostTest {
  std::filesystem::path File() const { return dataFolder.Path() / "gameDB"; }
  SQLite::Database Open() const { return SQLite::Database(File().string(), SQLite::OPEN_READWRITE); }

  // "key=data@version" for each row of the file.
  std::vector<std::string> Rows() const {
    SQLite::Database database = Open();
    SQLite::Statement select(database, "select Key || '=' || Data || '@' || Version from DatabaseItem order by Key");
    std::vector<std::string> rows;
    while (select.executeStep()) rows.push_back(select.getColumn(0).getString());
    return rows;
  }
  static std::string VersionRow(int flushes) {
    return "app_version=\"" + Application::Version() + "\"@" + std::to_string(flushes);
  }
};

// A folder under the parent at which the save's journal, gameDB-journal, has a path of so many bytes.
std::filesystem::path FolderForJournal(const std::filesystem::path& parent, size_t bytes) {
  constexpr size_t kJournalName = std::string_view("/gameDB-journal").size();
  constexpr size_t kPart = 100;
  std::string folder = parent.string();
  while (folder.size() + 1 + kPart + 1 + kJournalName <= bytes) folder += "/" + std::string(kPart, 'x');
  return folder + "/" + std::string(bytes - kJournalName - folder.size() - 1, 'y');
}

// Ends another program's transaction on the save after a second, as a browser that is done with it.
std::jthread EndSoon(SQLite::Database& other, const char* ending) {
  return std::jthread([&other, ending] {
    std::this_thread::sleep_for(std::chrono::seconds(1));
    other.exec(ending);
  });
}

// No file of this process may grow past the size while it lives, as on a full disk.
class FullDisk {
 public:
  explicit FullDisk(rlim_t bytes) : oldHandler(std::signal(SIGXFSZ, SIG_IGN)) {
    getrlimit(RLIMIT_FSIZE, &oldLimit);
    const rlimit limit{bytes, oldLimit.rlim_max};
    setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FullDisk() {
    setrlimit(RLIMIT_FSIZE, &oldLimit);
    std::signal(SIGXFSZ, oldHandler);
  }

 private:
  rlimit oldLimit{};
  void (*oldHandler)(int);
};

TEST_F(PersistenceTest, VersionsCountSetsAcrossRestartsAndOnlyAFlushReachesTheFile) {
  {
    DatabaseService database;
    database.Set("a", 100.0, false);
    database.Set("it's; --", 0.1f, true);
    database.Set("lost", 1, false);
  }
  DatabaseService database;
  EXPECT_EQ(database.Get("lost", 5), 5);
  EXPECT_EQ(database.Get("it's; --", 0.0f), 0.1f);

  database.Set("a", database.Get("a", 0.0) * 2, true);
  EXPECT_THAT(Rows(), ElementsAre("a=200.0@2", VersionRow(2), "it's; --=0.1@1"));
  EXPECT_THAT(Open().execAndGet("select Date from DatabaseItem").getString(),
              testing::MatchesRegex("2025-03-1[01] [0-9]{2}:[0-9]{2}:00"));
}

// SQLite opens no save whose path leaves no room within its limit for the journal's name, and would
// only say that it cannot open the file. The path is counted as SQLite counts it, with links followed,
// and the check only looks, so that a start that it refuses makes nothing.
TEST_F(PersistenceTest, ADataFolderTooLongForTheSavesJournalIsToldByItsLength) {
  const size_t limit = static_cast<size_t>(sqlite3_vfs_find(nullptr)->mxPathname);
  const std::filesystem::path fits = FolderForJournal(dataFolder.Path() / "fits", limit);
  const std::filesystem::path tooLong = FolderForJournal(dataFolder.Path() / "long", limit + 1);
  ASSERT_EQ((fits / "gameDB-journal").string().size(), limit);
  const auto refusal = [&](const std::filesystem::path& folder, const std::string& said) {
    return testing::ThrowsMessage<PersistenceError>(
        AllOf(HasSubstr("Cannot use the data folder " + folder.string() + said),
              HasSubstr(fmt::format("gameDB-journal, would be {} bytes long", limit + 1)),
              HasSubstr(fmt::format("at most {} bytes", limit))));
  };
  EXPECT_THAT([&] { DatabaseService::CheckFolderFits(tooLong); }, refusal(tooLong, ": "));
  EXPECT_FALSE(std::filesystem::exists(dataFolder.Path() / "long"));

  std::filesystem::create_directories(tooLong);
  std::filesystem::create_directory_symlink(tooLong, dataFolder.Path() / "link");
  EXPECT_THAT([&] { DatabaseService::CheckFolderFits(dataFolder.Path() / "link"); },
              refusal(dataFolder.Path() / "link", ", that is " + tooLong.string()));

  // At the limit itself the save opens and is written.
  StopHost();
  options.dataFolder = fits;
  StartHost();
  {
    DatabaseService database;
    database.Set("a", 1, true);
    EXPECT_FALSE(database.HasFailedToFlush());
  }
  StopHost();
  options.dataFolder = dataFolder.Path();
  StartHost();
}

TEST_F(PersistenceTest, RemovingReachesTheFileAtOnce) {
  DatabaseService database;
  database.Set("a", 1, false);
  database.Set("b", 2, true);
  database.Remove("a");
  EXPECT_THAT(Rows(), ElementsAre(VersionRow(1), "b=2@1"));

  database.RemoveAll();
  EXPECT_FALSE(database.Has("b"));
  EXPECT_TRUE(Rows().empty());
}

TEST_F(PersistenceTest, AFailedFlushWritesNoRowIsReportedAndIsMadeUpFor) {
  DatabaseService database;
  database.Set("a", 1, true);
  std::string shownText;
  database.FailedToSaveGame.Add([&](const std::exception&, const std::string& text, const auto& codes) {
    shownText = text;
    EXPECT_EQ(codes.at("error_code").template Get<int>(), 1811);
  });

  Open().exec(
      "create trigger refuse before insert on DatabaseItem when new.Key = 'b' begin select raise(abort, 'no'); end");
  database.Set("a", 2, false);
  database.Set("b", 3, true);
  EXPECT_TRUE(database.HasFailedToFlush());
  EXPECT_THAT(TakeLog(LogType::Error), ElementsAre(HasSubstr("gameDB")));
  EXPECT_EQ(shownText, "\n<size=25>\n</size><size=80%>Error Code\nx00000013x00000713</size>");
  EXPECT_THAT(Rows(), ElementsAre("a=1@1", VersionRow(1)));

  Open().exec("drop trigger refuse");
  database.Flush();
  EXPECT_FALSE(database.HasFailedToFlush());
  EXPECT_THAT(Rows(), ElementsAre("a=2@2", VersionRow(3), "b=3@1"));
}

// SQLite writes no more to a file that is no longer at its name, and would call it read-only. A save
// file that was deleted or replaced in play is told so. One whose data folder the player moved or
// renamed with it inside is whole, and is saved where the folder is now, with a warning that says
// where; a folder made at the old name meanwhile is left as it is.
TEST_F(PersistenceTest, ASaveFileDeletedOrReplacedInPlayIsToldSoAndOneMovedWithItsFolderIsSaved) {
  const std::filesystem::path folder = dataFolder.Path();
  const std::filesystem::path moved = folder.string() + "-moved";
  const auto replace = [](const std::filesystem::path& file) {
    std::filesystem::copy_file(file, file.string() + ".copy");
    std::filesystem::rename(file.string() + ".copy", file);
  };
  struct Case {
    const char* name;
    std::function<void()> change;
    // Empty when the save goes through, in the moved folder.
    const char* fault;
  };
  const Case cases[] = {
      {"deleted", [&] { std::filesystem::remove(File()); }, "the file was deleted or replaced while the game ran"},
      {"replaced", [&] { replace(File()); }, "the file was deleted or replaced while the game ran"},
      {"folder moved", [&] { std::filesystem::rename(folder, moved); }, ""},
      {"folder moved, and another made at its name",
       [&] {
         std::filesystem::rename(folder, moved);
         std::filesystem::create_directory(folder);
         std::filesystem::copy_file(moved / "gameDB", File());
       },
       ""},
      {"folder moved, and the file in it replaced",
       [&] {
         std::filesystem::rename(folder, moved);
         replace(moved / "gameDB");
       },
       "the file was deleted or replaced while the game ran"},
      {"folder deleted", [&] { std::filesystem::remove_all(folder); },
       "the data folder was deleted, or moved to another disk, while the game ran"},
  };
  for (const Case& tried : cases) {
    {
      DatabaseService database;
      database.Set("a", 1, true);
      tried.change();
      database.Set("a", 2, true);
      EXPECT_EQ(database.HasFailedToFlush(), *tried.fault != 0) << tried.name;
      if (*tried.fault) {
        EXPECT_THAT(TakeLog(LogType::Error), ElementsAre(AllOf(HasSubstr(File().string()), HasSubstr(tried.fault))))
            << tried.name;
      } else {
        EXPECT_THAT(TakeLog(LogType::Warning),
                    ElementsAre(HasSubstr(fmt::format("The data folder {} was moved or renamed while the game ran: it "
                                                      "is now {}, and the game saves there",
                                                      folder.string(), std::filesystem::canonical(moved).string()))))
            << tried.name;
        SQLite::Database saved((moved / "gameDB").string(), SQLite::OPEN_READONLY);
        EXPECT_EQ(saved.execAndGet("select Data from DatabaseItem where Key = 'a'").getString(), "2") << tried.name;
        if (std::filesystem::exists(File())) {
          EXPECT_THAT(Rows(), testing::Contains("a=1@1")) << tried.name;
        }
      }
    }
    if (std::filesystem::exists(moved)) {
      std::filesystem::remove_all(folder);
      std::filesystem::rename(moved, folder);
    }
    // A new host takes the folder and a new save.
    StopHost();
    std::filesystem::remove(File());
    StartHost();
    TakeLog(LogType::Warning);
  }
}

// Another program that changes the file while the game runs must not leave a save that keeps less
// than the game holds without a word. Every row is in memory, so a file that was emptied or lost its
// table is written whole again; a trigger that drops or changes rows fails the save, naming it, and
// so does another program's database in the place of the save; either leaves the file as it was.
TEST_F(PersistenceTest, WhatAnotherProgramDoesToTheFileInPlayIsMadeUpForOrNamed) {
  struct Case {
    const char* name;
    // Run by the other program; nothing empties the file.
    const char* change;
    // Empty when the save goes through whole.
    const char* fault;
  };
  const Case cases[] = {
      {"emptied", nullptr, ""},
      {"table dropped", "drop table DatabaseItem", ""},
      {"rows deleted", "delete from DatabaseItem", ""},
      {"trigger that drops", "create trigger dropped before insert on DatabaseItem begin select raise(ignore); end",
       "has a trigger, dropped"},
      {"trigger that rewrites",
       "create trigger rewritten after insert on DatabaseItem begin update DatabaseItem set Data = '0' "
       "where Key = new.Key; end",
       "has a trigger, rewritten"},
      {"another program's file", "drop table DatabaseItem; create table Contacts (Name text)",
       "tables that the game does not make (Contacts)"},
  };
  for (const Case& tried : cases) {
    std::filesystem::remove(File());
    DatabaseService database;
    database.Set("a", 1, true);
    if (tried.change) {
      Open().exec(tried.change);
    } else {
      std::filesystem::resize_file(File(), 0);
    }
    const std::string changed = Files::Read(File()).value();

    database.Set("a", 2, true);
    if (!*tried.fault) {
      EXPECT_FALSE(database.HasFailedToFlush()) << tried.name << ": " << database.FlushFailure();
      EXPECT_THAT(Rows(), ElementsAre("a=2@2", VersionRow(2))) << tried.name;
      continue;
    }
    EXPECT_TRUE(database.HasFailedToFlush()) << tried.name;
    EXPECT_THAT(TakeLog(LogType::Error), ElementsAre(AllOf(HasSubstr(File().string()), HasSubstr(tried.fault))))
        << tried.name;
    EXPECT_EQ(Files::Read(File()), changed) << tried.name;
  }
}

// The limit is told as what it is, not as a broken disk, at a save as at the start.
TEST_F(PersistenceTest, AFullDiskLosesNothingThatWasStored) {
  constexpr const char* kLimit = "the file size limit (ulimit -f) lets the save grow no further";
  {
    DatabaseService database;
    database.Set("a", 1, true);
    for (const rlim_t room : {rlim_t{0}, std::filesystem::file_size(File()) + 4096}) {
      const FullDisk full(room);
      database.Set("a", std::string(200'000, 'x'), true);
      EXPECT_TRUE(database.HasFailedToFlush());
      EXPECT_THAT(database.FlushFailure(), AllOf(HasSubstr(File().string()), HasSubstr(kLimit))) << room;
    }
  }
  EXPECT_THAT(Rows(), ElementsAre("a=1@1", VersionRow(1)));

  const FullDisk full(0);
  EXPECT_THAT([] { DatabaseService(); },
              ThrowsMessage<PersistenceError>(AllOf(HasSubstr("journal"), HasSubstr(kLimit))));
}

TEST_F(PersistenceTest, AProcessKilledWhileSavingLeavesWholeRecordsOfOneFlush) {
  constexpr size_t kRecordSize = 100'000;
  for (int delay = 0; delay < 20'000; delay += 1'300) {
    int started[2];
    ASSERT_EQ(pipe(started), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      DatabaseService database;
      for (int round = 0;; ++round) {
        const std::string record(kRecordSize, static_cast<char>('a' + round % 26));
        database.Set("first", record, false);
        database.Set("second", record, true);
        if (round == 0) close(started[1]);
      }
    }
    close(started[1]);
    char none;
    ASSERT_EQ(read(started[0], &none, 1), 0);
    close(started[0]);
    usleep(delay);
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);

    const DatabaseService database;
    const std::string first = database.Get("first", std::string("?"));
    EXPECT_TRUE(first == std::string(kRecordSize, first[0]));
    EXPECT_TRUE(first == database.Get("second", std::string()));
  }
}

TEST_F(PersistenceTest, WhatCannotBeReadIsNamedAndLeftAlone) {
  {
    DatabaseService database;
    database.Set("level", std::string("high"), true);
    EXPECT_THAT([&] { database.Get("level", 0); }, ThrowsMessage<PersistenceError>(HasSubstr("\"level\"")));
  }
  const std::string garbage(5000, 'x');
  dataFolder.Write("gameDB", garbage);
  EXPECT_THAT([] { DatabaseService(); }, ThrowsMessage<PersistenceError>(HasSubstr(File().string())));
  EXPECT_EQ(Files::Read(File()), garbage);
}

// A table made some other way than the game's own is trusted only when the rows go in and come back
// as they were written; otherwise every save would fail, pile up rows, or be dropped or changed on
// the way in, without a word to the player. Another program's database is no save at all.
TEST_F(PersistenceTest, ATableThatCannotHoldTheRecordsIsNamedAndLeftAlone) {
  struct Case {
    const char* columns;
    // Empty when the table can hold the records.
    const char* fault;
    // Run after the table is made.
    const char* more = "";
  };
  constexpr const char* kGameTable = "Key varchar primary key not null, Data varchar, Date datetime, Version integer";
  const Case cases[] = {
      {"Key varchar primary key not null, Data varchar, Version integer", "has no column Date"},
      {"Key varchar primary key not null, Data varchar, Date datetime", "has no column Version"},
      {"Key varchar primary key not null, Data varchar, Date datetime, Version text", "DatabaseItem.Version"},
      {"Key varchar primary key not null, Data real, Date datetime, Version integer", "DatabaseItem.Data"},
      {"Key integer primary key, Data varchar, Date datetime, Version integer", "DatabaseItem.Key"},
      {"Key varchar, Data varchar, Date datetime, Version integer", "DatabaseItem.Key"},
      {"Key varchar, Data varchar, Date datetime, Version integer, primary key (Key, Version)", "keyed by more"},
      {"Key varchar primary key, Data varchar, Date datetime, Version integer, Slot int not null", "Slot"},
      {"Key text primary key, Data text, Date timestamp, Version int", ""},
      {"key TEXT PRIMARY KEY, data CLOB, Version BIGINT, Date DATE, Note text, Slot int not null default 0", ""},
      {kGameTable, "has a trigger, dropped",
       "create trigger dropped before insert on DatabaseItem begin select raise(ignore); end"},
      {kGameTable, "has a trigger, rewritten",
       "create trigger rewritten after insert on DATABASEITEM begin update DatabaseItem set Data = '0' "
       "where Key = new.Key; end"},
      {"Key varchar primary key not null, Data varchar check (length(Data) < 5), Date datetime, Version integer",
       "CHECK constraint"},
      {"Key varchar primary key not null, Data varchar, Date datetime, Version integer, CHECK(Version < 2)",
       "CHECK constraint"},
      {"Key varchar primary key not null, Data varchar, Date datetime, Version integer check /* kept */ (Version < 2)",
       "CHECK constraint"},
      {"Key varchar primary key not null, Data varchar, Date datetime, Version integer check -- kept\n(Version < 2)",
       "CHECK constraint"},
      {"Key varchar primary key not null, \"check\" text default 'check (', Data varchar, Date datetime, "
       "Version integer /* check (Version < 2) */",
       ""},
      {kGameTable, "tables that the game does not make (Contacts)", "create table Contacts (Name text)"},
      {"", "tables that the game does not make (Photos, Albums)",
       "create table Photos (Id integer); create view Albums as select 1"},
  };
  for (const Case& tried : cases) {
    std::filesystem::remove(File());
    {
      SQLite::Database made(File().string(), SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
      if (*tried.columns) made.exec(std::string("create table DatabaseItem (") + tried.columns + ")");
      made.exec(tried.more);
    }
    const std::string before = Files::Read(File()).value();
    if (*tried.fault) {
      EXPECT_THAT([] { DatabaseService(); },
                  ThrowsMessage<PersistenceError>(testing::AllOf(HasSubstr(File().string()), HasSubstr(tried.fault))))
          << tried.columns;
      EXPECT_EQ(Files::Read(File()), before) << tried.columns;
      continue;
    }
    {
      DatabaseService database;
      database.Set("a", 100.0, true);
      database.Set("a", 100.0, true);
      EXPECT_FALSE(database.HasFailedToFlush()) << tried.columns;
    }
    EXPECT_THAT(Rows(), ElementsAre("a=100.0@2", VersionRow(2))) << tried.columns;
  }
}

// Another program that has the file in a transaction, such as a database browser, gets a moment to
// let go; then the start says that the file is in use, and not that its journal cannot be written.
TEST_F(PersistenceTest, AFileInUseByAnotherProgramIsWaitedForAndThenNamed) {
  {
    DatabaseService database;
    database.Set("a", 1, true);
  }
  const std::string before = Files::Read(File()).value();
  for (const bool letsGo : {true, false}) {
    SQLite::Database other = Open();
    other.exec("begin immediate");
    std::jthread letGo;
    if (letsGo) letGo = EndSoon(other, "rollback");
    if (letsGo) {
      EXPECT_EQ(DatabaseService().Get("a", 0), 1);
      continue;
    }
    EXPECT_THAT([] { DatabaseService(); },
                ThrowsMessage<PersistenceError>(
                    testing::AllOf(HasSubstr(File().string()), HasSubstr("the file is in use by another program"))));
    other.exec("rollback");
  }
  EXPECT_EQ(Files::Read(File()), before);
}

// The last saves that found the file held can be tried again after the game, without its host: a try
// waits as the quit did, then says what still stands, or writes every row that was in memory.
TEST_F(PersistenceTest, LastSavesThatFailedAreTriedAgainAsTheQuitTriedThem) {
  SQLite::Database other = [this] {
    DatabaseService().Set("a", 1, true);
    return Open();
  }();
  Application::Retry retry;
  {
    DatabaseService database;
    EXPECT_FALSE(database.LastSavesRetry());
    other.exec("begin immediate");
    database.BeginLastSaves(std::chrono::steady_clock::now() + std::chrono::milliseconds(200));
    database.Set("a", 2, true);
    ASSERT_TRUE(database.HasFailedToFlush());
    retry = database.LastSavesRetry();
  }
  ASSERT_TRUE(retry);
  StopHost();

  const auto start = std::chrono::steady_clock::now();
  EXPECT_THAT(retry().value_or(""), AllOf(HasSubstr(File().string()), HasSubstr("in use by another program")));
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::seconds(4));
  const std::jthread letGo = EndSoon(other, "rollback");
  EXPECT_EQ(retry(), std::nullopt);
  EXPECT_THAT(Rows(), testing::Contains("a=2@2"));
}

// The erase of the privacy settings waits as a quit does for a program that reads the file, and one
// that holds on is named; the save is then left whole.
TEST_F(PersistenceTest, AnEraseWaitsForAnotherProgramAndThenNamesIt) {
  for (const bool letsGo : {true, false}) {
    DatabaseService database;
    database.Set("a", 1, true);
    SQLite::Database other = Open();
    other.exec("begin");
    other.execAndGet("select count(*) from DatabaseItem");
    std::jthread letGo;
    if (letsGo) letGo = EndSoon(other, "commit");
    if (letsGo) {
      database.RemoveAll();
      letGo.join();
      EXPECT_TRUE(Rows().empty());
      continue;
    }
    EXPECT_THAT([&database] { database.RemoveAll(); },
                ThrowsMessage<PersistenceError>(
                    testing::AllOf(HasSubstr(File().string()), HasSubstr("the file is in use by another program"))));
    other.exec("commit");
    EXPECT_THAT(Rows(), ElementsAre("a=1@1", VersionRow(1)));
  }
}

// SQLite would open a file that it may not write for reading, and a folder that takes no journal
// only fails at the first save; either way the game would play on and keep nothing.
TEST_F(PersistenceTest, AFileOrJournalThatCannotBeWrittenIsNamedAndLeftAlone) {
  using std::filesystem::perms;
  struct Case {
    const char* name;
    perms file;
    perms folder;
    const char* fault;
    // Left in the folder by another program, with the file's permissions.
    bool leftJournal = false;
  };
  constexpr perms kReadOnly = perms::owner_read | perms::group_read | perms::others_read;
  constexpr perms kReadOnlyFolder = kReadOnly | perms::owner_exec | perms::group_exec | perms::others_exec;
  constexpr perms kFile = kReadOnly | perms::owner_write;
  constexpr perms kFolder = kReadOnlyFolder | perms::owner_write;
  const Case cases[] = {
      {"read-only file", kReadOnly, kFolder, "the file cannot be written"},
      {"read-only folder", kFile, kReadOnlyFolder, "-journal cannot be written"},
      {"read-only journal", kFile, kFolder, "-journal cannot be written", true},
  };
  {
    DatabaseService database;
    database.Set("a", 1, true);
  }
  const std::string before = Files::Read(File()).value();
  const std::filesystem::path journal = File().string() + "-journal";
  for (const Case& tried : cases) {
    if (tried.leftJournal) {
      dataFolder.Write(journal.filename(), "");
      std::filesystem::permissions(journal, kReadOnly);
    }
    std::filesystem::permissions(File(), tried.file);
    std::filesystem::permissions(dataFolder.Path(), tried.folder);
    {
      const HeldToPermissions held;
      EXPECT_THAT([] { DatabaseService(); },
                  ThrowsMessage<PersistenceError>(testing::AllOf(HasSubstr(File().string()), HasSubstr(tried.fault))))
          << tried.name;
    }
    std::filesystem::permissions(dataFolder.Path(), kFolder);
    std::filesystem::permissions(File(), kFile);
    std::filesystem::remove(journal);
    EXPECT_EQ(Files::Read(File()), before) << tried.name;
  }
}

TEST_F(PersistenceTest, CoreValuesAreJsonTextsInsideOneRecord) {
  DatabaseService database;
  CorePersistenceService core(database);
  EXPECT_EQ(database.GetAll().at("core_persistence").Data, "{}");
  EXPECT_TRUE(core.Has("core_persistence"));

  EXPECT_TRUE(core.Get("music", true));
  EXPECT_TRUE(core.Get("music", false));
  core.Set("time", 3.0f);
  core.Set("id", std::string("abc"));
  core.Set("gone", 1);
  core.Remove("gone");
  core.Save(false);
  EXPECT_TRUE(Rows().empty());

  core.Save(true);
  EXPECT_THAT(Rows(), ElementsAre(VersionRow(1), R"(core_persistence={"music":"true","time":"3.0","id":"\"abc\""}@3)"));
  DatabaseService reopened;
  EXPECT_EQ(CorePersistenceService(reopened).Get("id", std::string()), "abc");
}

TEST_F(PersistenceTest, ThePreferencesCanHoldTheRecordsToo) {
  PersistenceService store;
  store.Set("a", std::vector{1, 2}, true);
  store.Set("b", 1, true);
  store.Remove("b");
  RestartHost();
  EXPECT_THAT(store.Get("a", std::vector<int>()), ElementsAre(1, 2));
  EXPECT_EQ(store.Get("b", 7), 7);
  store.RemoveAll();
  EXPECT_FALSE(store.Has("a"));
}

}  // namespace
