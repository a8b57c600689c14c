/*
 * Plays runs through a simulated player and checks the screens around them: the ore bar, booster
 * label, pod arrow, pause popup, end of run and unlocked mine. Tests mostly set the game state
 * directly, such as the objective, the bag or the run's stats, let some time pass and then read
 * texts and objects off the screen. A run has to be landed before its state can be set.
 */
#include "dungeon/ore/player_bag_extensions.h"
#include "ecs/meta.h"
#include "framework/services/app_services.h"
#include "framework/services/audio.h"
#include "host/time.h"
#include "host/widgets/ui_rect.h"
#include "support/game/run_test.h"
#include "ui/kit/ui_views.h"
#include "ui/panels/run_panels.h"

namespace {

class RunScreensTest : public RunTest {
 protected:
  // The first mine has no pause button.
  void LandInSecondMine() {
    // The mine is switched between Start() and Land(), so the meta state exists by then and the
    // landing uses the new mine.
    Start();
    metaContext().ReplaceCurrentDungeon("dungeon_2");
    Land();
  }
  // Searches inactive objects too, so a hidden panel is found. The result is dereferenced
  // unchecked: the panel must be part of the UI.
  template <class Frame>
  static Frame& FrameOf() {
    return *UIManager::GetModule<UIControlModule>()->Object().GetComponentInChildren<Frame>(Inactive::Include);
  }
  // What the ore tiles on screen read, from left to right.
  std::vector<std::string> OreAmounts() const {
    std::vector<std::string> amounts;
    // Find() gives the tiles from right to left, so each is put in front of the ones before it.
    for (const Sighting& sighting : player.Find("OreTile/Amount")) amounts.insert(amounts.begin(), sighting.text);
    return amounts;
  }
};

TEST_F(RunScreensTest, TheOreBarFillsAndThenSendsThePlayerToThePod) {
  Land("dungeon_1");
  EXPECT_FALSE(player.Sees("Pause"));

  // The amount is cut to whole ore, so 7.9 reads 7. From the target on, the bar says "FULL", even
  // when 13 exceeds 12.
  const std::pair<double, const char*> cases[] = {{7.9, "7/12"}, {12, "FULL"}, {13, "FULL"}};
  for (const auto& [collected, text] : cases) {
    Dungeon().ReplaceDungeonObjective(collected, 12);
    RunSteps(2);
    EXPECT_TRUE(player.Reads(text)) << collected;
    EXPECT_EQ(player.Sees("GoToPod"), collected >= 12);
  }

  LeaveRun();
  player.Wait(1);
  Land();
  // Neither the amount nor the target of 12 carries over into the next run.
  EXPECT_TRUE(player.Reads("0/10"));
  EXPECT_FALSE(player.Sees("GoToPod"));
}

TEST_F(RunScreensTest, ABoosterIsNamedForTwoSeconds) {
  // A value above 1 is a factor and shows its excess, 1.25 as +25%. One below 1 is a share, 0.3 as
  // +30%. For 0.125 the 12.5 reads as 12.
  PatchConfig(R"({
    "factor": {"Info": {"description": "Might", "image": "Boosters#Damage"}, "Booster": {"type": "DAMAGE", "value": 1.25},
               "CollectableConfig": {"collectPrefab": "Prefabs/Game/Collectables/Ore"}},
    "share": {"Info": {"description": "Might", "image": "Boosters#Damage"}, "Booster": {"type": "DAMAGE", "value": 0.3},
               "CollectableConfig": {"collectPrefab": "Prefabs/Game/Collectables/Ore"}},
    "half": {"Info": {"description": "Might", "image": "Boosters#Damage"}, "Booster": {"type": "DAMAGE", "value": 0.125},
               "CollectableConfig": {"collectPrefab": "Prefabs/Game/Collectables/Ore"}}})");
  Land();

  for (const auto& [id, text] : {std::pair{"factor", "+25% Might"}, {"share", "+30% Might"}, {"half", "+12% Might"}}) {
    GameEntity& pod = gameContext().CreateEntity();
    pod.AddBoosterPod(id);
    FrameOf<InGamePanel>().OnAnyActivate(pod);
    // Destroyed at once, so the label must live on without its pod.
    pod.Destroy();
    // 1.8 seconds is just inside the two seconds, and the further 0.4 makes 2.2, just past them.
    player.Wait(1.8);
    EXPECT_TRUE(player.Reads(text)) << id;
    player.Wait(0.4);
    EXPECT_FALSE(player.Sees("BoosterInfo"));
  }
}

TEST_F(RunScreensTest, AnArrowPointsAtThePodWhileItIsOutOfSight) {
  LandAndStepOut();
  // A full objective is what brings the pod.
  PlayerBagExtensions::AddToBag(gameContext(), "ore_copper", 10);
  Dungeon().ReplaceDungeonObjective(10, 10);
  ASSERT_TRUE(RunUntil([] { return gameContext().isPod(); }));

  // Moves the hero 20 units below the pod, far enough for it to leave the view.
  TeleportHero(Vector2(gameContext().podEntity()->position().value) - Vector2{0, 20});
  player.Wait(1);
  EXPECT_TRUE(player.Sees("Badge/Rescue"));
}

