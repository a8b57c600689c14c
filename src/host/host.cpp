#include "host/host.h"

#include <fmt/format.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <csignal>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "base/process_state.h"
#include "host/clock.h"
#include "host/data_folder_lock.h"
#include "host/files.h"
#include "host/log.h"
#include "host/routine.h"
#include "host/scene/component_registry.h"
#include "host/scene/scene.h"
#include "host/widgets/controls.h"

namespace {

Host* current = nullptr;

struct RunState {
  std::array<Event<>, static_cast<size_t>(Phase::FrameEnd) + 1> phases;
  bool isQuitRequested = false;
  bool isEnding = false;
  std::optional<std::string> failure;
  Application::Retry failureRetry;
};

void Run(Phase phase) {
  Host::On(phase).ForEachHandler([](const auto& handler) { Log::Guard(handler); });
}

// What stands at the data folder's path when it is no folder, or nothing.
std::optional<std::string> WhatIsNotAFolder(const std::filesystem::path& path) {
  std::error_code error;
  if (!std::filesystem::exists(std::filesystem::symlink_status(path, error))) return std::nullopt;
  if (std::filesystem::is_directory(path, error)) return std::nullopt;
  if (std::filesystem::is_regular_file(path, error)) return "a file, not a folder";
  return Files::WhatIsNotAFile(path);
}

// A name that the disk cannot hold fails only once the folders above it have been made, and a start that
// is refused must make nothing. The names of the folders that are not there yet are held to the limit of
// the nearest one that is.
std::optional<std::string> NameTooLong(const std::filesystem::path& folder) {
  constexpr long kUsualNameMax = 255;
  std::error_code error;
  std::filesystem::path there = std::filesystem::absolute(folder, error).lexically_normal();
  std::vector<std::string> names;
  while (there.has_relative_path() && !std::filesystem::exists(there, error)) {
    if (!there.filename().empty()) names.push_back(there.filename().string());
    there = there.parent_path();
  }
  const long named = pathconf(there.c_str(), _PC_NAME_MAX);
  const size_t limit = static_cast<size_t>(named > 0 ? named : kUsualNameMax);
  for (const std::string& name : names) {
    if (name.size() <= limit) continue;
    return fmt::format("the name of one of its folders is {} bytes long, and a name there can be at most {} bytes",
                       name.size(), limit);
  }
  return std::nullopt;
}

void PrepareFolders(HostOptions& options) {
  // First, as it writes nothing: a start refused for its assets leaves no data folder behind.
  options.assetFolders = AssetFoldersOf(options);
  const std::string folder = options.dataFolder.string();
  if (const std::optional<std::string> kind = WhatIsNotAFolder(options.dataFolder)) {
    throw std::runtime_error(fmt::format("Cannot use the data folder {}: it is {}", folder, *kind));
  }
  if (const std::optional<std::string> tooLong = NameTooLong(options.dataFolder)) {
    throw std::runtime_error(fmt::format("Cannot use the data folder {}: {}", folder, *tooLong));
  }
  std::error_code error;
  std::filesystem::create_directories(options.dataFolder, error);
  if (!error && access(options.dataFolder.c_str(), R_OK | W_OK | X_OK) != 0) {
    error = std::error_code(errno, std::generic_category());
  }
  if (error) throw std::runtime_error(fmt::format("Cannot use the data folder {}: {}", folder, error.message()));
}

}  // namespace

std::vector<std::filesystem::path> AssetFoldersOf(const HostOptions& options) {
  std::vector<std::filesystem::path> folders = options.assetFolders;
  if (folders.empty()) folders.push_back(Application::ProgramFolder() / "assets");
  for (const std::filesystem::path& folder : folders) {
    if (std::error_code error; !std::filesystem::is_directory(folder, error)) {
      throw std::runtime_error(fmt::format("Cannot use the asset folder {}", folder.string()));
    }
  }
  folders.push_back(Application::ProgramFolder() / "built-assets");
  return folders;
}

Host::Host(HostOptions hostOptions) : options(std::move(hostOptions)) {
  if (current) throw std::logic_error("Only one host can run at a time");
  // A file size limit would otherwise kill the process in the middle of a save. Ignored, the write
  // fails instead, and the save is told as on a full disk.
  std::signal(SIGXFSZ, SIG_IGN);
  // So would the first log line after the reader of the game's output has gone (a pager that was
  // closed, a launcher that ended), in play or as a failed save is told: no later save, no notice.
  // Ignored, the line is lost and the game goes on.
  std::signal(SIGPIPE, SIG_IGN);
  PrepareFolders(options);
  folderLock = DataFolderLock::Hold(options.dataFolder);

  current = this;
  Clock::Current() = {};
  Clock::Current().virtualStart = options.virtualStart;
  RegisterHostComponents(ComponentRegistry::Current());
}

