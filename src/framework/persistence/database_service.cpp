#include "framework/persistence/database_service.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <fmt/format.h>
#include <fmt/ranges.h>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <thread>

#include "base/text.h"
#include "framework/utils/dbg.h"
#include "host/data_folder_lock.h"
#include "host/files.h"
#include "host/host.h"
#include "host/time.h"

namespace {

constexpr const char* kCreateTable = R"(create table if not exists "DatabaseItem" (
  "Key" varchar primary key not null, "Data" varchar, "Date" datetime, "Version" integer))";
constexpr const char* kDropTable = R"(drop table if exists "DatabaseItem")";
constexpr const char* kSelectRows = R"(select "Key", "Data", "Date", "Version" from "DatabaseItem")";
constexpr const char* kWriteRow =
    R"(insert or replace into "DatabaseItem" ("Key", "Data", "Date", "Version") values (?, ?, ?, ?))";
constexpr const char* kDeleteRow = R"(delete from "DatabaseItem" where "Key" = ?)";

constexpr const char* kUserVersion = "pragma user_version";
constexpr const char* kTableColumns = R"(pragma table_info("DatabaseItem"))";
constexpr const char* kTableKind =
    R"(select "type" from "sqlite_master" where "type" in ('table', 'view') and lower("name") = 'databaseitem')";
constexpr const char* kTableSql =
    R"(select "sql" from "sqlite_master" where "type" = 'table' and lower("name") = 'databaseitem')";
constexpr const char* kTableTriggers =
    R"(select "name" from "sqlite_master" where "type" = 'trigger' and lower("tbl_name") = 'databaseitem')";
// SQLite's own tables, such as those of its statistics, are kept out of the list.
constexpr const char* kOtherTables = R"(select "name" from "sqlite_master" where "type" in ('table', 'view')
  and lower("name") <> 'databaseitem' and "name" not like 'sqlite\_%' escape '\')";
constexpr const char* kTableIndexes = R"(pragma index_list("DatabaseItem"))";
constexpr const char* kIndexColumns = R"(select "name" from pragma_index_info(?))";

// How SQLite turns what a column is declared as into the way it keeps values, in the order of its
// own rules. Only a column that keeps values the way the game's own declaration does gives the rows
// back as they were written.
enum class Affinity { Integer, Text, Blob, Real, Numeric };

Affinity AffinityOf(std::string_view declared) {
  const auto has = [declared](std::string_view piece) { return Text::ContainsIgnoreCase(declared, piece); };
  if (has("INT")) return Affinity::Integer;
  if (has("CHAR") || has("CLOB") || has("TEXT")) return Affinity::Text;
  if (has("BLOB") || declared.empty()) return Affinity::Blob;
  if (has("REAL") || has("FLOA") || has("DOUB")) return Affinity::Real;
  return Affinity::Numeric;
}

struct NeededColumn {
  std::string_view name;
  std::string_view declared;
};

// The columns that every row is written with, declared as in kCreateTable.
constexpr std::array<NeededColumn, 4> kNeededColumns{{
    {"Key", "varchar"},
    {"Data", "varchar"},
    {"Date", "datetime"},
    {"Version", "integer"},
}};

struct TableColumn {
  std::string name;
  std::string declared;
  bool needsValue = false;
  bool isKey = false;
};

bool IsNeeded(std::string_view name) {
  return std::ranges::any_of(kNeededColumns,
                             [name](const NeededColumn& needed) { return Text::EqualsIgnoreCase(needed.name, name); });
}

// What keeps the table from holding the records, or nothing when it can. A row goes in with the
// needed columns alone, and replaces the row with the same key.
std::optional<std::string> WhyUnfit(const std::vector<TableColumn>& columns) {
  for (const NeededColumn& needed : kNeededColumns) {
    const auto column = std::ranges::find_if(
        columns, [&needed](const TableColumn& column) { return Text::EqualsIgnoreCase(column.name, needed.name); });
    if (column == columns.end()) return fmt::format("the table DatabaseItem has no column {}", needed.name);
    if (AffinityOf(column->declared) != AffinityOf(needed.declared)) {
      return fmt::format("the column DatabaseItem.{} is declared \"{}\" where the game keeps \"{}\"", needed.name,
                         column->declared, needed.declared);
    }
  }
  for (const TableColumn& column : columns) {
    const bool isKeyColumn = Text::EqualsIgnoreCase(column.name, "Key");
    if (isKeyColumn && !column.isKey) return "the column DatabaseItem.Key is not the table's primary key";
    if (!isKeyColumn && column.isKey) return "the table DatabaseItem is keyed by more than its column Key";
    if (!IsNeeded(column.name) && column.needsValue) {
      return fmt::format("the column DatabaseItem.{} needs a value that the game does not write", column.name);
    }
  }
  return std::nullopt;
}

