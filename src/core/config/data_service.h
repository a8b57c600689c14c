// Loads the configuration at start-up: the files that assets/Data/Index.json lists, in its order.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ecs/fwd.h"
#include "framework/services/service.h"

class ConfigDataLoader {
 public:
  using Progression = std::function<void(int fileIndex, int fileCount, float currentFileProgression)>;
  using PostLoadMethod = std::function<void(const ConfigEntities&)>;

  // Either callback may be absent. A missing, empty or malformed file fails the application, and so
  // does a configuration that lacks what the game reads (config.catalogue's [required] section).
  void Load(Progression progression, Callback onComplete);
  // The same for the index and the files of another asset folder, which need not hold a whole game.
  void LoadCustom(const std::string& path, Progression progression, Callback onComplete);
  // Called with the entities of that file once it is read. The first registration for a name stays.
  void RegisterPostLoadMethod(const std::string& fileName, PostLoadMethod method);

 private:
  enum class Check { FilesOnly, Whole };

  Routine LoadFolder(std::string folder, Progression progression, Callback onComplete, Check check);

  OrderedMap<std::string, PostLoadMethod> postLoadMethods;
};

class DataService : public AbstractService {
 public:
  void OnInit() override;
  void OnDestroy() override;

  void LoadConfig(::ConfigDataLoader::Progression progression, Callback onComplete);
  void LoadCustomConfig(const std::string& path, ::ConfigDataLoader::Progression progression, Callback onComplete);
  ::ConfigDataLoader& ConfigDataLoader() const;

 private:
  std::unique_ptr<::ConfigDataLoader> loader;
};
