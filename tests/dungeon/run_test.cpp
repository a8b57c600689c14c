// A run from its request to its exit: the map, the pods, the three ways out.
#include "support/game/run_test.h"

#include "core/config/config_manager.h"
#include "core/constants.h"
#include "dungeon/ore/player_bag_extensions.h"
#include "dungeon/pods/pod_extensions.h"
#include "dungeon/pods/pod_indicator_view_model.h"
#include "dungeon/pods/pod_systems.h"
#include "dungeon/run/dungeon_extensions.h"
#include "dungeon/run/introduce_dungeon_system.h"
#include "dungeon/run/set_current_dungeon_system.h"
#include "ecs/config.h"
#include "ecs/meta.h"
#include "host/draw/camera.h"
#include "host/draw/draw_list.h"
#include "host/draw/stage.h"
#include "host/raster/painter.h"
#include "host/raster/texture.h"
#include "host/time.h"
#include "support/game/autopilot.h"
#include "support/host/outbox_reader.h"

namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Pair;

// Tells two bags apart: the run's in gameContext, filled while playing, and the warehouse in
// metaContext, which must get ore only from a run that is won. Cabin reads the pod of the moment,
// so it must be asked again after another pod has come.
class DungeonRunTest : public RunTest {
 protected:
  static const OrderedMap<std::string, int>& Warehouse() { return *metaContext().bag().ores; }
  static Vector2 Cabin() { return Vector2(gameContext().podEntity()->position().value) + Vector2{0, 1.4f}; }

  void CallRescuePod() {
    PlayerBagExtensions::AddToBag(gameContext(), "ore_copper", 10);
    RunSeconds(0.5);
  }
  void Die() {
    Hero().ReplaceHealth(0, 100);
    RunSteps();
  }
};

TEST_F(DungeonRunTest, TheBotWinsTheFirstDungeonAndTheOreReachesTheWarehouse) {
  RequestRun("dungeon_1");
  const int goal = static_cast<int>(Dungeon().dungeonObjective().requiredAmount);

  ASSERT_EQ(Autopilot(player).Play(120), RunOutcome::Won);
  RunSteps();
  EXPECT_EQ(Stats().endType, "completed");
  EXPECT_THAT(Warehouse(), ElementsAre(Pair("ore_copper", testing::AnyOf(goal, goal + 1))));
  EXPECT_EQ(metaContext().playerMetrics().data.numberOfTimesPlayedCurrentMine, 1);
}

TEST_F(DungeonRunTest, DeathFailsTheRunAndTheOreIsLost) {
  LandAndStepOut();
  PlayerBagExtensions::AddToBag(gameContext(), "ore_copper", 4);
  Die();
  EXPECT_FALSE(gameContext().isHero());
  EXPECT_FALSE(DungeonExtensions::IsPlayable(gameContext()));

  // The hero is gone at once, but the run ends only after a delay, between 1.4 and 1.6 seconds
  // after the death.
  RunSeconds(1.4);
  EXPECT_FALSE(Dungeon().isTriggerDungeonEnd());
  RunSeconds(0.2);
  EXPECT_EQ(Stats().endType, "failed");

  player.Tap("CompleteDungeonPopup/Window/Content/Continue");
  EXPECT_TRUE(RunUntil([] { return !gameContext().hasDungeon(); }));
  EXPECT_THAT(Warehouse(), IsEmpty());
  EXPECT_EQ(SentEvents("mine_start").size(), 1u);
  EXPECT_EQ(SentEvents("mine_end").at(0).at("type"), "failed");
}

TEST_F(DungeonRunTest, LeavingClearsTheWorldAndNoDelayedCallReachesTheNextRun) {
  // Each way stops while something is still to come: the landing after a request, the end that
  // follows a death, and the lift-off of a boarded pod. The last has 10 ore in the bag, yet the
  // warehouse must stay empty, since leaving is not winning.
  const std::function<void()> waysToLeaveACallPending[] = {
      [&] { RequestRun(); },
      [&] { Land(), Die(); },
      [&] { LandAndStepOut(), CallRescuePod(), TeleportHero(Cabin()), RunSeconds(0.7); },
  };
  for (const auto& play : waysToLeaveACallPending) {
    play();
    LeaveRun();
    EXPECT_EQ(gameContext().GetEntities(GameMatcher::Position).size(), 1u) << "only the camera stays";

    // The next run must look new: one pod, the hero in its cabin, and no end triggered by a call
    // from the run before.
    Land();
    EXPECT_EQ(gameContext().GetEntities(GameMatcher::Pod).size(), 1u);
    EXPECT_LT(glm::distance(Vector2(Hero().position().value), Cabin()), 0.2f);
    EXPECT_FALSE(Dungeon().isTriggerDungeonEnd());
    LeaveRun();
  }
  EXPECT_THAT(Warehouse(), IsEmpty());
}

