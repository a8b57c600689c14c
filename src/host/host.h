// The host is one run of the application: while it exists there is a scene, a clock and assets. A
// window or a test drives it frame by frame. Its destructor quits in order and resets all
// process-wide state.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "base/event.h"

class DataFolderLock;

struct HostOptions {
  // The persistent data path. It is made when missing, and no other process may run a host on it
  // at the same time. A folder moved or renamed while the host runs is followed to its new path.
  std::filesystem::path dataFolder;
  // Searched in order. Empty means `assets` beside the program. What the build made is always found.
  std::vector<std::filesystem::path> assetFolders;
  // When set, every clock follows the frames alone, and the calendar starts here.
  std::optional<DateTime> virtualStart;
};

// The folders that a host on these options finds its assets in, in search order. Throws, naming it, when
// a folder is none. It only reads, so that a start can be refused before the host writes anything.
std::vector<std::filesystem::path> AssetFoldersOf(const HostOptions& options);

// The moments of a frame at which the host's modules do their work, in order. The components'
// step hooks run before Physics, their frame hooks and the routines before Animation, and their late
// hooks before Layout. Drawing follows the frame.
enum class Phase { Input, Physics, Animation, Layout, FrameEnd };

class Host {
 public:
  // Throws when a folder is unusable, and DataFolderInUse when another process runs on the data folder.
  explicit Host(HostOptions options);
  Host(const Host&) = delete;
  ~Host();

  // Throws when there is none.
  static Host& Current();
  // An error in one handler is logged, and the others still run.
  static Event<>& On(Phase phase);

  // Runs one frame that follows the last by so many real seconds. Does nothing while paused.
  void Frame(double realSeconds);
  // Pause and resume reach the game strictly paired.
  void SetPaused(bool paused);
  bool IsPaused() const { return isPaused; }
  void SetFocused(bool focused);
  // Ends the editing of a text, then sends pause, then quit, then destroys the scene. This is the save
  // at the end of the program: when it fails, Application::Failure says why afterwards.
  void Quit();
  // Moves a virtual clock's calendar and real time, as if the device had lain idle.
  void SkipVirtualTime(double seconds);

  const HostOptions& Options() const { return options; }
  // The data folder where it is now: one that the player moved or renamed while the game ran is
  // followed, with a warning, so that what the game writes goes there and not into a new folder at the
  // old path, where the next start would find none of it.
  const std::filesystem::path& DataFolder();
  // Whether the file is the save that the host took with its data folder, and not one that another
  // program put in its place.
  bool HoldsSaveFile(const std::filesystem::path& file) const;

 private:
  void Step();

  HostOptions options;
  std::shared_ptr<const DataFolderLock> folderLock;
  bool isPaused = false;
  bool isFocused = true;
  bool hasQuit = false;
};

// What the game may know of, and ask of, the program around it.
namespace Application {

std::string ProductName();
std::string Identifier();
std::string Version();
// The data folder, followed where it was moved or renamed while the game ran (Host::DataFolder).
const std::filesystem::path& PersistentDataPath();
// Whether the file is the save that the game took with its data folder (Host::HoldsSaveFile).
bool HoldsSaveFile(const std::filesystem::path& file);
std::filesystem::path ProgramFolder();
bool IsOnVirtualClock();

// Whoever drives the host ends the run after the current frame.
void RequestQuit();
bool IsQuitRequested();
// From the start of Host::Quit: the pause that the game receives then is the last one.
bool IsEnding();

// What the player may try again of a failure once the game has ended, such as a last save that found its
// file held by another program. It needs neither the game nor a host, and gives the failure that stands
// after the try, or nothing when it went well.
using Retry = std::function<std::optional<std::string>()>;

// The game cannot go on: logs the message and requests the end. The driver shows it and exits non-zero.
void Fail(const std::string& message);
// As Fail, for a failure that the player may try again.
void Fail(const std::string& message, Retry retry);
const std::optional<std::string>& Failure();
// Empty unless the failure can be tried again.
const Retry& FailureRetry();

}  // namespace Application
