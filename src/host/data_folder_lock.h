// Keeps a save to one game at a time. Each game writes every saved row from its own memory, so a
// second one on the same save would undo the first one's progress when it saved. A game holds the
// operating system's advisory locks while it runs: on the data folder itself, on the file game.lock
// in it (which games of earlier versions look at) and on the save file, so that neither deleting or
// replacing game.lock nor a second folder whose save is a link to the same file lets a second game
// in. The kernel lets go of them however the process ends, so a crash leaves no stale lock behind.
// What it holds open also finds the folder and its save again when the player moves or renames the
// folder while the game runs.
#pragma once

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>

// Another process holds the folder. The message names it.
class DataFolderInUse : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class DataFolderLock {
 public:
  // The device and the file number of a folder.
  using FolderId = std::pair<dev_t, ino_t>;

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

  // The canonical path at which the folder was taken.
  const std::filesystem::path& TakenAt() const { return folder; }
  // Whether the path leads to the held folder; also when that cannot be told.
  bool IsAt(const std::filesystem::path& path) const;
  // Where the held folder is now, found through the descriptor that holds it, so also after it was
  // moved or renamed. Nothing when it was deleted, or moved out of reach, such as to another disk,
  // which copies it and deletes this one.
  std::optional<std::filesystem::path> Whereabouts() const;
  // Whether the file at the path is the save file that was held when the folder was taken: one that
  // was moved with its folder still is, one that was deleted or replaced is not.
  bool HoldsSaveFile(const std::filesystem::path& file) const;

 private:
  DataFolderLock(std::filesystem::path folder, FolderId id) : folder(std::move(folder)), id(id) {}

  std::filesystem::path folder;
  FolderId id;
  // -1 where nothing could be opened.
  int folderDescriptor = -1;
  int lockFileDescriptor = -1;
  // Stays open until the process lets go of the folder, after the database has closed: closing any
  // descriptor of that file would drop the database's own locks on it.
  int saveFileDescriptor = -1;
};
