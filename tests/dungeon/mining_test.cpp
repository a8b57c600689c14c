// The hero at work: steering, swinging, and the way of the ore from the rock into the bag.
#include "dungeon/collectables/collect_extensions.h"
#include "dungeon/ore/player_bag_extensions.h"
#include "dungeon/rocks/rock_view_controller.h"
#include "host/draw/sprite_renderer.h"
#include "host/input/input_feed.h"
#include "support/game/run_test.h"
#include "ui/kit/ui_views.h"

namespace {

// Mining with round numbers: the hero moves at speed 4, and the rock "rich" gives 10 ore for 100
// health, one for each 10 lost. The config is patched in the constructor, before a test body can
// start a run.
class MiningTest : public RunTest {
 protected:
  MiningTest() {
    PatchConfig(R"({
      "hero_1": {"HeroConfig": {"baseStats": {"HEALTH": 100, "MINING_DURATION": 1, "MINING_SPEED": 2, "MOVEMENT_SPEED": 4}}},
      "rich": {"RockConfig": {"initialHealth": 100, "dropAmount": 10, "oreId": "ore_copper", "useDungeonRock": true},
               "Info": {"image": "Rocks#OreCopper"}}})");
  }

  static size_t OreOnTheFloor() { return gameContext().GetEntities(GameMatcher::Ore).size(); }
  static float HighestSprite(const SceneObject& view) {
    float highest = 0;
    for (const SpriteRenderer* sprite : view.GetComponentsInChildren<SpriteRenderer>())
      highest = std::max(highest, sprite->Object().Position().y);
    return highest;
  }
  static Vector2 Walked() { return Vector2(Hero().position().value) - Vector2(kMiddle); }
  void SetHealth(Vector2Int cell, double health) {
    RockEntity(cell)->ReplaceHealth(health, 100);
    RunSteps();
  }
};

TEST_F(MiningTest, FingerAndKeysSteerAtTheHerosSpeed) {
  LandAndStepOut();
  player.Press({200, 300});
  // The drag is (3, 4), so its direction is (0.6, 0.8); one second at speed 4 gives (2.4, 3.2),
  // however short the drag. The half second after the release must add next to nothing.
  player.MoveTo({203, 304});
  RunSeconds(1);
  player.Release();
  RunSeconds(0.5);
  EXPECT_NEAR(glm::distance(Walked(), Vector2(2.4f, 3.2f)), 0, 0.15);

  InputFeed::KeyDown(Key::S);
  // 0.8 seconds at speed 4 take back the 3.2 walked upwards.
  RunSeconds(0.8);
  InputFeed::KeyUp(Key::S);
  RunSeconds(0.5);
  EXPECT_NEAR(glm::distance(Walked(), Vector2(2.4f, 0)), 0, 0.2);
  EXPECT_EQ(Vector2(gameContext().cameraEntity()->position().value), Vector2(Hero().position().value));
}

TEST_F(MiningTest, TheJoystickFloatsToTheFingerAndAPopupLetsGoOfIt) {
  LandAndStepOut();
  const auto middleOf = [&](const char* part) { return player.Find(part).at(0).rect.Center(); };
  const Vector2 rest = middleOf("Stick/Thumb");
  player.Press({150, 400});
  player.MoveTo({500, 400});
  RunSteps(2);
  const Rect base = player.Find("Stick/Base").at(0).rect;
  EXPECT_LT(glm::distance(base.Center(), Vector2(150, 400)), 0.5f);
  // The finger is 350 to the right of the press, past the base, so the thumb stops at the base's
  // edge.
  EXPECT_LT(glm::distance(middleOf("Stick/Thumb"), Vector2(base.Max().x, 400)), 0.5f);
  EXPECT_TRUE(Hero().isUnitMoving());

  // The finger stays down: the popup alone must stop the hero and send the thumb back to rest.
  UIViews::Popup::CompleteDungeon.Show();
  RunSteps(3);
  EXPECT_FALSE(Hero().isUnitMoving());
  EXPECT_LT(glm::distance(middleOf("Stick/Thumb"), rest), 0.5f);
}

TEST_F(MiningTest, SteeringBetweenRunsLeavesNoJoystickBehind) {
  Land();
  player.Press({200, 300});
  // The run ends with the finger still down, so the move, the key and the release arrive when
  // there is no run to steer.
  LeaveRun();
  player.MoveTo({250, 300});
  player.PressKey(Key::W);
  player.Release();
  RunSteps(2);
  EXPECT_FALSE(gameContext().hasJoystick());
  Land();
}

