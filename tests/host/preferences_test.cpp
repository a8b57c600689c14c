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

}  // namespace
