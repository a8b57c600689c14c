#include "host/data_folder_lock.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <map>

namespace {

// Keyed by the folder's canonical path, so that two spellings of one folder share the lock.
std::map<std::filesystem::path, std::weak_ptr<const DataFolderLock>>& Held() {
  static std::map<std::filesystem::path, std::weak_ptr<const DataFolderLock>> held;
  return held;
}

// Close-on-exec, so that a program that the game starts cannot keep the folder after it ends. The
// lock is advisory and needs no write, so a lock file that the player cannot write, such as one
// copied from a read-only backup, still serves when it can be read.
int OpenLockFile(const std::filesystem::path& file) {
  const int descriptor = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (descriptor >= 0) return descriptor;
  const int refused = errno;
  if (refused != EACCES && refused != EPERM && refused != EROFS) return descriptor;
  const int readOnly = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  // A file that is missing from a folder that cannot be written is told by why it cannot be made.
  if (readOnly < 0) errno = refused;
  return readOnly;
}

}  // namespace

std::shared_ptr<const DataFolderLock> DataFolderLock::Hold(const std::filesystem::path& folder) {
  const std::filesystem::path canonical = std::filesystem::canonical(folder);
  if (const auto found = Held().find(canonical); found != Held().end()) {
    if (std::shared_ptr<const DataFolderLock> shared = found->second.lock()) return shared;
  }

  const int descriptor = OpenLockFile(canonical / kFileName);
  if (descriptor < 0) {
    throw std::runtime_error(fmt::format("Cannot use the data folder {}: {}", folder.string(), std::strerror(errno)));
  }
  int locked = 0;
  do {
    locked = flock(descriptor, LOCK_EX | LOCK_NB);
  } while (locked != 0 && errno == EINTR);
  if (locked != 0) {
    const int error = errno;
    close(descriptor);
    if (error == EWOULDBLOCK) {
      throw DataFolderInUse(fmt::format("The game is already running on the data folder {}", folder.string()));
    }
    throw std::runtime_error(fmt::format("Cannot lock the data folder {}: {}", folder.string(), std::strerror(error)));
  }

  std::shared_ptr<const DataFolderLock> lock(new DataFolderLock(canonical, descriptor));
  Held()[canonical] = lock;
  return lock;
}

DataFolderLock::~DataFolderLock() {
  close(descriptor);
  Held().erase(folder);
}