TEST_F(DungeonRunTest, EveryFrameFromTheTapOnPlayShowsWhereThePodLands) {
  Start();
  // The first run comes from the home screen's camera, the next from where the last run left it.
  for (const char* run : {"first run", "next run"}) {
    std::vector<float> missesByFrame;
    // Each frame the player runs is followed by a measurement. Frames before the dungeon exists
    // have no landing place and are skipped.
    player.runFrame = [&](double seconds) {
      Host::Current().Frame(seconds);
      if (!gameContext().hasDungeon()) return;
      const Vector3 landingView = Stats().podLandPos + Vector3{0, Constants::Dungeon::HERO_SPAWN_OFFSET, 0};
      // Takes the drawn position, since that is what the frame shows, and only x and y, as the
      // camera's depth does not matter here.
      missesByFrame.push_back(glm::distance(Vector2(Camera::Main()->Object().DrawnPosition()), Vector2(landingView)));
    };
    player.Tap("Play");
    player.Wait(1);
    // The measuring function refers to a list local to this round, so it must be replaced before
    // the round ends.
    player.runFrame = [](double seconds) { Host::Current().Frame(seconds); };

    // An empty list would satisfy Each, so the number of frames is checked first.
    ASSERT_THAT(missesByFrame, testing::SizeIs(testing::Gt(30))) << run;
    EXPECT_THAT(missesByFrame, testing::Each(testing::Lt(0.01f))) << run;
    LeaveRun();
    player.Until("Play");
  }
}

// The frame that builds the run would be the slowest of its start if it painted the new mine whole as well.
TEST_F(DungeonRunTest, TheHomeScreenStaysOnTheWindowThroughTheFrameThatBuildsTheRun) {
  Start();
  DrawList list;
  // Whether the frame had a dungeon, and its picture.
  std::vector<std::pair<bool, std::vector<uint32_t>>> frames;
  // Paints each frame for real and keeps its pixels, together with whether the dungeon existed by
  // then.
  player.runFrame = [&](double seconds) {
    Host::Current().Frame(seconds);
    Stage::Compose(list);
    Texture picture(list.Size());
    PaintInto(picture, list);
    frames.emplace_back(gameContext().hasDungeon(), picture.Pixels());
  };
  player.Tap("Play");
  player.Wait(0.1);
  player.runFrame = [](double seconds) { Host::Current().Frame(seconds); };

  // The first frame with a dungeon is the one that built it. It needs a neighbour on both sides,
  // or prev and next would step off the list.
  const auto built = std::ranges::find_if(frames, [](const auto& frame) { return frame.first; });
  ASSERT_NE(built, frames.end());
  ASSERT_NE(built, frames.begin());
  ASSERT_NE(std::next(built), frames.end());
  EXPECT_EQ(built->second, std::prev(built)->second) << "the frame that builds the run shows the home screen";
  EXPECT_NE(std::next(built)->second, built->second) << "the next frame shows the mine";
}

TEST_F(DungeonRunTest, ARunMakesTheRocksInSightInItsFirstStepAndTheRestOfItsWindowSoonAfter) {
  RequestRun("dungeon_1");
  const Vector2Int camera = DungeonExtensions::CellAt(gameContext().cameraEntity()->position().value);
  const Vector2Int sight(glm::ceil(Camera::Main()->HalfExtents()));
  const Vector2Int window{Constants::Dungeon::VISIBLE_GRID_SIZE_X, Constants::Dungeon::VISIBLE_GRID_SIZE_Y};
  const auto isInBox = [&](Vector2Int cell, Vector2Int halfExtents) {
    return glm::all(glm::lessThanEqual(glm::abs(cell - camera), halfExtents));
  };
  // Rocks of the map without their entity in the box around the camera, and entities beyond it.
  const auto missingAndStray = [&](Vector2Int halfExtents) {
    // The first number is the rocks missing and the second the stray ones. The box is cut to the
    // map before the scan, so a camera near the border asks for no cell outside it.
    std::pair<int, int> found;
    const Vector2Int size = Dungeon().dungeonMap().size;
    const Vector2Int first = glm::max(camera - halfExtents, 0);
    const Vector2Int last = glm::min(camera + halfExtents, size - 1);
    for (Vector2Int cell = first; cell.x <= last.x; ++cell.x) {
      for (cell.y = first.y; cell.y <= last.y; ++cell.y) found.first += MapRock(cell) && !RockEntity(cell);
    }
    for (const GameEntity& rock : gameContext().GetEntities(GameMatcher::Rock)) {
      found.second += !isInBox(DungeonExtensions::CellAt(rock.position().value), halfExtents);
    }
    return found;
  };

  EXPECT_EQ(missingAndStray(sight).first, 0);
  // The window must still have gaps now; otherwise the check after 0.4 seconds could not show that
  // it fills up later.
  EXPECT_GT(missingAndStray(window).first, 0) << "the rest of the window comes in later steps";
  RunSeconds(0.4);  // Before the landing pod comes.
  EXPECT_EQ(missingAndStray(window), std::pair(0, 0));
}

