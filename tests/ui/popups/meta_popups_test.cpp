/*
 * Opens the popups of the meta game through the real popup layer and works them as a player would.
 * The fixture shows a popup by its id and asks the layer whether it is still active, while the
 * player object finds texts and controls on screen. Config patches and asset files are written
 * before Start, so the game starts with them. Outcomes are also read from services, currencies and
 * the log, since opening a link only leaves a log line here.
 */
#include "ui/popups/meta_popups.h"

#include "ecs/meta.h"
#include "framework/services/app_services.h"
#include "framework/services/audio.h"
#include "framework/services/notification_service.h"
#include "framework/ui/flying_object_module.h"
#include "host/widgets/controls.h"
#include "host/widgets/ui_rect.h"
#include "meta/events/fortune_wheel.h"
#include "meta/items/item_extensions.h"
#include "support/game/game_test.h"
#include "support/host/player.h"
#include "ui/forced_update_handler_service.h"
#include "ui/kit/flying_object_helper.h"
#include "ui/kit/ui_views.h"
#include "ui/popups/settings_popup.h"

namespace {

class MetaPopups : public GameTest {
 protected:
  void Open(const std::string& id) {
    UIManager::GetModule<UIControlModule>()->ShowPopup(id);
    // Gives the popup time to open, so that taps right after this call reach its controls.
    player.Wait(0.5);
  }
  static bool IsOpen(const std::string& id) {
    return UIManager::GetModule<UIControlModule>()->popupLayer->IsActive(id);
  }
  // Hides the Start of the base class and adds a wait for the home screen. Restart does not pass
  // through here, so a test has to wait by itself after it.
  void Start() {
    GameTest::Start();
    player.Wait(1);
  }

