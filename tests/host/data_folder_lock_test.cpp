#include "host/data_folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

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

}  // namespace