// A slow machine's frames hold several steps each: the frame that builds the run must not go on to
// fill its window as well, nor the next, which paints the mine whole.
TEST_F(DungeonRunTest, TheFramesThatBuildAndFirstPaintARunMakeOnlyTheRocksInSightHoweverManyStepsTheyHold) {
  Start();
  // Rocks in the cells just outside the view reach into it, and are made with those in sight.
  const auto beyondSight = [] {
    const Vector2Int camera = DungeonExtensions::CellAt(gameContext().cameraEntity()->position().value);
    const Vector2Int sight = Vector2Int(glm::ceil(Camera::Main()->HalfExtents())) + 1;
    return std::ranges::count_if(gameContext().GetEntities(GameMatcher::Rock), [&](const GameEntity& rock) {
      return !glm::all(glm::lessThanEqual(glm::abs(DungeonExtensions::CellAt(rock.position().value) - camera), sight));
    });
  };
  const auto slowFrame = [] { Host::Current().Frame(4.5 * Time::FixedDelta()); };
  // Asked for directly and played in slow frames only, so the run is built inside one of them. Ten
  // frames are the limit, after which the ASSERT ends the test instead of waiting for ever.
  gameContext().CreateEntity().AddIntroduceDungeon("dungeon_1");
  for (int frame = 0; frame < 10 && !gameContext().hasDungeon(); ++frame) slowFrame();
  ASSERT_TRUE(gameContext().hasDungeon());
  EXPECT_EQ(beyondSight(), 0) << "the frame that builds the run";
  slowFrame();
  EXPECT_EQ(beyondSight(), 0) << "the frame after";
  slowFrame();
  EXPECT_GT(beyondSight(), 0) << "the window fills from then on";
}

TEST_F(DungeonRunTest, AMapMadeAheadOnTheHomeScreenOpensOnlyTheMineItWasMadeFor) {
  Start();
  using Clock = std::chrono::steady_clock;
  EXPECT_FALSE(IntroduceDungeonSystem::PrepareNextMap(Clock::now())) << "no time is left for it";

  // Here the second mine is an empty floor and the first is full of rocks.
  struct Case {
    const char* madeFor;
    const char* started;
    bool hasRocks;
  };
  // A prepared map must not open another mine: made for the first and used in the second, it would
  // put rocks on an empty floor; the other way round, rocks would be lacking. Only in the last
  // case do the two match.
  for (const auto& [madeFor, started, hasRocks] :
       {Case{"dungeon_1", "dungeon_2", false}, Case{"dungeon_2", "dungeon_1", true},
        Case{"dungeon_1", "dungeon_1", true}}) {
    // PrepareNextMap takes no id, so the dungeon to prepare for is first set as the current one.
    metaContext().ReplaceCurrentDungeon(madeFor);
    EXPECT_TRUE(IntroduceDungeonSystem::PrepareNextMap(Clock::now() + std::chrono::seconds(1)));
    RequestRun(started);
    const auto& rocks = *Dungeon().dungeonMap().rocks;
    EXPECT_EQ(std::ranges::any_of(rocks, [](const auto& rock) { return rock.has_value(); }), hasRocks)
        << "made for " << madeFor << ", started " << started;
    LeaveRun();
  }
}

TEST_F(DungeonRunTest, BoardingTimeAddsUpOverVisitsButNotOverRuns) {
  LandAndStepOut();
  CallRescuePod();
  const float distance = glm::distance(Vector2(gameContext().podEntity()->position().value), Vector2(kMiddle));
  EXPECT_NEAR(distance, 11, 4);
  // Time spent in this cabin must not carry over, or the first visit of the next run could already
  // start the take-off.
  TeleportHero(Cabin());
  LeaveRun();

  LandAndStepOut();
  CallRescuePod();
  // One visit is too short to lift off. The hero leaves and comes back, and the second visit only
  // has to add what is still lacking.
  TeleportHero(Cabin());
  TeleportHero(kMiddle);
  EXPECT_FALSE(gameContext().podEntity()->isTakeOff());
  TeleportHero(Cabin());
  EXPECT_TRUE(gameContext().podEntity()->isTakeOff());
  EXPECT_FALSE(DungeonExtensions::IsPlayable(gameContext()));

  RunSeconds(2.1);
  EXPECT_FALSE(gameContext().isHero());
  RunSeconds(1.5);
  // Ten, not twenty: the ore of the run that was left is lost.
  EXPECT_THAT(Warehouse(), ElementsAre(Pair("ore_copper", 10)));
}