// Where the comment that starts at `at` ends, or `at` when none starts there.
size_t PastComment(std::string_view sql, size_t at) {
  if (sql.substr(at, 2) == "--") return std::min(sql.find('\n', at), sql.size());
  if (sql.substr(at, 2) != "/*") return at;
  const size_t end = sql.find("*/", at + 2);
  return end == std::string_view::npos ? sql.size() : end + 2;
}

// Whether the statement that makes a table declares a CHECK constraint. Quoted names, texts and
// comments are skipped, so a column called "check" is none, and SQLite lets a comment stand between
// the word and its condition as a blank would.
bool DeclaresCheck(std::string_view sql) {
  const auto isWordChar = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
  const auto isBlank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  for (size_t at = 0; at < sql.size();) {
    const char c = sql[at];
    if (c == '\'' || c == '"' || c == '`' || c == '[') {
      const size_t end = sql.find(c == '[' ? ']' : c, at + 1);
      at = end == std::string_view::npos ? sql.size() : end + 1;
    } else if (const size_t past = PastComment(sql, at); past != at) {
      at = past;
    } else if (isWordChar(c)) {
      size_t end = at;
      while (end < sql.size() && isWordChar(sql[end])) ++end;
      if (Text::EqualsIgnoreCase(sql.substr(at, end - at), "check")) {
        size_t next = end;
        while (next < sql.size()) {
          const size_t past = isBlank(sql[next]) ? next + 1 : PastComment(sql, next);
          if (past == next) break;
          next = past;
        }
        if (next < sql.size() && sql[next] == '(') return true;
      }
      at = end;
    } else {
      ++at;
    }
  }
  return false;
}

bool IsBusy(const SQLite::Exception& error) {
  return error.getErrorCode() == SQLITE_BUSY || error.getErrorCode() == SQLITE_LOCKED;
}

// What a player can act on. The connection, where there is one, knows what the system refused.
std::string ReasonOf(const SQLite::Exception& error, const SQLite::Database* connection) {
  if (IsBusy(error)) return "the file is in use by another program";
  // SQLite's own words would call the file read-only. A data folder that was moved with the save in
  // it has been followed by now; one that is gone and could not be is told as such.
  if (error.getExtendedErrorCode() == SQLITE_READONLY_DBMOVED) {
    std::error_code isMissing;
    if (!std::filesystem::exists(Application::PersistentDataPath(), isMissing)) {
      return "the data folder was deleted, or moved to another disk, while the game ran";
    }
    return "the file was deleted or replaced while the game ran";
  }
  // SQLite calls a write past the file size limit a disk I/O error, as if the disk were broken.
  if (connection && (error.getErrorCode() & 0xff) == SQLITE_IOERR &&
      sqlite3_system_errno(connection->getHandle()) == EFBIG) {
    return "the file size limit (ulimit -f) lets the save grow no further";
  }
  // The file itself can be written; the journal that every save makes beside it cannot.
  if (error.getExtendedErrorCode() == SQLITE_READONLY_DIRECTORY) {
    return "its folder can no longer be written, and a save needs a journal beside the file";
  }
  return error.what();
}

constexpr std::string_view kDateFormat = "yyyy-MM-dd HH:mm:ss";
// How long a save in play waits for another program, such as a backup, to let go of the file; the
// game stands still meanwhile.
constexpr int kBusyTimeoutMilliseconds = 250;
// How long the start and the saves before the end wait for it: the start would fail, and the last
// save would lose the progress since the one before.
constexpr std::chrono::milliseconds kPatience{5000};
constexpr std::chrono::milliseconds kBusyRetryPause{50};

