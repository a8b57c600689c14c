// Decides when the player's progress is written, and writes it: on pause, on loss of focus, every ten
// minutes of play, on request and at the end. Nothing is written before the game has started or
// after a delete.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "base/date_time.h"
#include "framework/persistence/persistence_service.h"

struct ConsoleTypeDeclarations;

struct MetaSaveData;

// The base of every record that the save service writes. A record describes its own members first and
// then calls `d.Base<GameSaveData>()`, so that these two come last.
struct GameSaveData {
  std::string appVersion;
  // UTC.
  DateTime date;
};
BOOST_DESCRIBE_STRUCT(GameSaveData, (), (appVersion, date))

class SaveService : public AbstractService {
 public:
  // Lets the game's timers catch up with the time that has passed since a save.
  using CatchUp = std::function<void(DateTime savedAt)>;

  SaveService(IPersistenceService& persistenceService, CatchUp catchUp);

  void OnInit() override;
  void OnDestroy() override;

  // The core-persistence record and the meta record, each with its own flush.
  void SaveAll();
  // SaveAll as the program ends. A file that another program is busy with gets some seconds to come
  // free; a save that still fails is the application's failure, in one line that names the file and
  // the reason, since the progress since the last save would be lost without a word. The player may
  // then try again what it would have written.
  void SaveBeforeQuit();
  void SaveMeta(bool flush);
  std::optional<MetaSaveData> LoadMeta() const;

  // Stamps the record with the version and the time, and stores it.
  template <std::derived_from<GameSaveData> Record>
  void Save(const std::string& key, Record record, bool flush) {
    if (!IsSavingAllowed()) return;
    Stamp(record);
    persistenceService.Set(key, record, flush);
  }
  // Throws PersistenceError for a record that cannot be read.
  template <std::derived_from<GameSaveData> Record>
  std::optional<Record> Load(const std::string& key) const {
    return persistenceService.Get<std::optional<Record>>(key, std::nullopt);
  }

  void SetGameLaunched(bool launched) { isGameLaunched = launched; }
  // For the rest of this run.
  void DisableSaving() { isDeleted = true; }
  void AddOfflineTime();
  void DeleteAllAndQuit();
  static void ResetGame();
  static ConsoleTypeDeclarations ConsoleDeclarations();

 private:
  bool IsSavingAllowed() const;
  static void Stamp(GameSaveData& record);
  void OnUpdate();
  void OnPause(bool paused);
  void OnFocus(bool focused);

  IPersistenceService& persistenceService;
  CatchUp catchUp;
  float passedTimeSinceLastSave = 0;
  bool isGameLaunched = false;
  bool isDeleted = false;
};
