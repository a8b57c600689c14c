#include "host/data_folder_lock.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "host/files.h"

namespace {

// Keyed by the folder itself, so that two spellings of one folder share the lock, and so does its new
// path once it was moved or renamed.
std::map<DataFolderLock::FolderId, std::weak_ptr<const DataFolderLock>>& Held() {
  static std::map<DataFolderLock::FolderId, std::weak_ptr<const DataFolderLock>> held;
  return held;
}

[[noreturn]] void RefuseLockFile(const std::filesystem::path& file) {
  throw std::runtime_error(fmt::format("Cannot use the lock file {}: it is {}, not a file; remove it", file.string(),
                                       Files::WhatIsNotAFile(file, false).value_or("not a file")));
}

// Close-on-exec, so that a program that the game starts cannot keep the folder after it ends. The
// lock is advisory and needs no write, so a lock file that the player cannot write, such as one
// copied from a read-only backup, still serves when it can be read. Whatever else stands at the
// name is refused without following it or waiting on it: a named pipe would block the open for good.
int OpenLockFile(const std::filesystem::path& file) {
  struct stat status {};
  if (lstat(file.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) RefuseLockFile(file);

  constexpr int kFlags = O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK;
  int descriptor = open(file.c_str(), O_RDWR | O_CREAT | kFlags, 0644);
  if (descriptor < 0) {
    const int refused = errno;
    if (refused != EACCES && refused != EPERM && refused != EROFS) return descriptor;
    descriptor = open(file.c_str(), O_RDONLY | kFlags);
    // A file that is missing from a folder that cannot be written is told by why it cannot be made.
    if (descriptor < 0) {
      errno = refused;
      return descriptor;
    }
  }
  // Something else may have taken the name between the look and the open.
  if (fstat(descriptor, &status) == 0 && !S_ISREG(status.st_mode)) {
    close(descriptor);
    RefuseLockFile(file);
  }
  return descriptor;
}

// The save file, made empty when missing so that it is held from the first start on; the database
// takes an empty file for an empty database. Nothing is told when it cannot be opened or is no file:
// the database names that fault when it opens it.
int OpenSaveFile(const std::filesystem::path& file) {
  const int descriptor = open(file.c_str(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
  if (descriptor < 0) return descriptor;
  struct stat status {};
  if (fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode)) return descriptor;
  close(descriptor);
  return -1;
}

// 0 when taken, or the reason.
int TryLock(int descriptor) {
  int locked = 0;
  do {
    locked = flock(descriptor, LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  return locked == 0 ? 0 : errno;
}

// The process that holds the flock on the file open at the descriptor, from the kernel's list of
// locks, or 0 when it cannot be told.
pid_t LockHolder(int descriptor) {
  struct stat status {};
  if (fstat(descriptor, &status) != 0) return 0;
  const std::string file = fmt::format("{:02x}:{:02x}:{}", major(status.st_dev), minor(status.st_dev), status.st_ino);
  std::ifstream locks("/proc/locks");
  for (std::string line; std::getline(locks, line);) {
    std::istringstream fields(line);
    // A process that waits for the lock is listed under the holder, after "->".
    std::string number, kind, mode, access, where;
    pid_t holder = 0;
    fields >> number >> kind >> mode >> access >> holder >> where;
    if (kind == "FLOCK" && where == file && holder > 0) return holder;
  }
  return 0;
}

// Whether the file that a descriptor of another process shows is the one at the name: the same file,
// or one of that name that has since been deleted or replaced.
bool IsNamedFile(const std::filesystem::path& shown, const struct stat& named, const std::string& name) {
  struct stat status {};
  if (stat(shown.c_str(), &status) == 0 && named.st_ino != 0 && status.st_dev == named.st_dev &&
      status.st_ino == named.st_ino) {
    return true;
  }
  std::error_code error;
  const std::string file = std::filesystem::read_symlink(shown, error).filename().string();
  return !error && (file == name || file == name + " (deleted)");
}

// Whether the process keeps open a game.lock and the folder's save, as every game does while it runs,
// even once either was deleted or replaced. A program such as flock(1) that locks game.lock keeps no
// save open beside it. One whose files cannot be looked at, such as another user's, is taken for a game.
bool IsGame(pid_t process, const std::filesystem::path& saveFile) {
  std::error_code error;
  std::filesystem::directory_iterator descriptors(fmt::format("/proc/{}/fd", process), error);
  if (error) return true;
  // Through a link, the save may have another name in the game's list.
  struct stat save {};
  if (stat(saveFile.c_str(), &save) != 0) save.st_ino = 0;
  bool keepsLockFile = false, keepsSave = false;
  for (const std::filesystem::directory_entry& descriptor : descriptors) {
    const std::filesystem::path file = std::filesystem::read_symlink(descriptor.path(), error);
    if (error) continue;
    keepsLockFile = keepsLockFile || file.filename().string().starts_with(DataFolderLock::kFileName);
    keepsSave = keepsSave || IsNamedFile(descriptor.path(), save, DataFolderLock::kSaveFileName);
  }
  return keepsLockFile && keepsSave;
}

std::string ProcessName(pid_t process) {
  std::ifstream comm(fmt::format("/proc/{}/comm", process));
  std::string name;
  std::getline(comm, name);
  return name.empty() ? "unknown" : name;
}

}  // namespace

std::shared_ptr<const DataFolderLock> DataFolderLock::Hold(const std::filesystem::path& folder) {
  const std::filesystem::path canonical = std::filesystem::canonical(folder);
  struct stat status {};
  if (stat(canonical.c_str(), &status) != 0) {
    throw std::runtime_error(fmt::format("Cannot use the data folder {}: {}", folder.string(), std::strerror(errno)));
  }
  const FolderId id{status.st_dev, status.st_ino};
  if (const auto found = Held().find(id); found != Held().end()) {
    if (std::shared_ptr<const DataFolderLock> shared = found->second.lock()) return shared;
  }

  // Closes whatever was taken when a later step throws.
  std::shared_ptr<DataFolderLock> lock(new DataFolderLock(canonical, id));
  const std::filesystem::path saveFile = canonical / kSaveFileName;
  const std::string inUse = fmt::format("The game is already running on the data folder {}", folder.string());
  // A program that is no game, such as a backup tool or a player's flock(1), may hold one of them too.
  const auto take = [&](int descriptor, bool mayFail, const std::string& inUseMessage, std::string_view what) {
    const int error = TryLock(descriptor);
    if (error == 0) return;
    if (error == EWOULDBLOCK) {
      const pid_t holder = LockHolder(descriptor);
      if (holder <= 0 || IsGame(holder, saveFile)) throw DataFolderInUse(inUseMessage);
      throw DataFolderInUse(
          fmt::format("Cannot use the data folder {}: another program, {} (process {}), holds a "
                      "lock on {}",
                      folder.string(), ProcessName(holder), holder, what));
    }
    // Some network file systems lock no folders; the files still hold the save then.
    if (mayFail) return;
    throw std::runtime_error(fmt::format("Cannot lock the data folder {}: {}", folder.string(), std::strerror(error)));
  };

  lock->folderDescriptor = open(canonical.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (lock->folderDescriptor >= 0) take(lock->folderDescriptor, true, inUse, "the folder");
  lock->lockFileDescriptor = OpenLockFile(canonical / kFileName);
  if (lock->lockFileDescriptor < 0) {
    // Said of a folder that is there, as the system's own folders such as /proc answer.
    const std::string why = errno == ENOENT ? "no file can be made in it" : std::strerror(errno);
    throw std::runtime_error(fmt::format("Cannot use the data folder {}: {}", folder.string(), why));
  }
  take(lock->lockFileDescriptor, false, inUse, kFileName);
  lock->saveFileDescriptor = OpenSaveFile(saveFile);
  if (lock->saveFileDescriptor >= 0) {
    // This folder is free by now, so the game that holds the save runs on another folder, one whose
    // save is a link to this one's or to the file that this one links to.
    std::error_code error;
    const std::filesystem::path named = std::filesystem::canonical(saveFile, error);
    const std::string saveName = (folder / kSaveFileName).string();
    take(lock->saveFileDescriptor, false,
         named.empty() || named == saveFile
             ? fmt::format("The game is already running on the saved game {} from another data folder that links "
                           "to it",
                           saveName)
             : fmt::format("The game is already running on the saved game {}, which {} links to", named.string(),
                           saveName),
         kSaveFileName);
  }

  Held()[id] = lock;
  return lock;
}

bool DataFolderLock::IsAt(const std::filesystem::path& path) const {
  struct stat there {};
  struct stat held {};
  if (folderDescriptor < 0 || fstat(folderDescriptor, &held) != 0) return true;
  return stat(path.c_str(), &there) == 0 && there.st_dev == held.st_dev && there.st_ino == held.st_ino;
}

std::optional<std::filesystem::path> DataFolderLock::Whereabouts() const {
  if (folderDescriptor < 0) return std::nullopt;
  std::error_code error;
  const std::filesystem::path shown =
      std::filesystem::read_symlink(fmt::format("/proc/self/fd/{}", folderDescriptor), error);
  // A deleted folder is shown by its last path and a mark, and a folder out of reach by no path.
  if (error || !shown.is_absolute()) return std::nullopt;
  struct stat there {};
  struct stat held {};
  if (stat(shown.c_str(), &there) != 0 || fstat(folderDescriptor, &held) != 0) return std::nullopt;
  if (there.st_dev != held.st_dev || there.st_ino != held.st_ino) return std::nullopt;
  return shown;
}

bool DataFolderLock::HoldsSaveFile(const std::filesystem::path& file) const {
  struct stat there {};
  struct stat held {};
  if (saveFileDescriptor < 0 || stat(file.c_str(), &there) != 0 || fstat(saveFileDescriptor, &held) != 0) {
    return false;
  }
  return there.st_dev == held.st_dev && there.st_ino == held.st_ino;
}

DataFolderLock::~DataFolderLock() {
  for (const int descriptor : {folderDescriptor, lockFileDescriptor, saveFileDescriptor}) {
    if (descriptor >= 0) close(descriptor);
  }
  // Only the holder that was kept is listed; one that failed half way never was.
  if (const auto found = Held().find(id); found != Held().end() && found->second.expired()) Held().erase(found);
}
