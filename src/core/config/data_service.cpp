/*
 * Reads a folder's index, then the listed files one after another in a routine that waits across
 * frames, and hands each file's entities to the method registered under its name. Load and
 * LoadCustom share LoadFolder and differ in the folder and in the check at its end. A post-load
 * method has to be registered before its file is read, since a late one is not called for files
 * already passed. DataService owns the loader, which exists from OnInit on.
 */
#include "core/config/data_service.h"

#include <fmt/format.h>

#include <stdexcept>

#include "core/config/config_check.h"
#include "core/config/config_manager.h"
#include "ecs/config.h"
#include "framework/lifecycle/lifecycle_service.h"
#include "framework/services/app_services.h"
#include "host/assets.h"

namespace {

constexpr const char* kDataFolder = "Data";

// Reads the text of an asset with the given function, and names the asset in whatever goes wrong.
template <class Read>
auto ReadFile(const std::string& path, const std::optional<std::string>& text, Read read) {
  if (!text) throw std::runtime_error(fmt::format("The configuration file {}.json is missing", path));
  // An empty file is a damaged one: read as nothing, it would leave the game without what it holds.
  if (text->empty()) throw std::runtime_error(fmt::format("The configuration file {}.json is empty", path));
  try {
    return read(*text);
  } catch (const std::exception& error) {
    throw std::runtime_error(fmt::format("Cannot read the configuration file {}.json: {}", path, error.what()));
  }
}

// An index that yields no list is refused here. A list without names passes, and then LoadFolder
// has no files to go through.
std::vector<std::string> ReadIndex(std::string_view text) {
  return Require(FromJson<std::optional<std::vector<std::string>>>(text), "The list of file names");
}

}  // namespace

void ConfigDataLoader::Load(Progression progression, Callback onComplete) {
  Routine loading = LoadFolder(kDataFolder, std::move(progression), std::move(onComplete), Check::Whole);
  AppServices::Lifecycle().AttachRoutine(FailApplicationOnError(std::move(loading)));
}

void ConfigDataLoader::LoadCustom(const std::string& path, Progression progression, Callback onComplete) {
  Routine loading = LoadFolder(path, std::move(progression), std::move(onComplete), Check::FilesOnly);
  AppServices::Lifecycle().AttachRoutine(FailApplicationOnError(std::move(loading)));
}

void ConfigDataLoader::RegisterPostLoadMethod(const std::string& fileName, PostLoadMethod method) {
  postLoadMethods.emplace(fileName, std::move(method));
}

// The folder and the callbacks are taken by value because the routine uses them after its waits,
// when references to the caller's arguments could be dangling.
Routine ConfigDataLoader::LoadFolder(std::string folder, Progression progression, Callback onComplete, Check check) {
  const std::string indexPath = folder + "/Index";
  // The index is read in one go, without progress reports; only the files below are waited for
  // frame by frame.
  const std::vector<std::string> names = ReadFile(indexPath, Assets::LoadText(indexPath), ReadIndex);
  const int count = static_cast<int>(names.size());
  ConfigSources sources;

  for (int i = 0; i < count; ++i) {
    const std::string path = folder + "/" + names[i];
    Assets::TextRequest request(path);
    while (!request.IsDone()) {
      // The index counts from 0, so three files report 0, 1 and 2. A request that is already done
      // reports nothing, so a caller cannot count on a call for each file or on a last value of 1.
      if (progression) progression(i, count, request.Progress());
      co_await Wait::NextFrame();
    }

    const std::optional<ConfigEntities> entities = ReadFile(path, request.Text(), ConfigManager::LoadJsonData);
    // A file that parses to no entities is left out of the sources, yet its post-load method still
    // runs, with an empty set.
    if (entities) sources.Note(path, *entities);
    if (const PostLoadMethod* method = FindValue(postLoadMethods, names[i])) {
      (*method)(entities.value_or(ConfigEntities()));
    }
  }
  // This has to wait for the last file, as the sources are complete only then. The post-load
  // methods have already run by now, and an exception here leaves onComplete uncalled.
  if (check == Check::Whole) CheckConfiguration(sources);
  CallIfSet(onComplete);
}

void DataService::OnInit() {
  // The leading colons are needed: inside DataService the plain name means the accessor method,
  // not the class.
  loader = std::make_unique<::ConfigDataLoader>();
  Status = ServiceStatus::INITIALIZED;
}

// The loader is kept, since a routine still in LoadFolder goes on using it and its registered
// methods.
void DataService::OnDestroy() { Status = ServiceStatus::DESTROYED; }

void DataService::LoadConfig(::ConfigDataLoader::Progression progression, Callback onComplete) {
  ConfigDataLoader().Load(std::move(progression), std::move(onComplete));
}

void DataService::LoadCustomConfig(const std::string& path, ::ConfigDataLoader::Progression progression,
                                   Callback onComplete) {
  ConfigDataLoader().LoadCustom(path, std::move(progression), std::move(onComplete));
}

ConfigDataLoader& DataService::ConfigDataLoader() const { return Require(loader, "The configuration loader"); }
