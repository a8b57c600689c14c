// The small state and user settings of the framework's services, by key, kept together in the record
// "core_persistence". Values live in memory until the game saves.
#pragma once

#include <string>

#include "framework/persistence/persistence_service.h"

class ICorePersistenceService : public virtual IService {
 public:
  // Also true for the key of any record of the persistence service.
  virtual bool Has(const std::string& key) const = 0;

  // The first read of a key stores the initial value.
  template <class T>
  T Get(const std::string& key, const T& initial) {
    if (!FindText(key)) Set(key, initial);
    T value{};
    ReadSavedText(key, *FindText(key), TypeOf<T>(), &value);
    return value;
  }

  template <class T>
  void Set(const std::string& key, const T& value) {
    SetText(key, ToJson(value));
  }

  virtual void Remove(const std::string& key) = 0;
  virtual void Save(bool flush) = 0;

 protected:
  virtual const std::string* FindText(const std::string& key) const = 0;
  virtual void SetText(const std::string& key, std::string text) = 0;
};

class CorePersistenceService : public AbstractService, public ICorePersistenceService {
 public:
  static constexpr const char* PERSISTENCE_KEY = "core_persistence";

  explicit CorePersistenceService(IPersistenceService& persistenceService);

  void OnInit() override;
  void OnDestroy() override;

  bool Has(const std::string& key) const override;
  void Remove(const std::string& key) override;
  void Save(bool flush) override;

 private:
  const std::string* FindText(const std::string& key) const override;
  void SetText(const std::string& key, std::string text) override;

  IPersistenceService& persistenceService;
  // Each value is itself a JSON text.
  OrderedMap<std::string, std::string> corePersistenceDictionary;
};