// What SQLite adds to the save's path for the journal that every save makes beside the file.
constexpr std::string_view kJournalSuffix = "-journal";

std::string SavePath() {
  return fmt::format("{0}/{1}", Application::PersistentDataPath().string(), DataFolderLock::kSaveFileName);
}

}  // namespace

DatabaseService::DatabaseService() : DatabaseService(SavePath()) {}

DatabaseService::DatabaseService(const std::string& path) {
  CheckFolderFits(std::filesystem::path(path).parent_path());
  CheckIsFile(path);
  try {
    connection = std::make_unique<SQLite::Database>(path, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE,
                                                    static_cast<int>(kPatience.count()));
    CheckFileWritable(path);
    if (const std::optional<std::string> why = OtherProgramsTables()) {
      throw PersistenceError(fmt::format("Cannot open the saved game {}: {}", path, *why));
    }
    connection->exec(kCreateTable);
    CheckTable(path);
    CheckJournalWritable(path);
    ReadRows();
  } catch (const SQLite::Exception& error) {
    throw PersistenceError(fmt::format("Cannot open the saved game {}: {}", path, ReasonOf(error, connection.get())));
  }
  connection->setBusyTimeout(kBusyTimeoutMilliseconds);
}

// SQLite opens no save whose whole path leaves no room for the journal's name within its limit, and
// says only that it cannot open the file. The path is counted as SQLite counts it: from the root, with
// links followed.
void DatabaseService::CheckFolderFits(const std::filesystem::path& folder) {
  const sqlite3_vfs* files = sqlite3_vfs_find(nullptr);
  if (!files) return;
  std::error_code error;
  std::filesystem::path whole = std::filesystem::weakly_canonical(folder, error);
  if (error) whole = std::filesystem::absolute(folder, error).lexically_normal();
  const std::string journal = (whole / DataFolderLock::kSaveFileName).string() + std::string(kJournalSuffix);
  const auto limit = static_cast<size_t>(files->mxPathname);
  if (journal.size() <= limit) return;
  // Said too where links or a relative path make it another than the one given.
  std::filesystem::path given = std::filesystem::absolute(folder, error).lexically_normal();
  if (!given.has_filename()) given = given.parent_path();
  throw PersistenceError(fmt::format(
      "Cannot use the data folder {}{}: the path of the save's journal there, {}{}, would be {} bytes long, and a "
      "save's files can have paths of at most {} bytes",
      folder.string(), whole == given ? "" : fmt::format(", that is {}", whole.string()), DataFolderLock::kSaveFileName,
      kJournalSuffix, journal.size(), limit));
}

// SQLite says only that it cannot open a folder, a socket or a link to where no file can be made, and
// takes a named pipe for a broken disk.
void DatabaseService::CheckIsFile(const std::string& path) {
  const std::optional<std::string> kind = Files::WhatIsNotAFile(path);
  if (!kind) return;
  throw PersistenceError(fmt::format("Cannot open the saved game {}: it is {}, not a file", path, *kind));
}

// Another program's database, in a folder named by mistake, is no save; the game would add its table
// to it and write there. Says so, or nothing when the file holds no other tables.
std::optional<std::string> DatabaseService::OtherProgramsTables() {
  // A view in its place says more about the file, and CheckTable tells it.
  if (SQLite::Statement kind(*connection, kTableKind); kind.executeStep() && kind.getColumn(0).getString() == "view") {
    return std::nullopt;
  }
  SQLite::Statement tables(*connection, kOtherTables);
  std::vector<std::string> names;
  while (tables.executeStep()) names.push_back(tables.getColumn(0).getString());
  if (names.empty()) return std::nullopt;
  return fmt::format("it holds tables that the game does not make ({}), so it is another program's file",
                     fmt::join(names, ", "));
}

// SQLite opens a file that it may not write for reading alone, and the game would then play on with
// every save failing.
void DatabaseService::CheckFileWritable(const std::string& path) {
  if (sqlite3_db_readonly(connection->getHandle(), "main") != 1) return;
  throw PersistenceError(fmt::format("Cannot open the saved game {}: the file cannot be written", path));
}

