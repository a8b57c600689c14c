/*
 * Pause, loss of focus, the timer and shutdown all end in SaveAll, which writes the
 * core-persistence record and then the meta record. Each path asks IsSavingAllowed first, so the
 * flags for launch and deletion switch them all off together. Saving stamps the meta record with
 * the time, and a resume reads that stamp back to tell catchUp how far behind the game's timers
 * are.
 */
#include "core/save/save_service.h"

#include "core/game_services.h"
#include "core/save/meta_save_data.h"
#include "ecs/contexts.h"
#include "framework/lifecycle/lifecycle_service.h"
#include "framework/persistence/core_persistence_service.h"
#include "framework/services/app_services.h"
#include "framework/services/time/time_service.h"
#include "framework/services/vendors/outbox.h"
#include "framework/utils/console_declarations.h"
#include "framework/utils/dbg.h"
#include "host/host.h"
#include "host/preferences.h"
#include "host/time.h"

namespace {

constexpr float kPeriodicSaveSeconds = 600;
constexpr std::chrono::seconds kLastSavePatience{5};

}  // namespace

SaveService::SaveService(IPersistenceService& persistenceService, CatchUp catchUp)
    : persistenceService(persistenceService), catchUp(std::move(catchUp)) {}

void SaveService::OnInit() {
  ILifecycleService& lifecycle = AppServices::Lifecycle();
  lifecycle.AddPauseListener({this, &SaveService::OnPause});
  lifecycle.AddFocusListener({this, &SaveService::OnFocus});
  lifecycle.AddUpdateListener({this, &SaveService::OnUpdate});
  Status = ServiceStatus::INITIALIZED;
}

void SaveService::OnDestroy() {
  // This can follow the save that OnPause made at the end, and then takes in what has changed
  // since.
  SaveBeforeQuit();
  Status = ServiceStatus::DESTROYED;
}

void SaveService::SaveAll() {
  // Reset even when saving is off; otherwise OnUpdate would log and try again on every frame once
  // past the limit.
  passedTimeSinceLastSave = 0;
  if (!IsSavingAllowed()) return;

  AppServices::CorePersistenceService().Save(true);
  SaveMeta(true);
  // A flush writes every row, so the second one makes up for a first that failed.
  if (!persistenceService.HasFailedToFlush()) Dbg::Log("All data is saved ", LogColor::DEEP_PINK);
}

void SaveService::SaveBeforeQuit() {
  // Asked here as well as in SaveAll, so that with saving off no deadline is set and no earlier
  // flush failure is reported.
  if (!IsSavingAllowed()) return;
  persistenceService.BeginLastSaves(std::chrono::steady_clock::now() + kLastSavePatience);
  SaveAll();
  if (persistenceService.HasFailedToFlush()) {
    // The retry comes from the persistence service, since SaveAll does nothing once the
    // application has failed.
    Application::Fail(persistenceService.FlushFailure(), persistenceService.LastSavesRetry());
  }
}

void SaveService::SaveMeta(bool flush) {
  Save(MetaSaveData::kKey, MetaSaveData::Create(Contexts::sharedInstance().meta), flush);
}

// Unset when nothing is stored under the key.
std::optional<MetaSaveData> SaveService::LoadMeta() const { return Load<MetaSaveData>(MetaSaveData::kKey); }

// After a failed start the state in memory may be half built, and must not replace a good save.
bool SaveService::IsSavingAllowed() const { return isGameLaunched && !isDeleted && !Application::Failure(); }

void SaveService::Stamp(GameSaveData& record) {
  record.appVersion = Application::Version();
  record.date = GameServices::Time().UtcNow();
}

void SaveService::AddOfflineTime() {
  if (!isGameLaunched) return;
  // Counts from the stored record, not from the moment of the pause: if the last save was at 12:00
  // and the game resumes at 12:30, catchUp gets 12:00. With no record nothing is caught up.
  if (const std::optional<MetaSaveData> record = LoadMeta()) catchUp(record->date);
}

void SaveService::DeleteAllAndQuit() {
  // Must come first: quitting runs the usual last saves, which would write the deleted game back
  // from memory.
  isDeleted = true;
  Preferences::DeleteAll();
  Outbox::DeleteAllAndClose();
  try {
    persistenceService.RemoveAll();
  } catch (const std::exception& error) {
    // Saving is off for good, so playing on would only lose progress.
    Application::Fail(std::string("Cannot delete the saved game: ") + error.what());
  }
  // Reached after a failed delete too, as the catch does not return.
  Application::RequestQuit();
}

void SaveService::ResetGame() { GameServices::Save().DeleteAllAndQuit(); }

ConsoleTypeDeclarations SaveService::ConsoleDeclarations() {
  return {.name = "SaveService",
          .operations = {ConsoleOperation::Of("ResetGame", &SaveService::ResetGame).Command("reset_game")}};
}

void SaveService::OnUpdate() {
  passedTimeSinceLastSave += Time::Delta();
  // Exactly 600 still waits; a frame that takes the sum from 599.99 to 600.01 saves.
  if (passedTimeSinceLastSave <= kPeriodicSaveSeconds) return;

  Dbg::Log("{} seconds passed, executing periodic save", LogColor::PINK, passedTimeSinceLastSave);
  SaveAll();
}

void SaveService::OnPause(bool paused) {
  if (paused) {
    // The pause at the end is the first save of the end.
    Application::IsEnding() ? SaveBeforeQuit() : SaveAll();
    return;
  }
  // The pause has already tried to save, so the period starts afresh.
  passedTimeSinceLastSave = 0;
  AddOfflineTime();
}

void SaveService::OnFocus(bool focused) {
  // Gaining focus does nothing: catching up belongs to the resume in OnPause.
  if (!focused) SaveAll();
}
