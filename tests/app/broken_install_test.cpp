// An install that lacks a file which a template or the data names: the game plays on, and says once
// which file is missing, however often it is asked for; without one it cannot play, the start is refused.
#include <algorithm>
#include <fstream>

#include "app/start.h"
#include "support/game/run_test.h"

namespace {

namespace fs = std::filesystem;

struct MissingFile {
  const char* file;
  const char* message;
};

void PrintTo(const MissingFile& missing, std::ostream* stream) { *stream << missing.file; }

class BrokenInstall : public RunTest, public testing::WithParamInterface<MissingFile> {
 protected:
  // The shipped assets without the file, in place of the shipped ones.
  void RemoveTheFile() {
    fs::copy(Application::ProgramFolder() / "assets", assets.Path(), fs::copy_options::recursive);
    ASSERT_TRUE(fs::remove(assets.Path() / GetParam().file));
    std::ranges::replace(options.assetFolders, Application::ProgramFolder() / "assets", assets.Path());
    RestartHost();
  }

  TemporaryFolder assets;
};

TEST_P(BrokenInstall, NamesTheMissingFileOnceAndPlaysOn) {
  RemoveTheFile();
  Start();
  RunSeconds(2);
  for (int run = 0; run < 2; ++run) {
    Land();
    RunSeconds(3);
    LeaveRun();
    ASSERT_TRUE(RunUntil([] { return !gameContext().hasDungeon(); }));
    RunSeconds(2);
  }

  const std::vector<std::string> errors = TakeLog(LogType::Error);
  const auto tells = [](const std::string& line) { return line.find(GetParam().message) != line.npos; };
  EXPECT_EQ(std::ranges::count_if(errors, tells), 1) << testing::PrintToString(errors);
}

// Without its font the game would show no text at all, and without a panel base a screen would lack its
// controls, so a start is refused, before anything is written.
TEST(InstalledWhole, TheFontAndThePanelBasesAreFoundInAnyAssetFolder) {
  EXPECT_NO_THROW(CheckInstalledWhole(AssetFoldersOf({})));
  const fs::path assets = Application::ProgramFolder() / "assets";

  const TemporaryFolder bare, withFont;
  fs::create_directories(withFont.Path() / "Fonts");
  std::ofstream(withFont.Path() / "Fonts/Main.otf") << "font";
  EXPECT_NO_THROW(CheckInstalledWhole({assets, bare.Path(), withFont.Path()}));
  const std::string expected = (Application::ProgramFolder() / "built-assets/Fonts/Main.otf").string();
  EXPECT_THAT(
      [&] {
        CheckInstalledWhole({assets, bare.Path()});
      },
      testing::ThrowsMessage<std::runtime_error>(testing::HasSubstr(expected + " is missing")));
  // The one that the game would open is the one that counts.
  const TemporaryFolder emptyFont;
  fs::create_directories(emptyFont.Path() / "Fonts");
  std::ofstream(emptyFont.Path() / "Fonts/Main.otf").flush();
  EXPECT_THAT(
      [&] {
        CheckInstalledWhole({assets, emptyFont.Path(), withFont.Path()});
      },
      testing::ThrowsMessage<std::runtime_error>(
          testing::HasSubstr((emptyFont.Path() / "Fonts/Main.otf").string() + " is empty")));
  // A run without its panels would have no joystick: a dead end, so the start is refused as well.
  const TemporaryFolder noDungeonPanels;
  fs::copy(Application::ProgramFolder() / "assets", noDungeonPanels.Path(), fs::copy_options::recursive);
  fs::remove(noDungeonPanels.Path() / "PanelBases/Dungeon.json");
  EXPECT_THAT([&] { CheckInstalledWhole(AssetFoldersOf({.assetFolders = {noDungeonPanels.Path()}})); },
              testing::ThrowsMessage<std::runtime_error>(
                  testing::HasSubstr("The panel base PanelBases/Dungeon.json is missing from the assets")));
  EXPECT_THAT([&] { AssetFoldersOf({.assetFolders = {bare.Path() / "nowhere"}}); },
              testing::ThrowsMessage<std::runtime_error>(testing::HasSubstr("nowhere")));
}

INSTANTIATE_TEST_SUITE_P(Files, BrokenInstall,
                         testing::Values(MissingFile{"SpriteAtlases/Units/PodHull.svg",
                                                     "the file SpriteAtlases/Units/PodHull.svg is missing"},
                                         MissingFile{"SpriteAtlases/Ores/Copper.svg",
                                                     "the file SpriteAtlases/Ores/Copper.svg is missing"}));

}  // namespace
