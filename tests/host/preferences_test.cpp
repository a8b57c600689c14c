#include "host/preferences.h"

#include "support/host/host_test.h"

namespace {

using PreferencesTest = HostTest;

TEST_F(PreferencesTest, ValuesKeepTheirTypeAcrossARestart) {
  Preferences::SetInt("count", 1);
  Preferences::SetFloat("volume", 2);
  Preferences::SetString("name", "Ada");
  Preferences::SetInt("gone", 1);
  Preferences::DeleteKey("gone");
  RestartHost();

  EXPECT_EQ(Preferences::GetInt("count"), 1);
  EXPECT_EQ(Preferences::GetFloat("volume"), 2);
  EXPECT_EQ(Preferences::GetString("name"), "Ada");
  EXPECT_EQ(Preferences::GetString("count", "none"), "none");
  EXPECT_FALSE(Preferences::HasKey("gone"));

  Preferences::DeleteAll();
  RestartHost();
  EXPECT_FALSE(Preferences::HasKey("name"));
}

TEST_F(PreferencesTest, ABrokenFileReadsAsEmptyAndAFailedSaveKeepsTheOldOne) {
  dataFolder.Write("preferences.json", "{\"count\":");
  Preferences::SetInt("count", Preferences::GetInt("count", 7));
  Preferences::Save();

  dataFolder.Write("preferences.json.new/in-the-way", "");
  Preferences::SetInt("count", 8);
  Preferences::Save();
  EXPECT_EQ(TakeLog(LogType::Error).size(), 1u);
  RestartHost();
  EXPECT_EQ(Preferences::GetInt("count"), 7);
}

// A data folder that the player moved or renamed in play is followed by the host, and the preferences
// are written where it is now, not into a new folder at the old path, where the next start would look.
TEST_F(PreferencesTest, AreSavedInTheDataFolderWhereItWasMovedInPlay) {
  const std::filesystem::path moved = dataFolder.Path().string() + "-moved";
  Preferences::SetInt("count", 1);
  std::filesystem::rename(dataFolder.Path(), moved);
  EXPECT_TRUE(Preferences::Save());
  EXPECT_TRUE(std::filesystem::exists(moved / "preferences.json"));
  EXPECT_FALSE(std::filesystem::exists(dataFolder.Path()));
  EXPECT_EQ(Application::PersistentDataPath(), std::filesystem::canonical(moved));
  EXPECT_THAT(TakeLog(LogType::Warning), testing::ElementsAre(testing::HasSubstr("was moved or renamed")));

  StopHost();
  std::filesystem::rename(moved, dataFolder.Path());
  StartHost();
  EXPECT_EQ(Preferences::GetInt("count"), 1);
}

}  // namespace
