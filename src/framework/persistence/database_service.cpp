#include "framework/persistence/database_service.h"

#include <SQLiteCpp/SQLiteCpp.h>
#include <fmt/format.h>

#include "framework/utils/dbg.h"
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

constexpr std::string_view kDateFormat = "yyyy-MM-dd HH:mm:ss";
// How long to wait for another program, such as a backup, to let go of the file.
constexpr int kBusyTimeoutMilliseconds = 250;

}  // namespace

DatabaseService::DatabaseService() {
  const std::string path = fmt::format("{0}/{1}", Application::PersistentDataPath().string(), "gameDB");
  try {
    connection = std::make_unique<SQLite::Database>(path, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE,
                                                    kBusyTimeoutMilliseconds);
    connection->exec(kCreateTable);
    ReadRows();
  } catch (const SQLite::Exception& error) {
    throw PersistenceError(fmt::format("Cannot open the saved game {}: {}", path, error.what()));
  }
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
  try {
    WriteRows();
    hasFailedToFlush = false;
  } catch (const SQLite::Exception& error) {
    hasFailedToFlush = true;
    ReportFailedFlush(error);
  }
}

void DatabaseService::WriteRows() {
  SQLite::Transaction transaction(*connection);
  SQLite::Statement write(*connection, kWriteRow);
  for (const auto& [key, item] : dbDict) {
    write.bindNoCopy(1, item.Key);
    write.bindNoCopy(2, item.Data);
    write.bind(3, item.Date.Format(kDateFormat));
    write.bind(4, item.Version);
    write.exec();
    write.reset();
  }
  transaction.commit();
}

void DatabaseService::ReportFailedFlush(const SQLite::Exception& error) {
  Dbg::LogError("Cannot save the game to {}: {}", connection->getFilename(), error.what());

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

void DatabaseService::RemoveAll() {
  dbDict.clear();

  SQLite::Transaction transaction(*connection);
  connection->exec(kDropTable);
  connection->exec(kCreateTable);
  transaction.commit();
}
