// An install that lacks a file which a template or the data names, or holds one cut short or unreadable:
// the game plays on, and says once which file is missing or cannot be read, however often it is asked
// for; without one it cannot play, the start is refused.
#include <sys/stat.h>

#include <fmt/format.h>

#include <algorithm>
#include <fstream>
#include <functional>

#include "app/start.h"
#include "framework/utils/scene_object_pool.h"
#include "support/game/autopilot.h"
#include "support/game/run_test.h"

namespace {

namespace fs = std::filesystem;

struct MissingFile {
  const char* file;
  const char* message;
  // What is left at the file's place, where the file is not simply gone.
  const char* spoilt = nullptr;
  // Left in place, but the game may not read it.
  bool isUnreadable = false;
};

void PrintTo(const MissingFile& missing, std::ostream* stream) { *stream << missing.file; }

class BrokenInstall : public RunTest, public testing::WithParamInterface<MissingFile> {
 protected:
  // The shipped assets without the file, in place of the shipped ones.
  void RemoveTheFile() {
    fs::copy(Application::ProgramFolder() / "assets", assets.Path(), fs::copy_options::recursive);
    const fs::path file = assets.Path() / GetParam().file;
    if (GetParam().isUnreadable) {
      fs::permissions(file, fs::perms::none);
      held.emplace();
    } else {
      ASSERT_TRUE(fs::remove(file));
      if (GetParam().spoilt) std::ofstream(file) << GetParam().spoilt;
    }
    std::ranges::replace(options.assetFolders, Application::ProgramFolder() / "assets", assets.Path());
    RestartHost();
  }

  TemporaryFolder assets;
  std::optional<HeldToPermissions> held;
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
  fs::copy(Application::ProgramFolder() / "built-assets/Fonts", withFont.Path() / "Fonts", fs::copy_options::recursive);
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

// A copy of the shipped assets and of the built font, to spoil a file of.
class InstallCopy {
 public:
  InstallCopy() {
    fs::copy(Application::ProgramFolder() / "assets", assets.Path(), fs::copy_options::recursive);
    fs::copy(Application::ProgramFolder() / "built-assets/Fonts", built.Path() / "Fonts", fs::copy_options::recursive);
  }

  std::vector<fs::path> Folders() const { return {assets.Path(), built.Path()}; }
  fs::path PathOf(std::string_view file) const { return (file.starts_with("Fonts") ? built : assets).Path() / file; }