// Every save needs a journal beside the file, so a folder that takes no new file fails every save
// although the file itself can be written. A page is changed in a transaction that is rolled back:
// that makes the journal, and leaves the file as it was.
void DatabaseService::CheckJournalWritable(const std::string& path) {
  const char* journal = sqlite3_filename_journal(sqlite3_db_filename(connection->getHandle(), "main"));
  try {
    // Immediate, as a flush is: SQLite waits for a busy file only before a transaction has read.
    const SQLite::Transaction trial(*connection, SQLite::TransactionBehavior::IMMEDIATE);
    const int userVersion = connection->execAndGet(kUserVersion).getInt();
    connection->exec(fmt::format("{} = {}", kUserVersion, userVersion));
  } catch (const SQLite::Exception& error) {
    if (IsBusy(error)) throw;
    throw PersistenceError(fmt::format("Cannot open the saved game {}: its journal {} cannot be written ({})", path,
                                       journal ? journal : path + "-journal", ReasonOf(error, connection.get())));
  }
}

// A table that was changed by hand would load, and then fail every save without a word to the player.
void DatabaseService::CheckTable(const std::string& path) {
  const std::string kind = connection->execAndGet(kTableKind).getString();
  if (kind != "table") {
    throw PersistenceError(fmt::format("Cannot open the saved game {}: DatabaseItem is a {}, not a table", path, kind));
  }

  std::vector<TableColumn> columns;
  SQLite::Statement rows(*connection, kTableColumns);
  while (rows.executeStep()) {
    constexpr int kName = 1, kDeclared = 2, kNotNull = 3, kDefault = 4, kKeyPosition = 5;
    columns.push_back({.name = rows.getColumn(kName).getString(),
                       .declared = rows.getColumn(kDeclared).getString(),
                       .needsValue = rows.getColumn(kNotNull).getInt() != 0 && rows.getColumn(kDefault).isNull(),
                       .isKey = rows.getColumn(kKeyPosition).getInt() != 0});
  }
  std::optional<std::string> why = WhyUnfit(columns);
  if (!why) why = UniqueBesidesKey();
  if (!why) why = RewritesRows();
  if (why) throw PersistenceError(fmt::format("Cannot open the saved game {}: {}", path, *why));
}

// A row that is written replaces every row that it clashes with, so a column that must be unique
// beside the key would silently drop another record whenever two of them held the same value.
std::optional<std::string> DatabaseService::UniqueBesidesKey() {
  SQLite::Statement indexes(*connection, kTableIndexes);
  while (indexes.executeStep()) {
    constexpr int kName = 1, kUnique = 2;
    if (indexes.getColumn(kUnique).getInt() == 0) continue;
    SQLite::Statement indexColumns(*connection, kIndexColumns);
    indexColumns.bind(1, indexes.getColumn(kName).getString());
    std::vector<std::string> names;
    while (indexColumns.executeStep()) {
      const SQLite::Column name = indexColumns.getColumn(0);
      names.push_back(name.isNull() ? "an expression" : name.getString());
    }
    // One that takes in the key cannot clash where the key does not.
    if (std::ranges::any_of(names, [](const std::string& name) { return Text::EqualsIgnoreCase(name, "Key"); })) {
      continue;
    }
    return fmt::format("the table DatabaseItem allows one row only for each value of {}", fmt::join(names, ", "));
  }
  return std::nullopt;
}

// A trigger or a CHECK constraint could drop, refuse or change a row that the game writes, and a
// save would then keep something else than the game holds, or nothing, without a word.
std::optional<std::string> DatabaseService::RewritesRows() {
  SQLite::Statement triggers(*connection, kTableTriggers);
  if (triggers.executeStep()) {
    return fmt::format("the table DatabaseItem has a trigger, {}, that could change what the game saves",
                       triggers.getColumn(0).getString());
  }
  if (DeclaresCheck(connection->execAndGet(kTableSql).getString())) {
    return "the table DatabaseItem has a CHECK constraint that could refuse what the game saves";
  }
  return std::nullopt;
}

DatabaseService::~DatabaseService() = default;

void DatabaseService::ReadRows() {
  SQLite::Statement rows(*connection, kSelectRows);
  while (rows.executeStep()) {
    DatabaseItem item{.Key = rows.getColumn(0).getString(),
                      .Data = rows.getColumn(1).getString(),
                      .Date = DateTime::TryParse(rows.getColumn(2).getString()).value_or(DateTime()),
                      .Version = rows.getColumn(3).getInt()};
    Dbg::Log("registered =>{} {} {}", item.Key, item.Data, item.Version);
    dbDict[item.Key] = item;
  }
}

