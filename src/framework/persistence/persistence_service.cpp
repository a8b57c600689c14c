/*
 * Keeps each record as the text of one local preference and turns saved text back into described
 * values. Get reads through GetText and ReadSavedText; Set writes through SetText, which may also
 * flush and notes the outcome for FlushFailure.
 */
#include "framework/persistence/persistence_service.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include "base/text.h"
#include "framework/utils/dbg.h"
#include "host/preferences.h"

// A failure to parse and a failure to fill the value both leave as a PersistenceError that names
// the key. A repeated key in the JSON counts as a failure.
void ReadSavedText(const std::string& key, const std::string& text, const Type& type, void* value) {
  if (Text::IsBlank(text)) return;
  try {
    ReadJson(ParseJson(text, RepeatedKeys::Refuse), type, value);
  } catch (const std::exception& error) {
    throw UnreadableRecord(key, error);
  }
}

PersistenceError UnreadableRecord(const std::string& key, const std::exception& cause) {
  return PersistenceError(fmt::format("Cannot read the saved record \"{}\": {}", key, cause.what()));
}

void PersistenceService::OnInit() {
  Dbg::Log("Initialization of Persistence Service");
  Status = ServiceStatus::INITIALIZED;
}

void PersistenceService::OnDestroy() { Status = ServiceStatus::DESTROYED; }

bool PersistenceService::Has(const std::string& key) const { return Preferences::HasKey(key); }

void PersistenceService::Remove(const std::string& key) { Preferences::DeleteKey(key); }

void PersistenceService::RemoveAll() { Preferences::DeleteAll(); }

// A missing key gives nullopt, so Get returns its initial value; a blank stored text gives a
// default T instead.
std::optional<std::string> PersistenceService::GetText(const std::string& key) const {
  if (!Has(key)) return std::nullopt;
  return Preferences::GetString(key);
}

std::string PersistenceService::FlushFailure() const {
  return hasFailedToFlush ? "Cannot save the game to the preferences" : "";
}

void PersistenceService::SetText(const std::string& key, std::string text, bool flush) {
  Preferences::SetString(key, text);
  // A write without a flush leaves the flag as the last flush set it.
  if (flush) hasFailedToFlush = !Preferences::Save();
}