  Player player;
};

TEST_F(MetaPopups, EveryPopupIdHasAFrame) {
  Start();
  using namespace UIViews::Popup;
  for (const UIShortcut& popup :
       std::initializer_list<UIShortcut>{Pause, Generic, Shop, ShopPurchasing, Settings, LevelUp, Dungeons,
                                         CompleteDungeon, DungeonUnlocked, FortuneWheel, ShopConfirmation, Reward,
                                         DailyReward, Item, Items, WorldUnlocked, StatsUpgrade, StatUpgrade}) {
    // Looks the frame up without showing it, so an id that has no frame is found even if no other
    // test opens that popup.
    EXPECT_TRUE(UIManager::GetModule<UIControlModule>()->popupLayer->Find(popup.ID())) << popup.ID();
  }
}

TEST_F(MetaPopups, TheSwitchesStartFromWhatWasKeptAndReachTheirServices) {
  // Reads the services anew on each call, in the order effects, music, notifications.
  const auto switches = [] {
    return std::vector{AppServices::Audio().IsEffectsEnabled(), AppServices::Audio().IsMusicEnabled(),
                       AppServices::Notification().isNotificationsEnable()};
  };
  Start();
  Open("settings_popup");
  player.Tap("MusicRow/Music");
  player.Tap("NotificationsRow/Notifications");
  EXPECT_EQ(switches(), (std::vector{true, false, false}));

  Restart();
  player.Wait(1);
  Open("settings_popup");
  // Music was left off, so this tap has to turn it on. A popup whose switches started from "on"
  // would turn it off instead and fail the check below.
  player.Tap("MusicRow/Music");
  player.Tap("SoundRow/Sound");
  EXPECT_EQ(switches(), (std::vector{false, true, false}));
}

TEST_F(MetaPopups, SettingsOpenTheirLinksAndShowTheVariantsOnTheEleventhTap) {
  WriteAsset("ZarnSupportSettings.json", R"({"supportLink": "https://help.test", "discordLink": "https://chat.test"})");
  Start();
  Open("settings_popup");
  player.Tap("Support");
  EXPECT_TRUE(WasLogged("Opening https://help.test"));
  player.Tap("Community");
  EXPECT_TRUE(WasLogged("Opening https://chat.test"));

  for (int i = 0; i < 10; ++i) player.Tap("Version");
  EXPECT_FALSE(player.Sees("Variants"));
  player.Tap("Version");
  // No test is assigned to this player, so the panel shows an empty object.
  EXPECT_EQ(player.Find("Variants").at(0).text, "{}");

  ICrmService::Tests tests;
  tests["speed"].Variant.emplace().Key = "fast";
  // Indexing alone creates an entry without a variant, which GetVariants has to leave out. The
  // other two come out in the order they were added, speed before colour.
  tests["unassigned"];
  tests["colour"].Variant.emplace().Key = "red";
  EXPECT_EQ(SettingsPopup::GetVariants(tests), R"({"speed":"fast","colour":"red"})");
}

bool IsWithin(const Rect& inner, const Rect& outer) {
  constexpr float kPixel = 0.5f;
  return glm::all(glm::greaterThanEqual(inner.Min(), outer.Min() - kPixel)) &&
         glm::all(glm::lessThanEqual(inner.Max(), outer.Max() + kPixel));
}

TEST_F(MetaPopups, TheVariantsShowInsideTheSettingsWindowAndThePrivacyPanelHidesTheWindowWhole) {
  Start();
  Open("settings_popup");
  for (int i = 0; i < 11; ++i) player.Tap("Version");
  player.Wait(0.2);
  EXPECT_TRUE(IsWithin(player.Find("SecretInfo").at(0).rect, player.Find("SettingsPopup/Window").at(0).rect));

  player.Tap("Privacy");
  player.Wait(0.5);
  // The settings window stays open under the panel, so its close button is still found and has to
  // lie wholly behind the panel's own.
  const Rect settingsClose = player.Find("SettingsPopup/Window/Close").at(0).rect;
  EXPECT_TRUE(IsWithin(settingsClose, player.Find("GdprMenu/Privacy/Close").at(0).rect))
      << "the close button of the window below would show beside the panel's own";
}

// An item opens over the collection: one close button shows, not two side by side.
TEST_F(MetaPopups, AnItemHidesTheCollectionsWindowWhole) {
  Start();
  ItemExtensions::AddItem(Contexts::sharedInstance().meta, "item_boots", 3);
  UIViews::Popup::Items.Show();
  player.Wait(0.5);
  UIViews::Popup::Item.Show([](ItemPopupPropertoes& properties) { properties.itemId = "item_boots"; });
  player.Wait(0.5);
  const Rect below = UIRect::Of(*player.Find("ItemsPopup/Window").at(0).object).ScreenRect();
  EXPECT_TRUE(IsWithin(below, player.Find("ItemPopup/Window").at(0).rect));
}

TEST_F(MetaPopups, ASettingsLinkWithoutAnAddressSaysSo) {
  // The file is there but holds no link, so the tap must bring a message instead of opening
  // something.
  WriteAsset("ZarnSupportSettings.json", "{}");
  Start();
  Open("settings_popup");
  player.Tap("Support");
  player.Wait(0.5);
  player.Expect("This page is not available.");
  player.Tap("OK");
  player.Wait(0.5);
  // Closing the message must not take the settings below it along.
  EXPECT_TRUE(IsOpen("settings_popup"));
}

TEST_F(MetaPopups, AForcedUpdateNamesBothVersionsAndOpensTheStoreOnceWhenItCloses) {
  WriteAsset("ZarnBackendSettings.json", R"({"store_url": "https://store.test"})");
  Start();
  ForcedUpdateHandlerService handler(AppServices::ForcedUpdate());
  handler.OnInit();
  AppServices::ForcedUpdate().OnForceToUpdate.Raise(DottedVersion::FromText("99.1"));
  player.Wait(0.5);
  player.Expect("Update required");
  player.Expect(Application::Version() + "/99.1");
  // The store may open only once the player has closed the notice.
  EXPECT_FALSE(WasLogged("Opening https://store.test"));

  player.Tap("OK");
  player.Wait(0.5);
  EXPECT_FALSE(IsOpen("generic_popup"));
  // Counting the log lines catches a store opened twice, which a mere search for the line would
  // miss.
  EXPECT_EQ(std::ranges::count(TakeLog(LogType::Info), "Opening https://store.test"), 1);

  // From here on the handler must ignore the event, so raising it again shows no popup.
  handler.OnDestroy();
  AppServices::ForcedUpdate().OnForceToUpdate.Raise(DottedVersion::FromText("99.1"));
  EXPECT_FALSE(IsOpen("generic_popup"));
}

TEST_F(MetaPopups, TheWheelGrantsTheCellUnderItsNeedleAndCannotBeLeftWhileItSpins) {
  std::string prizes;
  // Builds sixty prizes with the amounts 101 to 160. No two are alike, so the amount under the
  // needle names exactly one cell. The raw string needs its own delimiter x because the text
  // itself contains a bracket followed by a quote.
  for (int amount = 101; amount <= 160; ++amount) {
    prizes += fmt::format(R"x({}"#AddCurrency(\"currency\": \"gold\", \"amount\": {})": 1)x", prizes.empty() ? "" : ",",
                          amount);
  }
  // Patches merge into the config, so the entry is first set to null; otherwise the usual prizes
  // would stay on the wheel beside these.
  PatchConfig(R"({"fortune_wheel_data": null})");
  PatchConfig(R"({"fortune_wheel_data": {"FortuneWheelConfig": {"rewards": {)" + prizes + "}}}}");
  Start();
  // The second spin is paid in diamonds.
  Meta("diamond").ReplaceCurrency(1000);
  FortuneWheelExtension::CreateFortuneWheel(metaContext());
  Open("fortune_wheel_popup");

  for (const char* button : {"Spin", "SpinAgain"}) {
    SCOPED_TRACE(button);
    const double before = Meta("gold").currency().amount;
    player.Tap(button);
    // A tap beside the popup while the wheel turns must not close it.
    player.Tap(Vector2{4, 20});
    player.Wait(2);
    EXPECT_FALSE(player.Sees("Leave"));
    player.Wait(2.45);

    // The wheel is read before the wait for the prompt, while its prizes are still in view.
    std::string underNeedle;
    for (const Sighting& amount : player.Find("WheelPrize/Amount")) {
      // Compares the middle of the text with the needle at x 270: a text that starts at 255 and is
      // 30 wide has its middle exactly there.
      if (std::abs(amount.rect.position.x + amount.rect.size.x / 2 - 270) < 20) underNeedle = amount.text;
    }
    player.Until("Prompt");
    // The gain in gold has to match the text in the cell, so a rise from 500 to 620 must have
    // stood under the needle as "x120".
    EXPECT_EQ(fmt::format("x{}", Meta("gold").currency().amount - before), underNeedle);
    player.Tap(Vector2{20, 400});
    player.Until("Leave");
  }
  // After the second spin no further one is offered, and leaving is the only way on.
  EXPECT_FALSE(player.Sees("SpinAgain"));
  player.Tap("Leave");
  player.Wait(0.5);
  EXPECT_FALSE(IsOpen("fortune_wheel_popup"));
}

TEST_F(MetaPopups, AnUpgradeHoldsItsPopupOpenUntilTheRaisedStatHasBeenShown) {
  Start();
  Meta("gold").ReplaceCurrency(1e6);
  Open("stats_upgrade_popup");
  player.Tap("BuyUpgrade");
  // A tap outside right after the purchase must not close the popup, and its close button is
  // locked as well until the raised stat has been shown.
  player.Tap(Vector2{4, 20});
  EXPECT_FALSE(player.Find("Close").at(0).object->GetComponent<Button>()->Interactable());

  player.Until("StatUpgradePopup");
  player.Wait(0.6);
  player.Expect("Level 2");
  player.Tap("GREAT!");
  player.Wait(0.5);
  // The list underneath has to show the new level too once the announcement is closed.
  player.Expect("Lv 2");
  player.Tap("Close");
  player.Wait(0.5);
  EXPECT_FALSE(IsOpen("stats_upgrade_popup"));
}

TEST_F(MetaPopups, TheMinesOpenAtTheCurrentOneAndFindTheWayBackToIt) {
  Start();
  // The first element spells out the pair, and the braced second one takes its type from it.
  for (const auto& [mine, world] : {std::pair{"dungeon_1", "Amber Canyon"}, {"dungeon_5", "Frost Caverns"}}) {
    metaContext().ReplaceCurrentDungeon(mine);
    Open("dungeons_popup");
    EXPECT_EQ(player.Find("Here").size(), 1u);
    player.Expect(world);

    // Two long drags bring the list to its far end, so that the way back to the current mine is a
    // real distance for both starting points.
    for (int i = 0; i < 2; ++i) player.Drag({270, 650}, {270, 150}, 0.3);
    player.Wait(2);
    player.Expect("Ember Depths");
    player.Tap("Focus");
    player.Wait(1);
    player.Expect(world);
    player.Tap("Close");
    player.Wait(0.5);
  }
}

TEST_F(MetaPopups, ResizingOneSideKeepsTheOther) {
  Start();
  // The sides start at 10 and 20 and are changed one at a time, so a resize that also touched the
  // other side would show in the size.
  SceneObject& box = Spawn(R"({"UIRect": {"size": [10, 20]}, "ResizeRectTransform": {}})");
  box.GetComponent<ResizeRectTransform>()->ResizeX(30);
  EXPECT_EQ(UIRect::Of(box).Size(), Vector2(30, 20));
  box.GetComponent<ResizeRectTransform>()->ResizeY(5);
  EXPECT_EQ(UIRect::Of(box).Size(), Vector2(30, 5));
}

// A designer may leave a picture out of the data: a stat's, a currency's, an item's, a mine's or a world's
// card shows none, a currency flies none, and the log names no fault where there is none.
TEST_F(MetaPopups, APictureThatTheDataLeavesOutShowsNoneAndLogsNothing) {
  PatchConfig(R"({"stat_health": {"Info": {"image": ""}}, "item_lantern": {"Info": {"image": ""}},
                  "gold": {"Info": {"image": ""}, "CurrencyConfig": {"floatingImageAsset": ""}},
                  "dungeon_2": {"Info": {"image": ""}}, "world_1": {"Info": {"image": ""}}})");
  Start();
  ItemExtensions::AddItem(metaContext(), "item_lantern", 1);
  // The popups are opened one upon another without closing any, so a single wait and one look at
  // the log cover them all.
  UIViews::Popup::Items.Show();
  UIViews::Popup::Item.Show([](ItemPopupPropertoes& properties) { properties.itemId = "item_lantern"; });
  UIViews::Popup::StatsUpgrade.Show();
  UIViews::Popup::StatUpgrade.Show([](StatUpgradePopupProperties& properties) { properties.statId = "stat_health"; });
  UIViews::Popup::Dungeons.Show();
  UIViews::Popup::WorldUnlocked.Show([](WorldUnlockedPopupProperties& properties) {
    properties.oldWorldId = "world_1";
    properties.worldId = "world_2";
  });
  player.Wait(1);
  // The gold flies without a picture asset here, so nothing may be left in the air after the wait.
  FlyingObjectHelper::CreateCurrencyFlyingObjects(Vector3{0.5f, 0.3f, 0}, "gold", 40);
  player.Wait(2);
  // A new player's game asks the network for its tests, and there is none here.
  EXPECT_THAT(TakeLog(LogType::Error), testing::Each(testing::HasSubstr("[CrmService]")));
  EXPECT_FALSE(UIManager::GetModule<FlyingObjectModule>()->HasFlyingObject());
}

}  // namespace
