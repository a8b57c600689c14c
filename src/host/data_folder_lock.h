// Keeps a save to one game at a time. Each game writes every saved row from its own memory, so a
// second one on the same save would undo the first one's progress when it saved. A game holds the
// operating system's advisory locks while it runs: on the data folder itself, on the file game.lock
// in it (which games of earlier versions look at) and on the save file, so that neither deleting or
// replacing game.lock nor a second folder whose save is a link to the same file lets a second game
// in. The kernel lets go of them however the process ends, so a crash leaves no stale lock behind.
#pragma once

#include <filesystem>
#include <memory>
#include <stdexcept>
#include <vector>

// Another process holds the folder. The message names it.
class DataFolderInUse : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class DataFolderLock {
 public:
  // The file in the data folder that carries the lock. It stays when the game ends.
  static constexpr const char* kFileName = "game.lock";
  // The save file in the data folder, locked as well, since another folder may name it through a link.
  static constexpr const char* kSaveFileName = "gameDB";

  // Takes the folder for this process, or shares the lock that this process already holds on it, so
  // that a game can quit and start again without letting go. Throws DataFolderInUse when another
  // process holds it or its save, and std::runtime_error when the lock file cannot be opened or is
  // not a file. The folder must exist.
  static std::shared_ptr<const DataFolderLock> Hold(const std::filesystem::path& folder);

  DataFolderLock(const DataFolderLock&) = delete;
  DataFolderLock& operator=(const DataFolderLock&) = delete;
  ~DataFolderLock();

 private:
  explicit DataFolderLock(std::filesystem::path folder) : folder(std::move(folder)) {}

  std::filesystem::path folder;
  // The save file's descriptor is among them. It stays open until the process lets go of the folder,
  // after the database has closed: closing any descriptor of that file would drop the database's own
  // locks on it.
  std::vector<int> descriptors;
};