void DatabaseService::OnInit() {
  Status = ServiceStatus::INITIALIZED;
  Dbg::Log("Initialization of Persistence Service");
}

void DatabaseService::OnDestroy() { Status = ServiceStatus::DESTROYED; }

bool DatabaseService::Has(const std::string& key) const { return dbDict.contains(key); }

std::optional<std::string> DatabaseService::GetText(const std::string& key) const {
  const DatabaseItem* item = FindValue(dbDict, key);
  if (!item) return std::nullopt;
  Dbg::Log("Get =>{} {} {}", key, item->Data, item->Version);
  return item->Data;
}

void DatabaseService::SetText(const std::string& key, std::string text, bool flush) {
  DatabaseItem& item = dbDict[key];
  // Counted unsigned, so that a row at the largest version wraps around.
  const int version = static_cast<int>(static_cast<unsigned>(item.Version) + 1);
  item = {.Key = key, .Data = std::move(text), .Date = Time::LocalNow(), .Version = version};
  if (!flush) return;

  Flush();
  SetValue.Raise(dbDict);
}

void DatabaseService::SetAppVersion() {
  Dbg::Log("SetAppVersion", LogColor::DEEP_SKY_BLUE);
  SetToDict(AppVersionKey, Application::Version());
}

void DatabaseService::Flush() {
  Dbg::Log("Flush", LogColor::DEEP_SKY_BLUE);
  SetAppVersion();
  for (;;) {
    const std::chrono::milliseconds left = LastSavesTimeLeft();
    if (lastSavesDeadline) connection->setBusyTimeout(static_cast<int>(left.count()));
    try {
      WriteRows();
      hasFailedToFlush = false;
      flushFailure.clear();
      return;
    } catch (const SQLite::Exception& error) {
      // SQLite's own wait gives up at once where waiting could not help this transaction, as when
      // the other program waits for it in turn; a new transaction after a pause can.
      if (lastSavesDeadline && IsBusy(error) && left > kBusyRetryPause) {
        std::this_thread::sleep_for(kBusyRetryPause);
        continue;
      }
      if (error.getExtendedErrorCode() == SQLITE_READONLY_DBMOVED && FollowMovedFolder()) continue;
      hasFailedToFlush = true;
      flushFailure =
          fmt::format("Cannot save the game to {}: {}", connection->getFilename(), ReasonOf(error, connection.get()));
      if (!lastSavesDeadline) ReportFailedFlush(error);
      return;
    }
  }
}

// SQLite writes no more to a file that is no longer at the path that it opened, though the player
// may only have moved or renamed the data folder with the save in it. The host follows the folder,
// and the save is opened again there when the file is still the game's own: one that was deleted or
// replaced is not, and the save fails as before.
bool DatabaseService::FollowMovedFolder() {
  const std::string path = SavePath();
  if (path == connection->getFilename() || !Application::HoldsSaveFile(path)) return false;
  try {
    auto moved = std::make_unique<SQLite::Database>(path, SQLite::OPEN_READWRITE, kBusyTimeoutMilliseconds);
    connection = std::move(moved);
  } catch (const SQLite::Exception& error) {
    Dbg::LogError("Cannot open the saved game again at {}: {}", path, ReasonOf(error, nullptr));
    return false;
  }
  return true;
}

void DatabaseService::BeginLastSaves(std::chrono::steady_clock::time_point deadline) { lastSavesDeadline = deadline; }

// The rows are copied: this service ends with the game, and the player may try again long after. A
// file that another program still holds gets as long to come free as at the quit.
Application::Retry DatabaseService::LastSavesRetry() const {
  if (!lastSavesDeadline || !hasFailedToFlush) return {};
  return [path = connection->getFilename(), rows = dbDict]() -> std::optional<std::string> {
    try {
      DatabaseService again(path);
      again.BeginLastSaves(std::chrono::steady_clock::now() + kPatience);
      again.Load(rows);
      if (again.HasFailedToFlush()) return again.FlushFailure();
      return std::nullopt;
    } catch (const std::exception& error) {
      return error.what();
    }
  };
}

