// Keeps a data folder to one game at a time. Each game writes every saved row from its own memory,
// so a second one on the same folder would undo the first one's progress when it saved. A game holds
// the operating system's advisory lock on a file in the folder while it runs; the kernel lets go of
// it however the process ends, so a crash leaves no stale lock behind.
#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>

// Another process holds the folder. The message names it.
class DataFolderInUse : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class DataFolderLock {
 public:
  // The file in the data folder that carries the lock. It stays when the game ends.
  static constexpr const char* kFileName = "game.lock";

  // Takes the folder for this process, or shares the lock that this process already holds on it, so
  // that a game can quit and start again without letting go. Throws DataFolderInUse when another
  // process holds it, and std::runtime_error when the lock file cannot be opened. The folder must exist.
  static std::shared_ptr<const DataFolderLock> Hold(const std::filesystem::path& folder);

  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;
  ~DataFolderLock();

 private:
  DataFolderLock(std::filesystem::path folder, int descriptor) : folder(std::move(folder)), descriptor(descriptor) {}

  std::filesystem::path folder;
  int descriptor;
};
