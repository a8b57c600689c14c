/*
 * Preferences are kept as one JSON object in memory, and the functions below read and change it
 * through Stored(). The store reads the file when it is constructed. Edits only mark it as
 * changed; Save() writes the whole object, and the destructor calls it once more.
 */
#include "host/preferences.h"

#include <nlohmann/json.hpp>

#include "base/json.h"
#include "base/process_state.h"
#include "host/files.h"
#include "host/host.h"
#include "host/log.h"

namespace {

class Store {
 public:
  Store() {
    const std::filesystem::path file = File();
    const std::optional<std::string> text = Files::Read(file);
    if (!text) return;
    // With exceptions turned off, broken text parses to a discarded value. That is no object, so
    // it takes the same path as valid JSON of another kind, and `values` stays empty.
    Json stored = Json::parse(*text, nullptr, false);
    if (stored.is_object()) {
      values = std::move(stored);
    } else {
      Log::Warning("Ignoring the unreadable " + file.string());
    }
  }
  ~Store() { Save(); }

  // Null when there is no such key.
  Json Get(const std::string& key) const { return values.value(key, Json()); }

  Json& Edit() {
    // Set before the caller edits, so even an edit that alters nothing leads to a write at the
    // next save.
    isChanged = true;
    return values;
  }

  bool Save() {
    if (!isChanged) return true;
    try {
      Files::WriteAtomically(File(), DumpJson(values, 2));
      // Reached only when the write did not throw. After a failure the mark stays, which makes the
      // result false and lets the next call try again.
      isChanged = false;
    } catch (const std::exception& error) {
      Log::Error(error.what());
    }
    return !isChanged;
  }

 private:
  // Asked each time, as the data folder may have been moved since.
  static std::filesystem::path File() { return Application::PersistentDataPath() / "preferences.json"; }

  Json values = Json::object();
  bool isChanged = false;
};

Store& Stored() { return ProcessState<Store>(); }

}  // namespace

namespace Preferences {

bool HasKey(const std::string& key) { return !Stored().Get(key).is_null(); }

int GetInt(const std::string& key, int fallback) {
  const Json value = Stored().Get(key);
  return value.is_number_integer() ? value.get<int>() : fallback;
}

float GetFloat(const std::string& key, float fallback) {
  const Json value = Stored().Get(key);
  // JSON integers are not floats here: a value stored with SetInt gives the fallback.
  return value.is_number_float() ? value.get<float>() : fallback;
}

std::string GetString(const std::string& key, const std::string& fallback) {
  const Json value = Stored().Get(key);
  return value.is_string() ? value.get<std::string>() : fallback;
}

void SetInt(const std::string& key, int value) { Stored().Edit()[key] = value; }
void SetFloat(const std::string& key, float value) { Stored().Edit()[key] = value; }
void SetString(const std::string& key, const std::string& value) { Stored().Edit()[key] = value; }

void DeleteKey(const std::string& key) { Stored().Edit().erase(key); }
// Clearing a JSON object leaves an empty object, not null, so Get() can still look up keys in it.
void DeleteAll() { Stored().Edit().clear(); }
bool Save() { return Stored().Save(); }

}  // namespace Preferences