TEST_F(MiningTest, ASwingHitsEveryRockAheadOnceACycleAndTheNearerHarder) {
  LandAndStepOut();
  const Vector2Int side{1, 0}, diagonal{1, 1}, behind{-1, 0}, level{0, 1};
  for (Vector2Int offset : {side, diagonal, behind, level}) PlaceRock(kMiddle + offset, "rich");
  StreamRocks();
  const auto damage = [](Vector2Int offset) { return 100 - RockEntity(kMiddle + offset)->health().current; };

  Hero().ReplaceUnitDirection({1, 0});
  // The first hit falls in step 15 or 16 and the second 23 to 27 steps later. Rocks behind the
  // hero or level with it are not ahead and stay whole.
  RunSteps(14);
  EXPECT_EQ(damage(side), 0);
  RunSteps(2);
  EXPECT_EQ(damage(side), 3);
  EXPECT_NEAR(damage(diagonal), 2.096, 0.001);
  EXPECT_EQ(damage(behind) + damage(level), 0);

  RunSteps(22);
  EXPECT_EQ(damage(side), 3);
  RunSteps(4);
  EXPECT_EQ(damage(side), 6);

  Hero().ReplaceUnitDirection({0, -1});
  RunSteps();
  EXPECT_FALSE(Hero().hasMining());
}

TEST_F(MiningTest, OreDropsInProportionToTheDamageOverkillIncluded) {
  LandAndStepOut();
  const Vector2Int cell = kMiddle + 8;
  PlaceRock(cell, "rich");
  StreamRocks();

  // The ore dropped so far follows the whole loss, rounded: 56 lost is 5.6, so 6; 64 lost is 6.4,
  // still 6, so nothing new falls; 120 lost is 12, more than the dropAmount of 10.
  for (const auto& [health, dropped] : {std::pair{44, 6u}, {36, 6u}, {-20, 12u}}) {
    SetHealth(cell, health);
    EXPECT_EQ(OreOnTheFloor(), dropped) << "at " << health;
  }
  EXPECT_FALSE(MapRock(cell));
  RunSeconds(0.35);
  EXPECT_FALSE(RockEntity(cell));
}

TEST_F(MiningTest, ARockOutsideTheWindowKeepsItsDamageAndOre) {
  LandAndStepOut();
  const Vector2Int corner = kMiddle + Vector2Int{15, 25};
  PlaceRock(corner, "rich");
  StreamRocks();
  SetHealth(corner, 60);

  // At 15 columns from the middle the corner is at the edge of the window, so one cell to the left
  // drops its entity. When the hero is back, the rock must return with 60 health and not drop its
  // 4 ore twice.
  TeleportHero(kMiddle - Vector2Int{1, 0});
  EXPECT_FALSE(RockEntity(corner));
  TeleportHero(kMiddle);
  EXPECT_EQ(RockEntity(corner)->health().current, 60);
  EXPECT_EQ(RockEntity(corner)->remainingOre().amount, 6);
  EXPECT_EQ(OreOnTheFloor(), 4u);
}

TEST_F(MiningTest, TheBagTakesOneOreMoreThanTheGoal) {
  LandAndStepOut();
  Stats().isRescuePodTrigerred = true;  // Its blast would scatter the scene.
  for (int ore = 0; ore < 14; ++ore) {
    CollectExtensions::DropCollectable("ore_copper", 1, Hero().position().value, false).RemoveSpawnCollectableProduct();
  }
  RunSeconds(1.5);

  EXPECT_EQ(Dungeon().dungeonObjective().collectedAmount, 11);
  EXPECT_EQ(OreOnTheFloor(), 3u);
}

TEST_F(MiningTest, RefusedOreHopsEvenInAViewThatWasPooledInMidHop) {
  LandAndStepOut();
  Stats().isRescuePodTrigerred = true;
  PlayerBagExtensions::AddToBag(gameContext(), "ore_copper", 11);

  for (int use = 0; use < 2; ++use) {
    GameEntity& ore = CollectExtensions::DropCollectable("ore_copper", 1, Hero().position().value);
    ore.RemoveSpawnCollectableProduct();
    RunSeconds(0.5);
    const SceneObject& view = ore.view().controller->Object();
    EXPECT_TRUE(RunUntil([&] { return HighestSprite(view) > view.Position().y + 0.2f; })) << use;
    // The ore is destroyed in mid-hop, the state in which the second round may find its view.
    ore.SetDestroyed(true);
    RunSteps();
  }
}

TEST_F(MiningTest, ABagSpendsAllOrNothing) {
  using namespace PlayerBagExtensions;
  Start();
  EXPECT_FALSE(HasOre(metaContext(), "ore_ruby", 0));

  AddToBag(metaContext(), "ore_ruby", 2);
  AddToBag(metaContext(), "ore_ruby", 3);
  SpendFromBag(metaContext(), "ore_ruby", 6);
  EXPECT_TRUE(HasOre(metaContext(), "ore_ruby", 5));
  SpendFromBag(metaContext(), "ore_ruby", 5);
  EXPECT_FALSE(HasOre(metaContext(), "ore_ruby", 1));
  // Spent down to nothing is not the same as never held: having 0 is now true, whereas it was
  // false before the first ore was added.
  EXPECT_TRUE(HasOre(metaContext(), "ore_ruby", 0));
}

TEST(RockViewTest, CracksDeepenWithEachQuarterLost) {
  // A quarter counts as soon as it is begun: 20 lost is stage 1 and 40 is stage 2. Health below
  // zero stays at stage 4.
  for (const auto& [health, stage] : {std::pair{100, 0}, {80, 1}, {60, 2}, {30, 3}, {10, 4}, {-5, 4}}) {
    EXPECT_EQ(RockViewController::DamageStage(health, 100), stage) << "at " << health;
  }
}

}  // namespace
