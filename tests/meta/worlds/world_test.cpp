/*
 * Checks how experience maps to dungeons and worlds, and what the worlds panel and a world's card
 * make of it. The fixture lays the dungeons end to end over 1200 xp; tests then ask
 * WorldExtensions directly, or open the panel and move the xp with SetXp.
 */
#include "core/config/config_manager.h"
#include "ecs/config.h"
#include "ecs/records/rewards.h"
#include "meta/worlds/world_extensions.h"
#include "meta/worlds/world_view_models.h"
#include "support/game/game_test.h"
#include "ui/kit/sprite_loader.h"

namespace {

class WorldTest : public GameTest {
 protected:
  // Each dungeon spans 100 xp, four to a world.
  WorldTest() {
    // Dungeon 5, for example, runs from 400 to 500 xp. Dungeons 1, 5 and 9 open a world and are
    // the ones marked to show its info.
    for (int level = 1; level <= 12; ++level) {
      PatchConfig(fmt::format(
          R"({{"dungeon_{}": {{"DungeonConfig": {{"startXp": {}, "requiredXp": {}, "showWorldInfo": {}}}}}}})", level,
          (level - 1) * 100, level * 100, level % 4 == 1));
    }
  }

  Ref<WorldsViewModel> OpenPanel() {
    const auto panel = Spawn(R"({"WorldsViewModel": {}})").GetComponent<WorldsViewModel>();
    RunFrames(3);
    return panel;
  }

  void SetXp(double xp) {
    // Sets the balance outright instead of granting the difference, so a test can jump to any
    // amount.
    Meta("xp").ReplaceCurrency(xp);
    RunSteps();
  }
};

TEST_F(WorldTest, ExperienceFindsItsWorldAndDungeon) {
  Start();
  // A world opens exactly at its first dungeon's start: 399 is still the first world, 400 the
  // second.
  EXPECT_EQ(WorldExtensions::GetLastUnlockedWorld(399).uniqueId().id, "world_1");
  EXPECT_EQ(WorldExtensions::GetLastUnlockedWorld(400).uniqueId().id, "world_2");
  EXPECT_EQ(WorldExtensions::GetLastUnlockedDungeon(5000).uniqueId().id, "dungeon_12");
  EXPECT_EQ(WorldExtensions::GetNextUnlockableWorld(400)->uniqueId().id, "world_3");
  // 800 is where dungeon 9 opens the last world, while 1199 is one short of completing dungeon 12.
  EXPECT_TRUE(WorldExtensions::IsAllWorldsUnlocked(800));
  EXPECT_FALSE(WorldExtensions::IsAllWorldsCompleted(1199));
}

TEST_F(WorldTest, ThePanelPreviewsTheNextRewardOrWorld) {
  PatchConfig(
      R"json({"dungeon_2": {"RewardConfig": {"rewards": "#AddCurrency(\"currency\": \"star\", \"amount\": 3)"}}})json");
  Start();
  const auto panel = OpenPanel();
  SetXp(50);
  // Progress runs to the end of dungeon 2, which holds the next reward: 50 of 200 xp.
  EXPECT_EQ(panel->XpProgress(), 0.25f);
  ASSERT_TRUE(panel->HasRewards());
  EXPECT_EQ(panel->RewardsData()->totalDict.at("star"), 3);
  // The panel only previews the stars; none may reach the player.
  EXPECT_EQ(Meta("star").currency().amount, 0);

  // In dungeon 4 the next thing ahead is dungeon 5, which opens a world and has no reward.
  SetXp(350);
  EXPECT_TRUE(panel->CanShowNextWorld());
  EXPECT_FALSE(panel->HasRewards());
}

// The first world lists the fifth dungeon as well, which names the second world.
TEST_F(WorldTest, TheNextWorldsPictureIsThatOfTheWorldTheDungeonNames) {
  PatchConfig(R"({"world_1": {"WorldConfig": {"dungeonIds": ["dungeon_5"]}}})");
  Start();
  const auto panel = OpenPanel();
  SetXp(350);
  ASSERT_TRUE(panel->CanShowNextWorld());
  EXPECT_EQ(panel->NextWorldImage(), SpriteLoader::GetSprite("Worlds#Frost"));
}

// A binder that follows one property of a world's card may read the others.
TEST_F(WorldTest, AWorldsCardIsWholeBeforeAnyOfItIsAnnounced) {
  Start();
  const auto card = Spawn(R"({"WorldViewModel": {"initializationMode": "None"}})").GetComponent<WorldViewModel>();
  std::vector<std::string> announced;
  // Records the name as it reads at each announcement. Were the properties set and announced one
  // by one, the first entry would still carry the old name.
  const auto listener = card->PropertyChanged.Add([&](AViewModel&, const PropertyChangedEventArgs& e) {
    announced.push_back(fmt::format("{}: {}", e.propertyName, card->Name()));
  });
  card->Initialize(ConfigEntityRef(*ConfigManager::GetConfig("world_2")));
  // The listener refers to locals of this test, so it has to go before they do.
  card->PropertyChanged.Remove(listener);

  EXPECT_THAT(announced, testing::ElementsAre("BackgroundImage: Frost Caverns", "Name: Frost Caverns",
                                              "Description: Frost Caverns", "Image: Frost Caverns"));
  EXPECT_EQ(card->BackgroundImage(), SpriteLoader::GetSprite("Worlds#FrostBackground"));
}

TEST_F(WorldTest, ThePanelCopesWithNothingAhead) {
  Start();
  const auto panel = OpenPanel();
  EXPECT_EQ(panel->XpProgress(), 0);

  // Far beyond the 1200 xp of the last dungeon, progress has to stop at 1.
  SetXp(5000);
  EXPECT_EQ(panel->XpProgress(), 1);
  EXPECT_FALSE(panel->CanShowNextWorld());
}

}  // namespace
