// Keeps the records as rows of the SQLite file "gameDB" in the data folder. All rows are read at
// construction; from then on reads and writes work in memory, and a flush writes every row back in
// one transaction.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "base/date_time.h"
#include "framework/persistence/persistence_service.h"

namespace SQLite {
class Database;
class Exception;
}  // namespace SQLite

struct DatabaseItem {
  std::string Key;
  std::string Data;
  // The device's local time of the last set.
  DateTime Date;
  // Counts the sets of this key.
  int Version = 0;
};

using DatabaseItems = OrderedMap<std::string, DatabaseItem>;

class DatabaseService : public AbstractService, public IPersistenceService {
 public:
  static constexpr const char* AppVersionKey = "app_version";

  // Throws PersistenceError, in one line that names the path and the limit, when the path of a save
  // in the folder, or of the journal that every save makes beside it, would be too long to open. It
  // only looks, so that a start can be refused before it makes anything.
  static void CheckFolderFits(const std::filesystem::path& folder);

  // After every set that flushes.
  Event<const DatabaseItems&> SetValue;
  // The error, a text for the player, and the error codes by name.
  Event<const std::exception&, const std::string&, const OrderedMap<std::string, Value>&> FailedToSaveGame;

  // Throws PersistenceError, and leaves the file as it is, when it cannot be opened, read or written,
  // holds another program's tables, or its table cannot hold the records as they are written. A file
  // that another program is busy with gets some seconds to come free first.
  DatabaseService();
  // The save at this path, opened as the game's own is.
  explicit DatabaseService(const std::string& path);
  ~DatabaseService() override;

  void OnInit() override;
  void OnDestroy() override;

  bool Has(const std::string& key) const override;
  void Remove(const std::string& key) override;
  void RemoveAll() override;
  bool HasFailedToFlush() const override { return hasFailedToFlush; }
  std::string FlushFailure() const override { return flushFailure; }
  void BeginLastSaves(std::chrono::steady_clock::time_point deadline) override;
  // Opens the file again, as a start does, and writes every row that was in memory at the failure.
  Application::Retry LastSavesRetry() const override;

  const DatabaseItems& GetAll() const { return dbDict; }
  // The in-memory half of Set.
  template <class T>
  void SetToDict(const std::string& key, const T& value) {
    SetText(key, ToJson(value), false);
  }
  void SetAppVersion();
  // Writes all rows or none. A failure is logged and announced, and the next flush tries them again;
  // among the last saves, one that finds the file busy tries again until their deadline.
  void Flush();
  // Takes these rows in place of those in memory, and flushes.
  void Load(DatabaseItems items);

 private:
  std::optional<std::string> GetText(const std::string& key) const override;
  void SetText(const std::string& key, std::string text, bool flush) override;
  // Each throws PersistenceError, naming the file and what cannot be written, when a save could not be.
  void CheckFileWritable(const std::string& path);
  void CheckJournalWritable(const std::string& path);
  // Throws PersistenceError, naming the file and the fault, when the table cannot hold the records.
  void CheckTable(const std::string& path);
  static void CheckIsFile(const std::string& path);
  std::optional<std::string> OtherProgramsTables();
  // What keeps a row of another key from going in beside the others, or nothing.
  std::optional<std::string> UniqueBesidesKey();
  // What could drop or change a row as it goes in, or nothing.
  std::optional<std::string> RewritesRows();
  void ReadRows();
  // Throws SQLite::Exception, and writes nothing, also when the file cannot keep the rows as they are.
  void WriteRows();
  // What kept a row that was just written from reading back as it was written, or nothing.
  std::optional<std::string> WhyRowsDiffer();
  // Opens the save again where its data folder was moved; false when it is not there.
  bool FollowMovedFolder();
  void ReportFailedFlush(const SQLite::Exception& error);
  std::chrono::milliseconds LastSavesTimeLeft() const;

  std::unique_ptr<SQLite::Database> connection;
  DatabaseItems dbDict;
  bool hasFailedToFlush = false;
  std::string flushFailure;
  std::optional<std::chrono::steady_clock::time_point> lastSavesDeadline;
};
