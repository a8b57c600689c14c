// The shipped flows, played off the expected path. tests/playtest/new_player.play follows that path.
#include "core/game_services.h"
#include "dungeon/ore/player_bag_extensions.h"
#include "dungeon/run/dungeon_extensions.h"
#include "ecs/game.h"
#include "ecs/meta.h"
#include "host/scene/scene.h"
#include "host/widgets/canvas.h"
#include "support/game/autopilot.h"
#include "support/game/game_test.h"
#include "support/host/player.h"
#include "tutorial/tutorial_service.h"

namespace {

class ShippedFlows : public GameTest {
 protected:
  ShippedFlows() { playsTutorial = true; }

  static TutorialService& Tutorial() { return GameServices::Tutorial(); }
  static std::string Step() { return Tutorial().CurrentStepId().value_or("none"); }

  void Walk() { player.Drag({270, 300}, {270, 200}, 1); }

  void DieAndGoHome() {
    GameEntity& hero = *gameContext().heroEntity();
    hero.ReplaceHealth(0, hero.health().max);
    player.Until("CompleteDungeonPopup");
    EXPECT_FALSE(player.Sees("Speech"));
    player.Tap("Continue");
    player.Until("Play");
    player.Wait(1);
  }

  // As a player who has finished the introduction and has ore for every order.
  void StartAtHomeWithOre() {
    WriteRecord("tutorial", R"({"data": {"completedFlows": ["introduction"]}})");
    Start();
    player.Wait(2);
    EXPECT_EQ(Step(), "none");
    PlayerBagExtensions::AddToBag(metaContext(), "ore_copper", 500);
    RestartAtHome();
  }

  void RestartAtHome() {
    Restart();
    player.Wait(2);
  }

  bool Reaches(std::string_view name) const {
    const std::vector<Sighting> found = player.Find(name);
    return !found.empty() && player.TapPoint(found.front());
  }

  bool SwipesToTheShop() {
    player.Drag({130, 400}, {520, 400}, 0.3);
    player.Wait(1);
    const bool hasLeftHome = !player.Sees("Play");
    if (hasLeftHome) player.Tap("HomeTab");
    player.Wait(1);
    return hasLeftHome;
  }

  Player player;
};

TEST_F(ShippedFlows, TheIntroductionGoesOnAfterADeathAtEitherStep) {
  Start();
  player.Until("Swipe");
  EXPECT_EQ(Scene::Current().FindByName("Stick")->GetComponent<CanvasGroup>()->alpha, 0);
  DieAndGoHome();
  EXPECT_TRUE(player.Reads("Tap PLAY"));
  EXPECT_FALSE(SwipesToTheShop());

  player.Tap("Play");
  player.Until("Swipe");
  Walk();
  EXPECT_EQ(Step(), "introduction_2");
  EXPECT_TRUE(Scene::Current().FindByName("OreIndicator"));
  DieAndGoHome();

  player.Tap("Play");
  player.Until("MineCue/Advice");
  Autopilot bot(player);
  for (int second = 0; second < 60 && Tutorial().IsTutorialActive(); ++second) bot.Play(1);
  EXPECT_TRUE(Tutorial().IsStepCompleted("introduction_3"));
  EXPECT_FALSE(Scene::Current().FindByName("OreIndicator"));
  DieAndGoHome();
  EXPECT_TRUE(SwipesToTheShop());
}

TEST_F(ShippedFlows, ARestartRepeatsTheIntroductionUntilOreWasMined) {
  Start();
  player.Until("Swipe");
  Walk();
  Restart();
  player.Until("Swipe");

  Autopilot bot(player);
  for (int second = 0; second < 60 && Step() != "introduction_3"; ++second) bot.Play(1);
  RestartAtHome();
  EXPECT_FALSE(gameContext().hasDungeon());
  EXPECT_TRUE(Reaches("Play"));
}

TEST_F(ShippedFlows, APlayerWhoCannotPayForTheUpgradeIsLeftFree) {
  StartAtHomeWithOre();
  EXPECT_FALSE(Reaches("Play"));
  player.Tap("Deliver");
  RunSteps(2);
  Meta("gold").ReplaceCurrency(0);
  player.Wait(3);
  ASSERT_EQ(Step(), "order_complete_2");
  EXPECT_TRUE(Reaches("Play"));
  EXPECT_FALSE(SwipesToTheShop());

  // Gold that comes on another page must not spotlight a button that is out of sight.
  player.Tap("ShopTab");
  player.Wait(1);
  Meta("gold").ReplaceCurrency(1000);
  player.Wait(3);
  player.Tap("HomeTab");
  player.Wait(3);
  EXPECT_FALSE(Reaches("Play"));

  player.Tap("Upgrade");
  player.Until("BuyUpgradeCue/Advice");
  player.Tap("Close");
  player.Wait(2);
  EXPECT_TRUE(Tutorial().IsFlowCompleted("order_complete"));
  EXPECT_TRUE(SwipesToTheShop());
}

TEST_F(ShippedFlows, ThePopupOfANewMineIsNotCoveredByTheSpotlight) {
  StartAtHomeWithOre();
  while (metaContext().currentDungeon().id == "dungeon_1") {
    RestartAtHome();
    ASSERT_EQ(Step(), "order_complete_1");
    player.Tap("Deliver");
    player.Wait(3);
  }

  player.Tap("Continue");
  player.Until("OpenUpgradesCue/Advice");
  EXPECT_TRUE(Reaches("Upgrade"));
}

}  // namespace