TEST_F(DungeonRunTest, ABagFilledBeforeTheLandingPodLeavesStillCallsTheRescuePod) {
  Land();
  // Eleven ore are more than the goal, but while the landing pod is still there no rescue pod may
  // be called.
  PlayerBagExtensions::AddToBag(gameContext(), "ore_copper", 11);
  RunSeconds(1);
  EXPECT_FALSE(Stats().isRescuePodTrigerred);

  // Puts the hero out of the cabin, so that the landing pod can leave. The pod found at the end
  // must be another one, not marked isFirstTime.
  TeleportHero(Cabin() - Vector2{0, 4});
  RunSeconds(3.5);
  EXPECT_FALSE(gameContext().podEntity()->podStats().data.isFirstTime);
}

TEST_F(DungeonRunTest, APodInViewBlastsRocksAndOneOutOfViewClearsTheMap) {
  LandAndStepOut();
  const Vector2Int near = kMiddle + Vector2Int{0, -8};
  // At 15 columns from the middle the rock is still in the window and has an entity; at 18 it is
  // beyond it. The pod that lands at (16, 1) from the middle is out of view and must clear both.
  const Vector2Int edge = kMiddle + Vector2Int{15, 0};
  const Vector2Int beyond = kMiddle + Vector2Int{18, 0};
  for (Vector2Int cell : {near, near - 3, edge, beyond}) PlaceRock(cell, "rock_copper");
  StreamRocks();
  ASSERT_TRUE(RockEntity(edge));

  PodExtensions::GenerateBoosterPod(near + 1, "booster_heal");
  PodExtensions::GenerateBoosterPod(edge + 1, "booster_heal");
  RunSeconds(1.7);

  for (Vector2Int cell : {near, edge, beyond}) {
    EXPECT_FALSE(MapRock(cell));
    EXPECT_FALSE(RockEntity(cell));
  }
  // This rock is four cells from the pod on each axis, outside the blast.
  EXPECT_TRUE(RockEntity(near - 3));
  EXPECT_GE(gameContext().GetEntities(GameMatcher::Ore).size(), 4u);
}

TEST_F(DungeonRunTest, APodShovesEnemiesHarderTheNearerTheyAre) {
  WriteAsset("Prefabs/Dummy.json", R"({"name": "Dummy", "GameElementViewController": {}, "CircleCollider": {}})");
  LandAndStepOut();
  const Vector2 landing = kMiddle + Vector2Int{0, 8};
  const auto enemyAt = [&](Vector2 offset) -> GameEntityRef {
    GameEntity& enemy = gameContext().CreateEntity();
    enemy.AddPrefab("Prefabs/Dummy");
    enemy.AddPosition(ToVector3(landing + offset));
    enemy.AddHealth(10, 10);
    return enemy;
  };
  const GameEntityRef near = enemyAt({5, 2});
  const GameEntityRef far = enemyAt({0, 10});
  GameEntity& pod = PodExtensions::GenerateBoosterPod(landing, "booster_heal");
  RunSteps();

  // Run alone, so that the dummies need nothing of what the enemy systems read.
  near->SetEnemy(true);
  far->SetEnemy(true);
  pod.ReplaceTimer(2);
  PodLandingSystem(Contexts::sharedInstance()).Execute();
  // As a unit vector the offset (5, 2) would be (0.93, 0.37), but the push goes along x alone.
  EXPECT_EQ(near->unitPushing().direction, Vector3(1, 0, 0));
  EXPECT_NEAR(near->unitPushing().force, 7.5, 1e-4);
  EXPECT_NEAR(far->unitPushing().force, 3, 1e-4);
}

TEST_F(DungeonRunTest, TheHeroCannotWalkOutOfAPodThatIsAboutToLift) {
  LandAndStepOut();
  CallRescuePod();
  const Vector2 cabin = Cabin();
  TeleportHero(cabin);
  ASSERT_TRUE(RunUntil([] { return gameContext().podEntity()->isTakeOff(); }));

  player.Press({200, 300});
  player.MoveTo({200, 400});
  // Stays under the 2.1 seconds after which the boarding test finds the hero gone, so that its
  // position can still be read.
  RunSeconds(1.9);
  EXPECT_LT(glm::distance(Vector2(Hero().position().value), cabin), 0.5f);
}

