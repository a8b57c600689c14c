#include "host/data_folder_lock.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstring>

#include <fstream>
#include <functional>

#include "support/host/host_test.h"

namespace {

// Whether a holder of its own, such as another process, could take the folder now.
bool IsFree(const std::filesystem::path& folder) {
  const int descriptor = open((folder / DataFolderLock::kFileName).c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
  if (descriptor < 0) throw std::runtime_error("cannot open the lock file");
  const bool taken = flock(descriptor, LOCK_EX | LOCK_NB) == 0;
  close(descriptor);
  return taken;
}

// A process of the test's own that takes a lock and holds it while this lives; `take` runs in it and
// says whether it took the lock, and the constructor returns once it has tried.
class ForkedHolder {
 public:
  explicit ForkedHolder(const std::function<bool()>& take) {
    std::array<int, 2> ready{};
    if (pipe(ready.data()) != 0) throw std::runtime_error("cannot make a pipe");
    holder = fork();
    if (holder == 0) {
      close(ready[0]);
      if (!take()) _exit(1);
      close(ready[1]);
      for (;;) pause();
    }
    close(ready[1]);
    char none;
    (void)!read(ready[0], &none, 1);
    close(ready[0]);
  }
  ForkedHolder(const ForkedHolder&) = delete;
  ~ForkedHolder() {
    kill(holder, SIGKILL);
    waitpid(holder, nullptr, 0);
  }

  pid_t holder = -1;
};

// Another process that holds the folder while this lives, as a game that runs.
class HeldByAnotherProcess : ForkedHolder {
 public:
  explicit HeldByAnotherProcess(const std::filesystem::path& folder)
      : ForkedHolder([&folder] {
          try {
            // Kept for the rest of the process's life, which ends by its kill.
            static std::shared_ptr<const DataFolderLock> lock = DataFolderLock::Hold(folder);
            return true;
          } catch (const std::exception&) {
            return false;
          }
        }) {}
};

// Another program that holds a lock on the folder or one of its files while this lives, as a backup
// tool or a player's flock(1) would: a process that is no game and keeps no game.lock open.
class LockedByAnotherProgram : public ForkedHolder {
 public:
  explicit LockedByAnotherProgram(const std::filesystem::path& file)
      : ForkedHolder([&file] {
          const int descriptor =
              open(file.c_str(), std::filesystem::is_directory(file) ? O_RDONLY : O_RDONLY | O_CREAT, 0644);
          return descriptor >= 0 && flock(descriptor, LOCK_EX) == 0;
        }) {}
};

// One process holds a folder once, however it is spelled, until its last holder lets go.
TEST(DataFolderLock, IsSharedAcrossSpellingsAndFreedByTheLastHolder) {
  const TemporaryFolder parent;
  const std::filesystem::path folder = parent.Path() / "saves";
  std::filesystem::create_directory(folder);
  std::filesystem::create_directory_symlink("saves", parent.Path() / "linked");

  std::shared_ptr<const DataFolderLock> first = DataFolderLock::Hold(folder);
  std::shared_ptr<const DataFolderLock> second = DataFolderLock::Hold(parent.Path() / "linked");
  const std::shared_ptr<const DataFolderLock> third = DataFolderLock::Hold(parent.Path() / "." / "saves" / "");
  EXPECT_EQ(first, second);
  EXPECT_EQ(first, third);
  EXPECT_FALSE(IsFree(folder));

  first.reset();
  second.reset();
  EXPECT_FALSE(IsFree(folder));
  EXPECT_EQ(DataFolderLock::Hold(folder), third);
}

TEST(DataFolderLock, LetsGoWhenTheLastHolderDoes) {
  const TemporaryFolder folder;
  DataFolderLock::Hold(folder.Path());
  EXPECT_TRUE(IsFree(folder.Path()));
  std::shared_ptr<const DataFolderLock> again = DataFolderLock::Hold(folder.Path());
  EXPECT_FALSE(IsFree(folder.Path()));
  again.reset();
  EXPECT_TRUE(IsFree(folder.Path()));
}

// The lock needs no write, so a lock file that cannot be written serves when it can be read. Only a
// folder that takes no new lock file refuses, and says why.
TEST(DataFolderLock, HoldsThroughALockFileThatCannotBeWritten) {
  using std::filesystem::perms;
  const TemporaryFolder folder;
  const std::filesystem::path file = folder.Path() / DataFolderLock::kFileName;
  folder.Write(DataFolderLock::kFileName, "");
  std::filesystem::permissions(file, perms::owner_read | perms::group_read | perms::others_read);
  {
    const HeldToPermissions held;
    std::shared_ptr<const DataFolderLock> lock = DataFolderLock::Hold(folder.Path());
    EXPECT_FALSE(IsFree(folder.Path()));
    lock.reset();
    EXPECT_TRUE(IsFree(folder.Path()));
  }

  std::filesystem::remove(file);
  const perms folderPerms = std::filesystem::status(folder.Path()).permissions();
  std::filesystem::permissions(folder.Path(), perms::owner_write | perms::group_write | perms::others_write,
                               std::filesystem::perm_options::remove);
  {
    const HeldToPermissions held;
    EXPECT_THAT([&] { DataFolderLock::Hold(folder.Path()); },
                testing::ThrowsMessage<std::runtime_error>(testing::HasSubstr("Permission denied")));
  }
  std::filesystem::permissions(folder.Path(), folderPerms);
}

// The lock is on the folder and the save file themselves, so what the player or another program does
// to the lock file, or a second folder whose save is a link to this one's, lets no second game in.
TEST(DataFolderLock, HoldsWhateverBecomesOfTheLockFileAndWhicheverFolderNamesTheSave) {
  struct Case {
    const char* name;
    std::function<void(const std::filesystem::path& folder)> spoil;
  };
  const auto lockFile = [](const std::filesystem::path& folder) { return folder / DataFolderLock::kFileName; };
  const Case cases[] = {
      {"deleted", [&](const auto& folder) { std::filesystem::remove(lockFile(folder)); }},
      {"replaced",
       [&](const auto& folder) {
         std::filesystem::path other = folder / "new";
         std::ofstream(other).put('\n');
         std::filesystem::rename(other, lockFile(folder));
       }},
  };
  for (const Case& tried : cases) {
    const TemporaryFolder folder;
    const HeldByAnotherProcess running(folder.Path());
    tried.spoil(folder.Path());
    EXPECT_THAT([&] { DataFolderLock::Hold(folder.Path()); },
                testing::ThrowsMessage<DataFolderInUse>(testing::HasSubstr("already running")))
        << tried.name;
  }

  // Either folder first, and also before the save file exists.
  for (const bool linkedFirst : {false, true}) {
    const TemporaryFolder parent;
    const std::filesystem::path real = parent.Path() / "real", linked = parent.Path() / "linked";
    std::filesystem::create_directory(real);
    std::filesystem::create_directory(linked);
    std::filesystem::create_symlink(real / DataFolderLock::kSaveFileName, linked / DataFolderLock::kSaveFileName);
    const HeldByAnotherProcess running(linkedFirst ? linked : real);
    EXPECT_THAT([&] { DataFolderLock::Hold(linkedFirst ? real : linked); },
                testing::ThrowsMessage<DataFolderInUse>(testing::HasSubstr("already running")))
        << linkedFirst;
  }
}

// A lock that a program which is no game holds on the folder, its lock file or the save file is not
// told as a game that runs, which the player would look for in vain: the line names the program and
// what it holds. Such a program keeps game.lock open as a game does, but not the save beside it.
TEST(DataFolderLock, NamesAnotherProgramThatHoldsTheFolderOrTheSave) {
  struct Case {
    const char* locked;
    const char* told;
  };
  const Case cases[] = {{"", "holds a lock on the folder"},
                        {DataFolderLock::kFileName, "holds a lock on game.lock"},
                        {DataFolderLock::kSaveFileName, "holds a lock on gameDB"}};
  for (const Case& tried : cases) {
    const TemporaryFolder folder;
    const LockedByAnotherProgram program(*tried.locked ? folder.Path() / tried.locked : folder.Path());
    EXPECT_THAT([&] { DataFolderLock::Hold(folder.Path()); },
                testing::ThrowsMessage<DataFolderInUse>(testing::AllOf(
                    testing::HasSubstr(folder.Path().string()), testing::HasSubstr("another program"),
                    testing::HasSubstr(fmt::format("(process {})", program.holder)), testing::HasSubstr(tried.told))))
        << tried.told;
  }
}

// What the lock holds open finds the folder where the player moved or renamed it, and tells its own
// save from one that took its place; a folder that is gone is found nowhere.
TEST(DataFolderLock, FindsTheFolderWhereItWasMovedAndKnowsItsOwnSave) {
  const TemporaryFolder parent;
  const std::filesystem::path folder = parent.Path() / "saves", moved = parent.Path() / "moved";
  const std::filesystem::path save = DataFolderLock::kSaveFileName;
  std::filesystem::create_directory(folder);
  const std::shared_ptr<const DataFolderLock> lock = DataFolderLock::Hold(folder);
  EXPECT_TRUE(lock->IsAt(folder));
  EXPECT_TRUE(lock->HoldsSaveFile(folder / save));

  std::filesystem::rename(folder, moved);
  EXPECT_FALSE(lock->IsAt(folder));
  EXPECT_EQ(lock->Whereabouts(), std::filesystem::canonical(moved));
  EXPECT_TRUE(lock->HoldsSaveFile(moved / save));
  EXPECT_EQ(DataFolderLock::Hold(moved), lock) << "not shared at the folder's new path";

  std::filesystem::create_directory(folder);
  std::filesystem::copy_file(moved / save, folder / save);
  EXPECT_FALSE(lock->IsAt(folder)) << "a new folder at the old path";
  EXPECT_FALSE(lock->HoldsSaveFile(folder / save)) << "a copy at the old path";
  std::filesystem::rename(folder / save, moved / save);
  EXPECT_FALSE(lock->HoldsSaveFile(moved / save)) << "replaced";
  EXPECT_EQ(lock->Whereabouts(), std::filesystem::canonical(moved));

  // As a move to another disk leaves it: copied there, and deleted here.
  std::filesystem::remove_all(moved);
  EXPECT_EQ(lock->Whereabouts(), std::nullopt);
}

// Only a file can carry the lock. Anything else at its name stops at once with what it is, and is
// neither followed nor waited on.
TEST(DataFolderLock, RefusesALockFileThatIsNoFile) {
  struct Case {
    const char* kind;
    std::function<void(const std::filesystem::path& file)> make;
  };
  const Case cases[] = {
      {"a folder", [](const auto& file) { std::filesystem::create_directory(file); }},
      {"a named pipe", [](const auto& file) { mkfifo(file.c_str(), 0644); }},
      {"a symbolic link", [](const auto& file) { std::filesystem::create_symlink("elsewhere", file); }},
      {"a symbolic link",
       [](const auto& file) {
         std::ofstream(file.string() + ".real").put('\n');
         std::filesystem::create_symlink(file.filename().string() + ".real", file);
       }},
      {"a socket",
       [](const auto& file) {
         const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un address{.sun_family = AF_UNIX, .sun_path = {}};
         std::strncpy(address.sun_path, file.c_str(), sizeof(address.sun_path) - 1);
         bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof(address));
         close(listener);
       }},
  };
  for (const Case& tried : cases) {
    const TemporaryFolder folder;
    const std::filesystem::path file = folder.Path() / DataFolderLock::kFileName;
    tried.make(file);
    ASSERT_TRUE(std::filesystem::exists(std::filesystem::symlink_status(file))) << tried.kind;
    EXPECT_THAT([&] { DataFolderLock::Hold(folder.Path()); },
                testing::ThrowsMessage<std::runtime_error>(
                    testing::AllOf(testing::HasSubstr(file.string()), testing::HasSubstr(tried.kind))))
        << tried.kind;
    // Refused before anything was taken or made.
    EXPECT_FALSE(std::filesystem::exists(folder.Path() / DataFolderLock::kSaveFileName)) << tried.kind;
  }
}

}  // namespace
