/*
 * Plays the meta screen through a simulated player and checks paging, hiding and showing, the
 * tutorial lock, the play button, the currency bar, renaming and the flight of a training card.
 * Every test goes through Open, which starts the game and waits a second before anything is
 * touched. Input then goes in as taps, drags and typing, or as direct calls on the module and its
 * pages. Results are read back from what the player sees, from the module's object tree and from
 * the player metrics in the meta context.
 */
#include "ui/meta_screen/meta_screen_module.h"

#include "base/math.h"
#include "core/game_services.h"
#include "dungeon/ore/player_bag_extensions.h"
#include "ecs/game.h"
#include "ecs/meta.h"
#include "framework/ui/flying_object_module.h"
#include "host/draw/stage.h"
#include "host/raster/texture.h"
#include "host/widgets/image.h"
#include "host/widgets/scroll_view.h"
#include "host/widgets/text_input.h"
#include "meta/training/training_extensions.h"
#include "support/game/game_test.h"
#include "support/host/player.h"
#include "tutorial/tutorial_service.h"
#include "ui/kit/flying_object_data.h"
#include "ui/kit/ui_views.h"
#include "ui/meta_screen/meta_screen_pages.h"

namespace {

// The static helpers look the module and the metrics up anew on each call and keep no pointer, so
// a test can go on using them after Restart.
class MetaScreenTest : public GameTest {
 protected:
  void Open() {
    Start();
    player.Wait(1);
  }
  static MetaScreenModule& Module() { return *UIManager::GetModule<MetaScreenModule>(); }
  // The result of the search is dereferenced unchecked, so the name has to exist beneath the
  // screen's object.
  static SceneObject& Named(std::string_view name) { return *Module().Object().FindDescendant(name); }
  static PlayerMetricsData& Metrics() { return metaContext().playerMetrics().data; }

  // Joins the ids of all selected tabs without a separator, so a comparison with "home" proves
  // both that the home tab is selected and that no other is. Two selected tabs would give a text
  // such as "shophome".
  static std::string SelectedTabs() {
    std::string ids;
    for (const auto* tab : Module().Object().GetComponentsInChildren<NavigationTab>()) {
      if (tab->IsSelected()) ids += tab->popupId;
    }
    return ids;
  }
  // Across the order cards, which must let it through.
  void SwipeLeft() {
    player.Drag({450, 640}, {80, 640}, 0.25);
    // The page needs time to settle after the finger lifts, and the callers check the tabs and
    // panels straight away.
    player.Wait(1);
  }