TEST_F(RunScreensTest, OnlyThePausePopupsOwnButtonsSetTheRunGoingAgain) {
  // Copper is listed twice on purpose: the popup shows a tile per list entry, hence "4", "0", "4"
  // for a bag with 4 copper and no emerald.
  PatchConfig(
      R"({"dungeon_2": {"DungeonConfig": {"oreRocks": ["rock_copper:0", "rock_emerald:0", "rock_copper:0"]}}})");
  LandInSecondMine();
  PlayerBagExtensions::AddToBag(gameContext(), "ore_copper", 4);

  for (const char* button : {"Resume", "Close"}) {
    player.Tap("Pause");
    player.Wait(0.5);
    // A tap outside the popup's buttons must leave the run paused.
    player.Tap(Vector2{270, 20});
    player.Wait(0.5);
    EXPECT_EQ(Time::Scale(), 0);
    EXPECT_TRUE(Dungeon().isPauseDungeon());
    EXPECT_THAT(OreAmounts(), testing::ElementsAre("4", "0", "4"));
    EXPECT_TRUE(player.Sees("NoBoosters"));

    player.Tap("Sound");
    EXPECT_EQ(player.Sees("Muted"), !AppServices::Audio().IsEffectsEnabled());
    // The setting outlasts the popup: the first pass mutes the sound and the second turns it on
    // again. std::string makes this compare text and not pointers.
    EXPECT_EQ(player.Sees("Muted"), button == std::string("Resume"));

    player.Tap(button);
    player.Wait(0.5);
    EXPECT_EQ(Time::Scale(), 1);
    EXPECT_FALSE(Dungeon().isPauseDungeon());
  }

  player.Tap("Pause");
  player.Tap("GiveUp");
  // The time scale is global, so giving up has to restore it before the home screen takes over.
  EXPECT_EQ(Time::Scale(), 1);
  player.Until("Play");
  player.Wait(1);
  EXPECT_FALSE(gameContext().hasDungeon());
  EXPECT_FALSE(player.Sees("OreBar"));
}

TEST_F(RunScreensTest, ThePauseShowsOnlyWholeBoosterRows) {
  LandInSecondMine();
  // Seven boosters, one of them a duplicate, need four rows of two. Only three rows fit whole, so
  // six show and the seventh is left out.
  for (const char* booster : {"booster_health", "booster_mining_speed", "booster_move_speed", "booster_damage",
                              "booster_fire_rate", "booster_damage", "booster_heal"}) {
    gameContext().dungeonStats().data.boosterList.push_back(booster);
  }
  player.Tap("Pause");
  player.Wait(1);

  const Rect list = player.Find("BoosterList").at(0).rect;
  const std::vector<Sighting> rows = player.Find("BoosterRow");
  ASSERT_FALSE(rows.empty());
  EXPECT_LT(rows.size(), 7) << "the list is longer than its box";
  EXPECT_EQ(rows.size(), 6) << "three rows of two show whole";
  for (const Sighting& row : rows) {
    // The whole row, not the part of it that shows.
    const Rect whole = UIRect::Of(*row.object).ScreenRect();
    // Half a unit of slack absorbs rounding in the layout.
    EXPECT_GE(whole.Min().y, list.Min().y - 0.5f);
    EXPECT_LE(whole.Max().y, list.Max().y + 0.5f);
  }
}

TEST_F(RunScreensTest, TheEndOfARunListsItsOreWonOrLostAndLeadsHome) {
  for (const bool isWon : {true, false}) {
    Land();
    PlayerBagExtensions::AddToBag(gameContext(), "ore_emerald", 3);
    PlayerBagExtensions::AddToBag(gameContext(), "ore_copper", 5);
    Stats().numberOfKills = 17;
    Stats().isDungeonCompleted = isWon;
    // Set last, so that the end of the run finds the kills and the outcome already in place.
    Dungeon().SetTriggerDungeonEnd(true);
    player.Wait(1);

    EXPECT_EQ(player.Reads("GREAT HAUL!"), isWon);
    EXPECT_EQ(player.Reads("KNOCKED OUT"), !isWon);
    EXPECT_TRUE(player.Reads("Enemies defeated: 17"));
    EXPECT_THAT(OreAmounts(), testing::ElementsAre("3", "5"));
    player.Tap("Continue");
    // Back home, the next pass can land again.
    player.Until("Play");
    player.Wait(1);
  }
}

TEST_F(RunScreensTest, AnUnlockedMineShowsItsOresAndAnUnknownOneNone) {
  PatchConfig(R"({"dungeon_3": {"DungeonConfig": {"oreRocks": ["rock_copper:5", "rock_emerald:5"]}}})");
  Start();
  // One icon per entry of oreRocks. An unknown mine still opens the popup, without icons, and can
  // be closed.
  for (const auto& [id, ores] : {std::pair{"dungeon_3", 2u}, {"no_such_mine", 0u}}) {
    // id is a structured binding, which a plain capture does not accept before C++20, so it is
    // captured with an initializer.
    UIViews::Popup::DungeonUnlocked.Show([id = id](auto& properties) { properties.dungeonId = id; });
    player.Wait(1);
    EXPECT_EQ(player.Find("OreIcon").size(), ores);
    player.Tap("Continue");
    player.Wait(1);
  }
}

TEST_F(RunScreensTest, TheZoomButtonAlternates) {
  Land();
  // The first press zooms out and the second back in; after each, exactly one of the two flags is
  // set.
  for (const bool isOut : {true, false}) {
    FrameOf<LevelBottomPanel>().ZoomInOutButton();
    EXPECT_EQ(gameContext().isZoomOut(), isOut);
    EXPECT_EQ(gameContext().isZoomIn(), !isOut);
  }
}

}  // namespace