std::chrono::milliseconds DatabaseService::LastSavesTimeLeft() const {
  if (!lastSavesDeadline) return {};
  const auto left =
      std::chrono::duration_cast<std::chrono::milliseconds>(*lastSavesDeadline - std::chrono::steady_clock::now());
  return std::max(left, std::chrono::milliseconds{0});
}

void DatabaseService::WriteRows() {
  // Immediate: a transaction that takes the file for writing before it reads is one that SQLite
  // lets wait for another program.
  SQLite::Transaction transaction(*connection, SQLite::TransactionBehavior::IMMEDIATE);
  // Another program may have emptied the file or dropped the table while the game ran. Every row is
  // in memory, so the table is made again, unless the file has become another program's by now.
  if (SQLite::Statement kind(*connection, kTableKind); !kind.executeStep()) {
    if (const std::optional<std::string> why = OtherProgramsTables()) throw SQLite::Exception(*why, SQLITE_NOTADB);
    connection->exec(kCreateTable);
  }
  SQLite::Statement write(*connection, kWriteRow);
  for (const auto& [key, item] : dbDict) {
    write.bindNoCopy(1, item.Key);
    write.bindNoCopy(2, item.Data);
    write.bind(3, item.Date.Format(kDateFormat));
    write.bind(4, item.Version);
    write.exec();
    write.reset();
  }
  // A trigger that another program gave the table while the game ran could drop or change a row
  // without an error, and the save would keep something else than the game holds. The rows are
  // read back before they count as saved.
  if (const std::optional<std::string> why = WhyRowsDiffer()) throw SQLite::Exception(*why, SQLITE_CONSTRAINT);
  transaction.commit();
}

std::optional<std::string> DatabaseService::WhyRowsDiffer() {
  SQLite::Statement rows(*connection, kSelectRows);
  size_t kept = 0;
  while (rows.executeStep()) {
    const DatabaseItem* item = FindValue(dbDict, rows.getColumn(0).getString());
    if (item && rows.getColumn(1).getString() == item->Data && rows.getColumn(3).getInt() == item->Version) ++kept;
  }
  if (kept == dbDict.size()) return std::nullopt;
  if (const std::optional<std::string> why = RewritesRows()) return *why + ", added while the game ran";
  return "the file does not keep the rows as the game writes them";
}

void DatabaseService::ReportFailedFlush(const SQLite::Exception& error) {
  Dbg::LogError("{}", flushFailure);

  // The rollback has cleared the connection's own codes by now; the error has kept them.
  const int extendedCode = std::max(error.getExtendedErrorCode(), 0);
  const std::string text = fmt::format("\n<size=25>\n</size><size=80%>Error Code\nx{:08X}x{:08X}</size>",
                                       std::max(error.getErrorCode(), 0), extendedCode);
  OrderedMap<std::string, Value> codes;
  if (extendedCode == 0) codes["extended_error_code"] = 0;
  codes["error_code"] = extendedCode;
  FailedToSaveGame.Raise(error, text, codes);
}

void DatabaseService::Load(DatabaseItems items) {
  dbDict = std::move(items);
  Flush();
}

void DatabaseService::Remove(const std::string& key) {
  if (dbDict.erase(key) == 0) return;

  SQLite::Statement remove(*connection, kDeleteRow);
  remove.bind(1, key);
  remove.exec();
}

// The game quits after an erase, so a program that reads the file for a moment, such as a backup, gets
// as long to let go as at any quit.
void DatabaseService::RemoveAll() {
  dbDict.clear();

  connection->setBusyTimeout(static_cast<int>(kPatience.count()));
  try {
    SQLite::Transaction transaction(*connection, SQLite::TransactionBehavior::IMMEDIATE);
    connection->exec(kDropTable);
    connection->exec(kCreateTable);
    transaction.commit();
  } catch (const SQLite::Exception& error) {
    connection->setBusyTimeout(kBusyTimeoutMilliseconds);
    throw PersistenceError(fmt::format("{}: {}", connection->getFilename(), ReasonOf(error, connection.get())));
  }
  connection->setBusyTimeout(kBusyTimeoutMilliseconds);
}