  Player player;
};

TEST_F(MetaScreenTest, SwipesAndTabsChangeThePageAndItsPanels) {
  Open();
  EXPECT_EQ(SelectedTabs(), "home");
  EXPECT_TRUE(player.Sees("Items"));
  EXPECT_TRUE(player.Sees("EventCell/Open")) << "the wheel is unlocked from the start";

  SwipeLeft();
  EXPECT_EQ(SelectedTabs(), "settings");
  EXPECT_FALSE(player.Sees("Items"));
  EXPECT_TRUE(player.Sees("Gold"));
  // The tab object is called ProfileTab although its page goes by the id "settings".
  EXPECT_NEAR(Named("TabHighlight").Position().x, Named("ProfileTab").Position().x, 0.01);

  // Neither the second tap on the open tab nor a page id that does not exist may change the page
  // or count as another opening, so the index stays at 1.
  player.Tap("ShopTab");
  player.Tap("ShopTab");
  Module().SetPage("no_such_page");
  EXPECT_EQ(SelectedTabs(), "shop");
  EXPECT_EQ(Metrics().shopOpenIndex, 1);
  EXPECT_EQ(Metrics().shopSource, "tab");
  // The duration is read while the shop is still open, so it has to grow as time passes and not
  // only when the page is left.
  player.Wait(2);
  EXPECT_NEAR(Metrics().shopDuration, 2, 0.3);
}

TEST_F(MetaScreenTest, TheHighlightFollowsTheSwipeBeyondBothEnds) {
  Open();
  // The three tabs are evenly spaced, so a scroll of 0 stands at the shop, 0.5 at home and 1 at
  // the profile. One tab is half the scroll range, hence the factor 2: a scroll of 0.75 puts the
  // highlight 1.5 spacings from the shop, and -0.1 puts it 0.2 spacings before the shop, with no
  // clamping at either end.
  const float first = Named("ShopTab").Position().x;
  const float spacing = Named("HomeTab").Position().x - first;
  for (const float scrolled : {-0.1f, 0.0f, 0.75f, 1.0f, 1.1f}) {
    Module().ScrollChanged({scrolled, 0});
    EXPECT_NEAR(Named("TabHighlight").Position().x, first + 2 * scrolled * spacing, 0.01) << scrolled;
  }
}

TEST_F(MetaScreenTest, ComesBackOnThePageItLeftUnlessSentHome) {
  Open();
  SwipeLeft();
  Module().Hide(/*animated=*/true);
  // An animated hide leaves the object active until the animation has played, so it is checked
  // both right after the call and a second later.
  EXPECT_TRUE(Module().Object().IsActive());
  player.Wait(1);
  EXPECT_FALSE(Module().Object().IsActive());
  EXPECT_FALSE(player.Sees("Gold"));

  Module().Show(/*moveToHome=*/false, /*animated=*/true);
  player.Wait(1);
  EXPECT_TRUE(player.Sees("NameField"));
  EXPECT_TRUE(player.Sees("Gold"));

  // Without animation the change takes effect inside the call, so no wait stands between the calls
  // and their checks.
  Module().Hide(/*animated=*/false);
  EXPECT_FALSE(Module().Object().IsActive());
  Module().Show(/*moveToHome=*/true, /*animated=*/false);
  EXPECT_EQ(SelectedTabs(), "home");
}

TEST_F(MetaScreenTest, SwipingIsLockedExactlyWhileATutorialFlowRuns) {
  Open();
  TutorialService& tutorial = GameServices::Tutorial();
  const ScrollView& pages = *Named("PageView").GetComponent<ScrollView>();
  // The tutorial is switched on after the screen has opened, so the screen is hidden and shown
  // once more to let the flow start.
  tutorial.SetEnabled(true);
  PlayerBagExtensions::AddToBag(metaContext(), "ore_copper", 500);

  Module().Hide(/*animated=*/false);
  Module().Show(/*moveToHome=*/true, /*animated=*/false);
  ASSERT_TRUE(tutorial.IsTutorialActive()) << "showing the screen starts the flow of the first order";
  EXPECT_FALSE(pages.horizontal);

  Module().Hide(/*animated=*/false);
  // The flow ends while the screen is hidden, so Show has to work out the lock afresh. A lock
  // changed only by a visible screen would leave swiping off.
  tutorial.SetEnabled(false);
  Module().Show(/*moveToHome=*/true, /*animated=*/false);
  EXPECT_TRUE(pages.horizontal) << "the flow ended while the screen was away";
}

TEST_F(MetaScreenTest, PlayAsksForOneRunHoweverOftenItIsPressed) {
  Open();
  MainMetaScreenPage& page = *Named("HomePage").GetComponent<MainMetaScreenPage>();
  // Both presses come before any step has run, so the second one meets the request of the first
  // still waiting.
  page.OnPlayButton();
  page.OnPlayButton();
  EXPECT_EQ(gameContext().introduceDungeon().id, metaContext().currentDungeon().id);

  RunSteps(2);
  // This press comes when the request has already been taken up, and it must not count a second
  // run either.
  page.OnPlayButton();
  RunSteps(2);
  EXPECT_EQ(Metrics().numberOfTimesPlayedCurrentMine, 1);
  EXPECT_FALSE(Module().Object().IsActive());
}

TEST_F(MetaScreenTest, ARunTakesTheScreenWithNoHomeButtonOverItsFirstFrames) {
  Open();
  player.Tap("Play");
  // Only two frames pass, so the home buttons have to go at once and not at the end of a
  // transition.
  player.RunFrames(2);
  ASSERT_TRUE(gameContext().hasDungeon());
  for (const char* name : {"Items", "EventCell/Open", "Refill"}) EXPECT_FALSE(player.Sees(name)) << name;

  gameContext().dungeonEntity()->SetExitDungeon(true);
  player.Wait(1);
  for (const char* name : {"Items", "EventCell/Open", "Refill"}) EXPECT_TRUE(player.Sees(name)) << name;
}

TEST_F(MetaScreenTest, TheCurrencyBarShowsOnlyTheWidgetsAskedFor) {
  Open();
  // The currencies are bit flags joined with |, and a widget whose flag is left out has to stay
  // hidden.
  UIViews::Panel::Currency.Show([](auto& properties) { properties.currencies = Currency::Gold | Currency::Diamond; });
  RunFrames();
  for (const char* name : {"Bar/Gold", "Bar/Diamond"}) EXPECT_TRUE(player.Sees(name)) << name;
  for (const char* name : {"Bar/Energy", "Bar/Settings"}) EXPECT_FALSE(player.Sees(name)) << name;
}

TEST_F(MetaScreenTest, OnlyANewNameOfFourToTwentyCharactersIsKept) {
  Open();
  EXPECT_THAT(Metrics().userName, testing::MatchesRegex("Player_[0-9]{4}"));
  SwipeLeft();

  const std::string wrongLength = "Display name can be 4 to 20 characters long.";
  // Each row holds the text to type and the error it should bring, where an empty error means the
  // name is accepted. An emoji counts for more than one character, as in UTF-16, where it takes
  // two units: 19 letters and one emoji make 21 and are refused, while 20 letters pass. The last
  // row repeats the name before it, which is valid but changes nothing.
  const std::pair<std::string, std::string> namesAndErrors[] = {{"", "Display name can't be empty."},
                                                                {"abc", wrongLength},
                                                                {std::string(21, 'w'), wrongLength},
                                                                {std::string(19, 'w') + "\U0001F48E", wrongLength},
                                                                {std::string(20, 'w'), ""},
                                                                {"Zoë!", ""},
                                                                {"Zoë!", ""}};
  for (const auto& [name, error] : namesAndErrors) {
    SCOPED_TRACE(name);
    const std::string before = Metrics().userName;
    player.Tap("EditName");
    player.Tap("ClearName");
    player.Type(name);
    // The error shows while the text is being typed, before Return. For a valid name it is enough
    // that no message with the common beginning is there.
    EXPECT_TRUE(error.empty() ? !player.Reads("Display name can") : player.Reads(error));

    player.PressKey(Key::Return);
    player.Wait(0.2);
    EXPECT_EQ(Metrics().userName, error.empty() ? name : before);
    // The notice depends on a real change, so it must be missing both for a refused name and for
    // the repeated one.
    EXPECT_EQ(player.Reads("Display name changed"), Metrics().userName != before);
    // The notice has to be gone before the next row, which may expect to see none.
    player.Wait(3);
  }

  // Shows that the accepted name was saved and is put back into the field by a new session.
  Restart();
  EXPECT_EQ(Named("NameField").GetComponent<TextInput>()->Text(), "Zoë!");
}

// A name in any script, and emoji, shows in the field: the font lacks them all.
TEST_F(MetaScreenTest, ANameInAnotherScriptOrInEmojiIsDrawnInTheField) {
  Open();
  SwipeLeft();
  struct Case {
    std::string name;
    bool hasColour;
  };
  // The two emoji just reach the minimum of four characters, since each counts for two.
  const Case cases[] = {{"Дмитрий", false}, {"山田太郎", false}, {"😀😀", true}};
  for (const auto& [name, hasColour] : cases) {
    SCOPED_TRACE(name);
    player.Tap("EditName");
    player.Tap("ClearName");
    player.Type(name);
    player.PressKey(Key::Return);
    // The wait also lets the notice of the changed name go before the screenshot is taken.
    player.Wait(3);
    ASSERT_EQ(Metrics().userName, name);

    // Letters are dark on the light field; emoji are bright colours on it.
    const Rect area = player.Find("NameField/Name").at(0).rect;
    const std::shared_ptr<Texture> screen = Stage::Screenshot();
    int inked = 0, colourful = 0;
    for (int y = RoundToInt(area.Min().y); y < RoundToInt(area.Max().y); ++y) {
      for (int x = RoundToInt(area.Min().x); x < RoundToInt(area.Max().x); ++x) {
        const Color color = screen->ColorAt({x, y});
        const float most = std::max({color.r, color.g, color.b}), least = std::min({color.r, color.g, color.b});
        // The comparisons add 0 or 1. A dark grey pixel of 0.1 in all channels counts as inked
        // only; a yellow one of 1, 0.8 and 0.1 has a spread of 0.9 and counts as both; the light
        // field counts as neither.
        inked += most < 0.55f || most - least > 0.5f;
        colourful += most - least > 0.5f;
      }
    }
    // A field left blank fails the first check. The second compares both ways, so letters drawn in
    // colour fail it just as emoji drawn without colour do.
    EXPECT_GT(inked, 600);
    EXPECT_EQ(colourful > 300, hasColour) << colourful << " of " << inked;
  }
}

TEST_F(MetaScreenTest, ANewTrainingCardFliesInWearingItsOwnPicture) {
  // The card is patched in before Open, so that the game starts with it in its config.
  PatchConfig(R"({"card": {"TrainingCardConfig": {"trainDuration": 5, "requiredPlayToUnlock": 1,
      "statType": "stat_damage", "rewardContains": []}, "Info": {"name": "Aim", "image": "StatIcons#Damage"},
      "ItemRarityConfig": {"value": "Epic"}, "RewardConfig": {"rewards": ""}}})");
  Open();
  metaContext().CreateEntity().AddTrainingSlot(0);
  const MetaEntityPtr card = TrainingExtensions::GetRewardTrainingCard(metaContext());
  ASSERT_TRUE(card);
  // The data is shared with the module, so the test can follow the flight through it: first the
  // instance that was created, then the flag set on arrival.
  const auto flight = std::make_shared<TrainingCardFlyingObjectData>();
  flight->entity = *card;
  flight->assetPath = "Prefabs/UI/FlyingObjects/TrainingCard";
  flight->endViewportPosition = {0.5f, 0.5f, 0};
  UIManager::GetModule<FlyingObjectModule>()->CreateFlyingObject(flight);
  // Short enough to catch the card while it is still on its way.
  player.Wait(0.1);

  ASSERT_TRUE(flight->instance);
  EXPECT_TRUE(flight->instance->FindDescendant("Picture")->GetComponent<Image>()->sprite);
  player.Wait(2);
  EXPECT_TRUE(flight->isReached);
}

// The game that quits while a name is being typed ends the editing as a tap elsewhere does, before the
// save of the quit: the name is kept, and nothing is told of the flying text that the field sends off.
TEST_F(MetaScreenTest, ANameTypedAsTheGameQuitsIsKept) {
  Open();
  SwipeLeft();
  // Takes away the errors logged so far, so that the later check sees only those that come with
  // the restart.
  TakeLog(LogType::Error);
  for (const auto& [name, isKept] : {std::pair{"Quitter", true}, {"abc", false}}) {
    SCOPED_TRACE(name);
    const std::string before = Metrics().userName;
    player.Tap("EditName");
    player.Tap("ClearName");
    player.Type(name);
    // Return is never pressed, so the quit itself has to end the editing. The three letters of
    // "abc" are too short, and the name from the first round stays.
    Restart();
    EXPECT_EQ(Metrics().userName, isKept ? name : before);
    const std::vector<std::string> errors = TakeLog(LogType::Error);
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE(errors.empty()) << errors.front();
    player.Wait(1);
    // The restarted screen may not stand on the page with the name field, which the next round
    // needs.
    if (!player.Sees("NameField")) SwipeLeft();
  }
}

}  // namespace