TEST_F(DungeonRunTest, BadDataIsLoggedAndNeverHangs) {
  Start();
  // The start refuses all of these: a mine too small for its pod, a count that is no number, an enemy
  // entry without its time and an enemy that is a rock. A run still copes with whatever reaches it.
  DungeonConfigComponent& dungeon = ConfigManager::GetConfig("dungeon_2")->dungeonConfig();
  dungeon.mapSize = {5, 5};
  dungeon.oreRocks = {"rock_copper:many"};
  dungeon.enemies = {"enemy_mite:2", "rock_copper:1:0", "enemy_mite:2.5:30"};
  RequestRun("no_such_dungeon");
  EXPECT_TRUE(WasLogged("Config entry not found no_such_dungeon"));
  // Takes the error of the unknown dungeon out of the log, so that the list below holds only those
  // from landing.
  TakeLog(LogType::Error);

  Land();
  EXPECT_THAT(TakeLog(LogType::Error),
              ElementsAre(HasSubstr("\"enemy_mite:2\" of dungeon_2"), HasSubstr("\"rock_copper:1:0\" of dungeon_2"),
                          HasSubstr("many\" of dungeon_2")));
  ASSERT_EQ(Stats().enemies.size(), 1u);
  EXPECT_EQ(Stats().enemies[0].weight, 2.5f);
  // No cell of a 5 by 5 map is 7 away from (2, 2), as a corner is only 2.8 away, so the given
  // point comes back instead of an endless search. Equal limits leave no range and throw.
  EXPECT_EQ(PodExtensions::GetRandomPosition({2, 2}, 15, 7), Vector2(2, 2));
  EXPECT_EQ(PodExtensions::GetRandomRescuePos(), Vector2(2, 2));
  EXPECT_THROW(PodExtensions::GetRandomPosition({}, 7, 7), std::invalid_argument);
}

// The start refuses a dungeon without a size, but the bot that plays the tests must not fall over one.
TEST_F(DungeonRunTest, TheBotPlaysOnAMapOfNoCells) {
  Start();
  // The size is emptied after Start, past its check. The bot must then reach its time limit with
  // the run neither won nor lost.
  ConfigManager::GetConfig("dungeon_2")->dungeonConfig().mapSize = {};
  Land();
  TakeLog(LogType::Error);
  EXPECT_EQ(Autopilot(player).Play(2), RunOutcome::Running);
}

TEST_F(DungeonRunTest, TheDormantXpProgressionPicksTheDungeonOfTheXp) {
  PatchConfig(R"({"dungeon_2": {"DungeonConfig": {"startXp": 100, "requiredXp": 200}}})");
  Start();
  SetCurrentDungeonSystem system(Contexts::sharedInstance());
  System& progression = system;

  // The range of dungeon_2 includes its startXp of 100, so 99 belongs to dungeon_1. The XP falls
  // again in the last round: the choice follows the present value, while maxXp below stays at the
  // highest seen.
  for (const auto& [xp, dungeonId] : {std::pair{100, "dungeon_2"}, {1'000'000'000, "dungeon_12"}, {99, "dungeon_1"}}) {
    Meta("xp").ReplaceCurrency(xp);
    progression.Execute();
    EXPECT_EQ(metaContext().currentDungeon().id, dungeonId);
  }
  EXPECT_EQ(metaContext().playerMetrics().data.maxXp, 1e9);
  EXPECT_EQ(DungeonExtensions::GetNextDungeon().Get(),
            ContextsExtensions::GetEntityWithUniqueId(configContext(), "dungeon_2").Get());
}

TEST(PodIndicatorTest, TheArrowSitsOnTheEdgeClearOfTheTopBars) {
  // The direction is scaled by half the canvas, 540 by 960, and then held within limits: 475 to
  // the sides, 635 at the top and 885 at the bottom. So (-1, 0.9) gives (-540, 864) and ends at
  // (-475, 635), while 0.5 across gives 270 and needs no limit.
  const auto edge = [](Vector2 direction) {
    return PodIndicatorViewModel::EdgePosition(direction, {1080, 1920}, {1080, 1920});
  };
  EXPECT_EQ(edge({1, 0}), Vector2(475, 0));
  EXPECT_EQ(edge({0, 1}), Vector2(0, 635));
  EXPECT_EQ(edge({-1, 0.9f}), Vector2(-475, 635));
  EXPECT_EQ(edge({0.5f, -1}), Vector2(270, -885));
}

}  // namespace
