// The shipped flows, played off the expected path. tests/playtest/new_player.play follows that path.
#include "core/config/config_manager.h"
#include "core/game_services.h"
#include "dungeon/ore/player_bag_extensions.h"
#include "dungeon/run/dungeon_extensions.h"
#include "ecs/config.h"
#include "ecs/game.h"
#include "ecs/meta.h"
#include "host/draw/camera.h"
#include "host/platform/screen.h"
#include "host/scene/scene.h"
#include "host/widgets/canvas.h"
#include "host/widgets/ui_rect.h"
#include "support/game/autopilot.h"
#include "support/game/game_test.h"
#include "support/host/player.h"
#include "tutorial/tutorial_service.h"

namespace {

// Plays the flows through the screen with a Player, and asks the tutorial service which step is
// current. Game state is changed directly only to set up what would take long to play.
class ShippedFlows : public GameTest {
 protected:
  ShippedFlows() { playsTutorial = true; }

  static TutorialService& Tutorial() { return GameServices::Tutorial(); }
  // "none" stands for no current step, so that tests can compare plain strings.
  static std::string Step() { return Tutorial().CurrentStepId().value_or("none"); }

  // Drags down by 100 pixels over a second, enough to finish the step that asks for a swipe.
  void Walk() { player.Drag({270, 300}, {270, 200}, 1); }

  void DieAndGoHome() {
    GameEntity& hero = *gameContext().heroEntity();
    // Kills the hero by emptying the health and keeping its maximum. The guide must be silent
    // while the popup of the ended run is up.
    hero.ReplaceHealth(0, hero.health().max);
    player.Until("CompleteDungeonPopup");
    EXPECT_FALSE(player.Sees("Speech"));
    player.Tap("Continue");
    player.Until("Play");
    player.Wait(1);
  }

  // As a player who has finished the introduction and has ore for every order.
  void StartAtHomeWithOre() {
    // Written before the start, so that the service finds the introduction already completed.
    WriteRecord("tutorial", R"({"data": {"completedFlows": ["introduction"]}})");
    Start();
    player.Wait(2);
    EXPECT_EQ(Step(), "none");
    // The ore goes in while no step is current; the restart then begins at home with a full bag.
    PlayerBagExtensions::AddToBag(metaContext(), "ore_copper", 500);
    RestartAtHome();
  }

  void RestartAtHome() {
    Restart();
    player.Wait(2);
  }

  // Judges only the frontmost match, as it is now. Unlike Tap it neither waits nor throws, so a
  // covered or absent object gives false.
  bool Reaches(std::string_view name) const {
    const std::vector<Sighting> found = player.Find(name);
    return !found.empty() && player.TapPoint(found.front());
  }

