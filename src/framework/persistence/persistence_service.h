// The store under all saved state: one JSON record a key. Any described type can be a record.
#pragma once

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>

#include "base/json.h"
#include "framework/services/service.h"
#include "host/host.h"

// Saved state that cannot be opened or read. The message names the file or the record.
class PersistenceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

PersistenceError UnreadableRecord(const std::string& key, const std::exception& cause);

// Fills a value from the JSON text saved under a key. An empty text leaves it as it is.
void ReadSavedText(const std::string& key, const std::string& text, const Type& type, void* value);

class IPersistenceService : public virtual IService {
 public:
  virtual bool Has(const std::string& key) const = 0;

  template <class T>
  T Get(const std::string& key, T initial) const {
    const std::optional<std::string> text = GetText(key);
    if (!text) return initial;
    T value{};
    ReadSavedText(key, *text, TypeOf<T>(), &value);
    return value;
  }

  // Without `flush` the record reaches the device with the next flush of any other.
  template <class T>
  void Set(const std::string& key, const T& value, bool flush) {
    SetText(key, ToJson(value), flush);
  }

  virtual void Remove(const std::string& key) = 0;
  virtual void RemoveAll() = 0;
  // True from a flush that failed until one that succeeds.
  virtual bool HasFailedToFlush() const = 0;
  // Why the last flush failed, naming the store and the reason; empty when it did not.
  virtual std::string FlushFailure() const = 0;
  // The saves before the program ends: a store that another program is busy with gets until the
  // deadline to come free, and a flush that still fails is no longer told by itself. Its caller tells
  // it, from FlushFailure, since nothing would come after it to make up for it.
  virtual void BeginLastSaves(std::chrono::steady_clock::time_point deadline) = 0;
  // After last saves that failed: what writes the records that they held again, as they did, waiting
  // as long for a store that another program is busy with. Empty when nothing is left to write.
  virtual Application::Retry LastSavesRetry() const = 0;

 protected:
  virtual std::optional<std::string> GetText(const std::string& key) const = 0;
  virtual void SetText(const std::string& key, std::string text, bool flush) = 0;
};

// Keeps each record as one of the local preferences. The game itself uses DatabaseService.
class PersistenceService : public AbstractService, public IPersistenceService {
 public:
  void OnInit() override;
  void OnDestroy() override;

  bool Has(const std::string& key) const override;
  void Remove(const std::string& key) override;
  void RemoveAll() override;
  bool HasFailedToFlush() const override { return hasFailedToFlush; }
  std::string FlushFailure() const override;
  void BeginLastSaves(std::chrono::steady_clock::time_point) override {}
  // None: the game itself saves through DatabaseService, and only that one offers a try.
  Application::Retry LastSavesRetry() const override { return {}; }

 private:
  std::optional<std::string> GetText(const std::string& key) const override;
  void SetText(const std::string& key, std::string text, bool flush) override;

  bool hasFailedToFlush = false;
};