Host::~Host() {
  Quit();
  ResetProcessState();
  current = nullptr;
}

Host& Host::Current() {
  if (!current) throw std::logic_error("No host is running");
  return *current;
}

Event<>& Host::On(Phase phase) { return ProcessState<RunState>().phases[static_cast<size_t>(phase)]; }

void Host::Frame(double realSeconds) {
  if (isPaused) return;

  Clock& clock = Clock::Current();
  Scene& scene = Scene::Current();
  clock.BeginFrame(realSeconds);
  Log::DeliverPending();
  scene.RunStarts();
  Run(Phase::Input);
  while (clock.BeginStep()) {
    Step();
    clock.EndStep();
  }
  scene.RunFrame();
  Routines::RunFrame();
  Run(Phase::Animation);
  scene.RunLateFrame();
  Routines::RunEndOfFrame();
  scene.DestroyDoomed();
  Run(Phase::Layout);
  Run(Phase::FrameEnd);
}

void Host::Step() {
  Scene::Current().RunStep();
  Run(Phase::Physics);
  Routines::RunStep();
}

void Host::SetPaused(bool paused) {
  if (paused == isPaused || hasQuit) return;
  isPaused = paused;
  Scene::Current().SendPause(paused);
}

void Host::SetFocused(bool focused) {
  if (focused == isFocused || hasQuit) return;
  isFocused = focused;
  Scene::Current().SendFocus(focused);
}

void Host::Quit() {
  if (hasQuit) return;
  // A text that is being typed ends as a tap elsewhere would end it, while its screen is still up and
  // before the last save, so that what the game takes from it is kept.
  Log::Guard(&Control::ClearSelection);
  ProcessState<RunState>().isEnding = true;
  SetPaused(true);
  hasQuit = true;
  Scene::Current().SendQuit();
  Scene::Current().DestroyAll();
  Routines::StopAll();
  Log::DeliverPending();
}

void Host::SkipVirtualTime(double seconds) { Clock::Current().virtualSeconds += seconds; }

const std::filesystem::path& Host::DataFolder() {
  if (folderLock->IsAt(options.dataFolder)) return options.dataFolder;
  // Deleted, or moved to another disk, which copies it and deletes this one: nothing to follow.
  const std::optional<std::filesystem::path> now = folderLock->Whereabouts();
  if (!now) return options.dataFolder;
  if (*now == folderLock->TakenAt()) {
    // A link that named the folder names another one now; the save stays where it was.
    Log::Warning(fmt::format("The data folder {} leads to another folder now: the game saves on in its own, {}",
                             options.dataFolder.string(), now->string()));
  } else {
    Log::Warning(
        fmt::format("The data folder {} was moved or renamed while the game ran: it is now {}, and the "
                    "game saves there",
                    options.dataFolder.string(), now->string()));
  }
  options.dataFolder = *now;
  return options.dataFolder;
}

bool Host::HoldsSaveFile(const std::filesystem::path& file) const { return folderLock->HoldsSaveFile(file); }

std::string Application::ProductName() { return "Deephaul"; }
std::string Application::Identifier() { return "com.zarn.deephaul"; }
std::string Application::Version() { return DEEPHAUL_VERSION; }
const std::filesystem::path& Application::PersistentDataPath() { return Host::Current().DataFolder(); }
bool Application::HoldsSaveFile(const std::filesystem::path& file) { return Host::Current().HoldsSaveFile(file); }
std::filesystem::path Application::ProgramFolder() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path();
}
bool Application::IsOnVirtualClock() { return Clock::Current().virtualStart.has_value(); }
void Application::RequestQuit() { ProcessState<RunState>().isQuitRequested = true; }
bool Application::IsQuitRequested() { return ProcessState<RunState>().isQuitRequested; }
bool Application::IsEnding() { return ProcessState<RunState>().isEnding; }
const std::optional<std::string>& Application::Failure() { return ProcessState<RunState>().failure; }

void Application::Fail(const std::string& message) { Fail(message, {}); }

void Application::Fail(const std::string& message, Retry retry) {
  // The first failure is the cause; what follows from it would only confuse.
  if (Failure()) return;
  ProcessState<RunState>().failure = message;
  ProcessState<RunState>().failureRetry = std::move(retry);
  Log::Error(message);
  RequestQuit();
}

const Application::Retry& Application::FailureRetry() { return ProcessState<RunState>().failureRetry; }
