// Deployment settings: JSON assets at the top of assets/, each loaded by a fixed name.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "base/process_state.h"
#include "base/reflect.h"
#include "host/assets.h"

class ZarnSettingsObject {
 public:
  static void Describe(Description<ZarnSettingsObject>& d);

  virtual ~ZarnSettingsObject() = default;

  virtual std::string VisibleName() const = 0;
  virtual int Priority() const { return priority; }
  // Leaves the fields that the JSON object does not name.
  virtual void FillFields(std::string_view json) = 0;

 private:
  int priority = 0;
};

// The base of a settings class T, which has a `path` and describes its fields.
template <class T>
class SettingsAsset : public ZarnSettingsObject {
 public:
  // Null when the asset is missing.
  static std::shared_ptr<T> Load() { return Assets::Load<T>(T::path); }
  // Loaded on first use and kept; null while the asset is missing.
  static T* Instance() {
    std::shared_ptr<T>& instance = ProcessState<std::shared_ptr<T>>();
    if (!instance) instance = Load();
    return instance.get();
  }

  void FillFields(std::string_view json) override { FillFromJson(json, static_cast<T&>(*this)); }
};

// The application's identifiers and build information.
class CoreSettings : public SettingsAsset<CoreSettings> {
 public:
  static constexpr std::string_view path = "ZarnCoreSettings";
  static void Describe(Description<CoreSettings>& d);

  // Empty when the asset is missing.
  static std::string BuildNumber();

  std::string VisibleName() const override { return "Core"; }
  int Priority() const override { return -1; }

  std::string bundleId;
  std::string iosAppId;
  std::string sha1;
  std::string sha256;
  std::string buildNumber;
  std::string branch;
};