 private:
  TemporaryFolder assets, built;
};

struct SpoiltFile {
  const char* name;
  const char* file;
  std::function<void(const fs::path&)> spoil;
  const char* message;
};

// A copy cut short, or a download that left something else in a file's place, is refused as a
// missing file is, before the host makes the data folder, and the line names the file and tells what
// is wrong with it: the font, a panel base, a configuration file or a settings file.
TEST(InstalledWhole, AFileThatTheStartReadsAndCannotIsRefused) {
  const auto removed = [](const fs::path& file) { ASSERT_TRUE(fs::remove(file)); };
  const auto cutInHalf = [](const fs::path& file) { fs::resize_file(file, fs::file_size(file) / 2); };
  const auto lastByteCut = [](const fs::path& file) { fs::resize_file(file, fs::file_size(file) - 1); };
  const auto emptied = [](const fs::path& file) { fs::resize_file(file, 0); };
  const auto garbled = [](const fs::path& file) { std::ofstream(file, std::ios::binary) << std::string(4096, '\x9c'); };
  const auto madeAFolder = [](const fs::path& file) {
    fs::remove(file);
    fs::create_directory(file);
  };
  const auto madeAPipe = [](const fs::path& file) {
    fs::remove(file);
    ASSERT_EQ(mkfifo(file.c_str(), 0600), 0);
  };
  const auto linkedToNothing = [](const fs::path& file) {
    fs::remove(file);
    fs::create_symlink(file.parent_path() / "gone", file);
  };
  const std::vector<SpoiltFile> cases = {
      {"font cut in half", "Fonts/Main.otf", cutInHalf, "is cut short or is not a font"},
      // It still opens, and draws some letters as nothing.
      {"font short of its last byte", "Fonts/Main.otf", lastByteCut, "is cut short or is not a font"},
      {"font of noise", "Fonts/Main.otf", garbled, "is cut short or is not a font"},
      {"font that is a folder", "Fonts/Main.otf", madeAFolder, "is a folder, not a file"},
      {"font that is a pipe", "Fonts/Main.otf", madeAPipe, "is a named pipe, not a file"},
      {"panel base cut short", "PanelBases/Dungeon.json", cutInHalf, "is broken: parse error at line 1"},
      {"empty panel base", "PanelBases/Main.json", emptied, "is broken: parse error at line 1, column 1"},
      {"panel base that is a folder", "PanelBases/Page.json", madeAFolder, "is a folder, not a file"},
      {"panel base linked to nothing", "PanelBases/Main.json", linkedToNothing, "is a symbolic link to nothing"},
      {"data file cut short", "Data/Shop.json", cutInHalf, "Cannot read the configuration file Data/Shop.json: parse"},
      {"empty data index", "Data/Index.json", emptied, "The configuration file Data/Index.json is empty"},
      {"data file that is a pipe", "Data/Ores.json", madeAPipe, "is a named pipe, not a file"},
      {"settings of noise", "ZarnBackendSettings.json", garbled, "parse error at line 1, column 1"},
      {"settings that are a folder", "ZarnCoreSettings.json", madeAFolder, "is a folder, not a file"},
      // A mine would stand full of rocks that no one sees.
      {"rock template gone", "Prefabs/Game/Rock.json", removed,
       "The template Prefabs/Game/Rock.json is missing from the assets"},
      {"hero template cut short", "Prefabs/Game/Hero.json", cutInHalf,
       "which a run makes, is broken: Prefabs/Game/Hero.json, object \"Hero\": parse error"},
      // Without it the game plays on until the pod lands, which then throws, and the save is written.
      {"pod template gone", "Prefabs/Game/Pods/Pod.json", removed, "is missing from the assets: a run makes it"},
      // The start makes it ahead, after the data folder.
      {"pod's arrow at the edge cut short", "Prefabs/UI/Run/PodIndicator.json", cutInHalf,
       "Prefabs/UI/Run/PodIndicator.json, which a run makes, is broken"},
      // What the data names, in any mine: this one is met only in the last world.
      {"enemy template gone", "Prefabs/Game/Enemies/Golem.json", removed,
       "is missing from the assets: Data/Enemies.json names it for enemy_golem"},
      {"booster's drop emptied", "Prefabs/Game/Collectables/Charge.json", emptied,
       "which Data/Boosters.json names for charge, is broken: Prefabs/Game/Collectables/Charge.json, object "
       "\"Charge\": parse error at line 1, column 1"},
      {"last mine's template that is a pipe", "Prefabs/Game/Dungeons/Ember.json", madeAPipe,
       "is a named pipe, not a file: Data/Dungeons.json names it for dungeon_9"},
      // An effect that the code plays, in a run or on the home screen, which cut short would throw each time.
      {"enemy's puff of smoke cut short", "Prefabs/Vfx/Combat/SmokePuffVFX.json", cutInHalf,
       "which the game plays, is broken: Prefabs/Vfx/Combat/SmokePuffVFX.json, object \"SmokePuffVFX\": parse error"},
      {"order's thumb gone", "Prefabs/UI/FlyingObjects/ThumbUp.json", removed,
       "is missing from the assets: the game plays it"},
      {"rising text emptied", "Prefabs/UI/FlyingObjects/DefaultFlyingText.json", emptied,
       "which the game plays, is broken"},
      // An effect that the data names: the sparks of a swing in the last world's mines, a currency's icon.
      {"last mines' sparks emptied", "Prefabs/Vfx/Dungeon/RocksEmberVFX.json", emptied,
       "which Data/Dungeons.json names for dungeon_9, is broken: Prefabs/Vfx/Dungeon/RocksEmberVFX.json, object "
       "\"RocksEmberVFX\": parse error at line 1, column 1"},
      {"first mines' sparks gone", "Prefabs/Vfx/Dungeon/RocksVFX.json", removed,
       "is missing from the assets: Data/Dungeons.json names it for dungeon_1"},
      {"energy's icon gone", "Prefabs/UI/FlyingObjects/Energy.json", removed,
       "is missing from the assets: Data/Currencies.json names it for energy"},
  };
  for (const SpoiltFile& spoilt : cases) {
    SCOPED_TRACE(spoilt.name);
    const InstallCopy install;
    spoilt.spoil(install.PathOf(spoilt.file));
    EXPECT_THAT([&] { CheckInstalledWhole(install.Folders()); },
                testing::ThrowsMessage<std::runtime_error>(
                    testing::AllOf(testing::HasSubstr(spoilt.file), testing::HasSubstr(spoilt.message))));
  }
}

// A template that a run's templates are made of is read with them, at any depth, and the line names it and
// the template it is part of: without the hero's markers the pod lands with no hero and no drone, without the
// arrow's bolt the home screen's Play takes no touches, and without the others a run throws.
TEST(InstalledWhole, ATemplateThatARunsTemplatesIncludeIsRefused) {
  struct Part {
    const char* file;
    const char* object;
    // The template that includes it, and who wants that.
    const char* whole;
    const char* wantedBy;
  };
  const std::vector<Part> parts = {
      {"Prefabs/Rigs/Rock.json", "Rock", "Prefabs/Game/Rock.json", "a run makes"},
      {"Prefabs/Rigs/HeroMarkers.json", "HeroMarkers", "Prefabs/Game/Hero.json", "a run makes"},
      {"Prefabs/Rigs/Pod.json", "Pod", "Prefabs/Game/Pods/Pod.json", "a run makes"},
      {"Prefabs/Rigs/BoosterPod.json", "BoosterPod", "Prefabs/Game/Pods/BoosterPod.json", "a run makes"},
      {"Prefabs/Rigs/Bolt.json", "Bolt", "Prefabs/Game/Projectiles/Arrow.json", "a run makes"},
      {"Prefabs/Rigs/Scorpion.json", "Scorpion", "Prefabs/Game/Enemies/Scorpion.json",
       "Data/Enemies.json names for enemy_scorpion"},
      // Two deep: a booster's drop is an ore's.
      {"Prefabs/Rigs/Collectable.json", "Collectable", "Prefabs/Game/Collectables/Ore.json", "a run makes"},
      // The ground of the mines of the last world.
      {"Prefabs/Rigs/GroundEmber.json", "GroundEmber", "Prefabs/Game/Dungeons/Ember.json",
       "Data/Dungeons.json names for dungeon_9"},
      // The icons of the currencies are the gold's, coloured.
      {"Prefabs/UI/FlyingObjects/Gold.json", "Gold", "Prefabs/UI/FlyingObjects/Xp.json",
       "Data/Currencies.json names for xp"},
      // What the scenes hold, which the game met only as it opened them, after the data folder was made.
      {"Prefabs/Rigs/CaveLight.json", "CaveLight", "Scenes/Init.json", "the game opens"},
      {"Prefabs/UI/Panels/OrdersPanel.json", "OrdersPanel", "Scenes/UI.json", "the game opens"},
  };
  struct Spoil {
    const char* name;
    std::function<void(const fs::path&)> spoil;
  };
  const std::vector<Spoil> spoils = {
      {"gone", [](const fs::path& file) { ASSERT_TRUE(fs::remove(file)); }},
      {"emptied", [](const fs::path& file) { fs::resize_file(file, 0); }},
      {"cut short", [](const fs::path& file) { fs::resize_file(file, fs::file_size(file) / 2); }},
  };
  for (const Part& part : parts) {
    for (const Spoil& spoil : spoils) {
      SCOPED_TRACE(fmt::format("{} {}", part.file, spoil.name));
      const InstallCopy install;
      spoil.spoil(install.PathOf(part.file));
      const std::string expected =
          std::string_view(spoil.name) == "gone"
              ? fmt::format("The template {} is missing from the assets: it is part of {}, which {}", part.file,
                            part.whole, part.wantedBy)
              : fmt::format("The template {}, which {}, is broken: {}, object \"{}\": parse error at line ", part.whole,
                            part.wantedBy, part.file, part.object);
      EXPECT_THAT([&] { CheckInstalledWhole(install.Folders()); },
                  testing::ThrowsMessage<std::runtime_error>(testing::StartsWith(expected)));
    }
  }
}

// One that the game may not read is refused likewise, even where root would read it.
TEST(InstalledWhole, AnUnreadableFileIsRefused) {
  for (const char* name : {"Fonts/Main.otf", "PanelBases/Dungeon.json", "Data/Index.json", "Prefabs/Game/Drone.json",
                           "Prefabs/Rigs/Drone.json"}) {
    SCOPED_TRACE(name);
    const InstallCopy install;
    const fs::path file = install.PathOf(name);
    fs::permissions(file, fs::perms::none);
    const HeldToPermissions held;
    EXPECT_THAT([&] { CheckInstalledWhole(install.Folders()); },
                testing::ThrowsMessage<std::runtime_error>(testing::HasSubstr(file.string() + " cannot be read")));
  }
}

using PlayedRun = RunTest;

// The start reads each template that a run played from the home screen to its win makes, so that none is met
// broken only in play: one that new code makes and the start does not know of would throw there each time.
TEST_F(PlayedRun, MakesOnlyTemplatesThatTheStartReads) {
  ASSERT_EQ(PlayFromHome(), RunOutcome::Won);

  const std::vector<ObjectTemplate> made = SceneObjectPool::Instance().Templates();
  // The mine, its rocks, the hero, the pods, an enemy, the sparks of a swing, the puff of a fallen enemy, a
  // booster's flash and more: a run that met less would hold the start to less.
  ASSERT_GE(made.size(), 15u);
  for (const ObjectTemplate& resource : made) {
    SCOPED_TRACE(resource.Path());
    // An emptied copy in a folder before the shipped ones stands in for the shipped file.
    const TemporaryFolder before;
    const fs::path file = before.Path() / (resource.Path() + ".json");
    fs::create_directories(file.parent_path());
    std::ofstream{file};
    std::vector<fs::path> folders = AssetFoldersOf({});
    folders.insert(folders.begin(), before.Path());
    EXPECT_THAT([&] { CheckInstalledWhole(folders); },
                testing::ThrowsMessage<std::runtime_error>(
                    testing::AllOf(testing::HasSubstr(resource.Path() + ".json"), testing::HasSubstr("is broken"))));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, BrokenInstall,
    testing::Values(
        MissingFile{"SpriteAtlases/Units/PodHull.svg", "the file SpriteAtlases/Units/PodHull.svg is missing"},
        MissingFile{"SpriteAtlases/Ores/Copper.svg", "the file SpriteAtlases/Ores/Copper.svg is missing"},
        // A copy cut short, in the middle of its first shape.
        MissingFile{"SpriteAtlases/Ores/Copper.svg", "the file SpriteAtlases/Ores/Copper.svg cannot be read",
                    R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100"><path d="M0 0)"},
        MissingFile{"SpriteAtlases/Units/PodHull.svg",
                    "the file SpriteAtlases/Units/PodHull.svg cannot be read: a sprite needs a width and a height",
                    "<svg/>"},
        MissingFile{"SpriteAtlases/Ores/Copper.svg",
                    "the file SpriteAtlases/Ores/Copper.svg cannot be read: Permission denied", nullptr,
                    /*isUnreadable=*/true}));

}  // namespace