  // Tells whether a swipe can leave the home page, judged by "Play" going out of sight. It goes
  // back through the tab if it did, so the caller is at home either way.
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
  // The stick is in the scene but fully transparent while the swipe is being taught.
  EXPECT_EQ(Scene::Current().FindByName("Stick")->GetComponent<CanvasGroup>()->alpha, 0);
  DieAndGoHome();
  EXPECT_TRUE(player.Reads("Tap PLAY"));
  // The guide keeps the player on the home page until the introduction is over.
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
  // Stops after 60 rounds at most, so a flow that never ends fails the checks below and does not
  // hang the test.
  for (int second = 0; second < 60 && Tutorial().IsTutorialActive(); ++second) bot.Play(1);
  EXPECT_TRUE(Tutorial().IsStepCompleted("introduction_3"));
  EXPECT_FALSE(Scene::Current().FindByName("OreIndicator"));
  DieAndGoHome();
  // With the flow completed the pages can be swiped again.
  EXPECT_TRUE(SwipesToTheShop());
}

TEST_F(ShippedFlows, TheGuideSpeaksOfOreOnlyWhileSomeShowsOnTheScreen) {
  Start();
  player.Until("Swipe");
  Walk();
  ASSERT_EQ(Step(), "introduction_2");

  // The map decides, whether or not a rock is streamed in. Its ore is taken away, and one ore rock goes
  // from place to place.
  DungeonMapComponent& map = gameContext().dungeonEntity()->dungeonMap();
  const auto holdsOre = [](const std::optional<RockData>& rock) {
    return rock && !ConfigManager::GetConfig(rock->id)->rockConfig().oreId.empty();
  };
  // Copied before the loop below takes the ore away; afterwards there would be no such rock to
  // find.
  const RockData oreRock = **std::ranges::find_if(*map.rocks, holdsOre);
  std::string plainRock;
  for (const ConfigEntity& rock : ConfigManager::GetConfig(ConfigMatcher::RockConfig)) {
    if (rock.rockConfig().oreId.empty()) plainRock = rock.uniqueId().id;
  }
  // Only the kind of rock changes, so the same cells stay filled and the map keeps its shape.
  for (std::optional<RockData>& rock : *map.rocks) {
    if (holdsOre(rock)) rock->id = plainRock;
  }
  const Camera& camera = *Camera::Main();
  // From a screen point to the map cell that the camera shows there.
  const auto cellAt = [&](Vector2 point) {
    return DungeonExtensions::CellAt(Vector2(camera.ScreenToWorldPoint(ToVector3(point))));
  };
  const auto middleOf = [](SceneObject& object) { return UIRect::Of(object).ScreenRect().Center(); };
  const Vector2 screen = Screen::Size();
  // Where the ore rock stands, and whether the guide should then speak of it. A rock under the
  // thumb or behind the speech itself does not count as showing.
  const std::pair<std::optional<Vector2>, bool> cases[] = {
      {std::nullopt, false},
      {screen * Vector2(0.2f, 0.5f), true},
      {screen * Vector2(0.5f, 1.1f), false},  // Above the screen.
      {middleOf(*Scene::Current().FindByName("Thumb")), false},
      {middleOf(*Scene::Current().FindByName("MineCue")->Find("Advice/Speech")), false},
  };
  std::optional<Vector2Int> oreCell;
  for (const auto& [point, isSpoken] : cases) {
    // Clears the previous case's cell before oreCell changes, so that there is never more than one
    // ore rock.
    if (oreCell) DungeonExtensions::RockAt(map, *oreCell).reset();
    oreCell = point ? std::optional(cellAt(*point)) : std::nullopt;
    if (oreCell) DungeonExtensions::RockAt(map, *oreCell) = oreRock;
    // Not even for a moment where it should not be, once a frame has shown the change.
    player.RunFrames();
    bool isEverSpoken = false;
    for (int frame = 0; frame < 60; ++frame) {
      player.RunFrames();
      isEverSpoken |= player.Sees("MineCue/Advice");
    }
    const std::string where = oreCell ? fmt::format("ore at ({}, {})", oreCell->x, oreCell->y) : "no ore";
    // Where it should speak, only the state after the 60 frames counts, as the cue may take time
    // to appear. Where it should not, a single frame with the cue fails the case.
    EXPECT_EQ(isSpoken ? player.Sees("MineCue/Advice") : isEverSpoken, isSpoken) << where;

    // Ore out of view, the guide turns an arrow on the hero toward it.
    const bool isPointedAt = oreCell && !isSpoken;
    // With no ore at all there is nothing to point at, so the first case expects neither cue.
    ASSERT_EQ(player.Sees("SeekOreCue/Advice"), isPointedAt) << where;
    if (!isPointedAt) continue;
    const Vector2 hero(camera.WorldToScreenPoint(gameContext().heroEntity()->position().value));
    const Vector2 ore(camera.WorldToScreenPoint(ToVector3(Vector2(*oreCell))));
    const Vector2 arrow = middleOf(*Scene::Current().FindByName("SeekOreCue")->Find("Advice/Compass/Arrow"));
    // The dot product of two unit vectors is the cosine of the angle between them. Above cos 15°,
    // about 0.966, the arrow lies within 15 degrees of the ore's direction, both seen from the
    // hero on the screen.
    EXPECT_GT(glm::dot(Normalized(arrow - hero), Normalized(ore - hero)), std::cos(glm::radians(15.0f))) << where;
  }
}

TEST_F(ShippedFlows, ARestartRepeatsTheIntroductionUntilOreWasMined) {
  Start();
  player.Until("Swipe");
  Walk();
  // Leaving during the second step brings the first one back, with its swipe.
  Restart();
  player.Until("Swipe");

  Autopilot bot(player);
  for (int second = 0; second < 60 && Step() != "introduction_3"; ++second) bot.Play(1);
  RestartAtHome();
  // Once the third step was reached, a restart leads home and not into a dungeon.
  EXPECT_FALSE(gameContext().hasDungeon());
  EXPECT_TRUE(Reaches("Play"));
}

TEST_F(ShippedFlows, APlayerWhoCannotPayForTheUpgradeIsLeftFree) {
  StartAtHomeWithOre();
  // The order's step covers all but what it asks for.
  EXPECT_FALSE(Reaches("Play"));
  player.Tap("Deliver");
  RunSteps(2);
  // Takes the gold away before the upgrade step, so that the step begins with nothing to pay with.
  Meta("gold").ReplaceCurrency(0);
  player.Wait(3);
  ASSERT_EQ(Step(), "order_complete_2");
  // The step is current but leaves "Play" free; only the swipe between pages is still held.
  EXPECT_TRUE(Reaches("Play"));
  EXPECT_FALSE(SwipesToTheShop());

  // Gold that comes on another page must not spotlight a button that is out of sight.
  player.Tap("ShopTab");
  player.Wait(1);
  Meta("gold").ReplaceCurrency(1000);
  player.Wait(3);
  player.Tap("HomeTab");
  player.Wait(3);
  // Back on the page with enough gold, the spotlight covers "Play" again.
  EXPECT_FALSE(Reaches("Play"));

  player.Tap("Upgrade");
  player.Until("BuyUpgradeCue/Advice");
  // Closing the window without buying is enough to complete the flow.
  player.Tap("Close");
  player.Wait(2);
  EXPECT_TRUE(Tutorial().IsFlowCompleted("order_complete"));
  EXPECT_TRUE(SwipesToTheShop());
}

TEST_F(ShippedFlows, TheGuideToTheUpgradeCoversNothingItSpeaksOf) {
  StartAtHomeWithOre();
  player.Tap("Deliver");
  player.Until("OpenUpgradesCue/Advice");
  player.Tap("Upgrade");
  player.Until("BuyUpgradeCue/Advice");

  // Looks anew each time, as things move between frames. A name that is not visible makes at()
  // throw, which fails the test.
  const auto rectOf = [this](std::string_view name) { return player.Find(name).at(0).rect; };
  const Rect speech = rectOf("BuyUpgradeCue/Advice/Speech");
  for (const char* spokenOf : {"Window/Ribbon", "Window/Close", "Stats", "Purchase/Hint", "BuyUpgrade"}) {
    EXPECT_FALSE(speech.Overlaps(rectOf(spokenOf))) << spokenOf;
  }
  // The hand taps the button, beside the speech, all the way through its motion.
  for (int frame = 0; frame < 70; ++frame) {
    player.RunFrames();
    EXPECT_FALSE(rectOf("Hand").Overlaps(speech)) << "frame " << frame;
    EXPECT_FALSE(rectOf("Hand").Overlaps(rectOf("Stats"))) << "frame " << frame;
  }
  // The ripple marks where the hand taps, so its centre must fall on the button.
  EXPECT_TRUE(rectOf("BuyUpgrade").Contains(rectOf("Ripple").Center()));
}

TEST_F(ShippedFlows, ThePopupOfANewMineIsNotCoveredByTheSpotlight) {
  StartAtHomeWithOre();
  // Delivers one order after another until the player is moved to another dungeon. Each restart
  // must bring the flow's first step back, or the assertion ends the test.
  while (metaContext().currentDungeon().id == "dungeon_1") {
    RestartAtHome();
    ASSERT_EQ(Step(), "order_complete_1");
    player.Tap("Deliver");
    player.Wait(3);
  }

  // This is the check of the popup: Tap throws if the spotlight still covers the button after its
  // settling time.
  player.Tap("Continue");
  player.Until("OpenUpgradesCue/Advice");
  EXPECT_TRUE(Reaches("Upgrade"));
}

}  // namespace
