/*
 * Checks the cards of customer orders, both in the orders panel and on the home page. The fixture
 * starts the game for each test, and its helpers create orders in the meta context and count the
 * cards in the panel's object tree. Comparing the two counts shows whether the panel keeps up as
 * orders come and go.
 */
#include "core/config/config_manager.h"
#include "dungeon/ore/player_bag_extensions.h"
#include "host/widgets/scroll_view.h"
#include "support/game/game_test.h"
#include "support/host/player.h"
#include "ui/panels/home_panels.h"

namespace {

class OrderCardsTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    Start();
    player.Wait(1);
  }
  static SceneObject& ShowPanel() {
    UIViews::Panel::Orders.Show();
    return UIManager::GetModule<UIControlModule>()->panelLayer->Find(UIViews::Panel::Orders)->Object();
  }
  static MetaEntity& AddOrder() {
    MetaEntity& order = metaContext().CreateEntity();
    order.AddOrder(std::make_shared<OrderedMap<std::string, int>>(OrderedMap<std::string, int>{{"ore_ruby", 2}}));
    ConfigManager::AddUniqueId(order);
    // This flag puts the entity into the group that OpenOrders counts; clearing it takes the order
    // out again.
    order.SetCustomerOrder(true);
    return order;
  }
  static int OpenOrders() { return metaContext().GetGroup(MetaMatcher::CustomerOrder).count(); }
  static int CardsIn(const SceneObject& panel) {
    return static_cast<int>(panel.GetComponentsInChildren<UIOrderAnimation>().size());
  }

  Player player;
};

TEST_F(OrderCardsTest, AFourthCardMakesTheRowScrollUntilItHasLeft) {
  while (OpenOrders() < 3) AddOrder();
  const SceneObject& panel = ShowPanel();
  const ScrollView& row = *panel.GetComponentInChildren<ScrollView>();
  EXPECT_EQ(CardsIn(panel), 3);
  // Up to three cards sit centred in the row. With a fourth the pivot moves to the left edge, so
  // the row starts at its first card and can scroll.
  EXPECT_EQ(row.Content().Pivot().x, 0.5f);

  MetaEntity& fourth = AddOrder();
  player.Wait(1);
  EXPECT_EQ(row.Content().Pivot().x, 0);
  EXPECT_EQ(row.movement, ScrollView::Movement::Elastic);

  fourth.SetCustomerOrder(false);
  player.Wait(0.1);
  EXPECT_EQ(CardsIn(panel), 4) << "it plays its clip first";
  player.Wait(1);
  EXPECT_EQ(CardsIn(panel), 3);
  EXPECT_EQ(row.movement, ScrollView::Movement::Clamped);
}

TEST_F(OrderCardsTest, ClearingStopsACardThatWasLeavingWhileItArrived) {
  const SceneObject& object = ShowPanel();
  OrdersPanel& panel = *object.GetComponent<OrdersPanel>();
  // The card is interrupted at two moments of its leaving, soon after it begins and somewhat
  // later.
  for (const double secondsLeaving : {0.05, 0.2}) {
    MetaEntity& order = AddOrder();
    // The panel's handlers are called directly, so the order of arrival, leaving and clearing is
    // fixed by the test.
    panel.OnAnyCustomerOrder(order);
    player.Wait(0.4);
    order.SetCustomerOrder(false);
    panel.OnAnyCustomerOrderRemoved(order);
    player.Wait(secondsLeaving);

    // The list hands the leaving card's handle out again.
    panel.Clear();
    AddOrder();
    panel.CreateInitialList();
    player.Wait(1);
    // An animation left running by Clear could act on a card of the new list, and the counts would
    // then differ.
    EXPECT_EQ(CardsIn(object), OpenOrders()) << secondsLeaving;
  }
}

TEST_F(OrderCardsTest, ATapOnTheHomePageDeliversOnlyWhatTheWarehouseCovers) {
  const double gold = Meta("gold").currency().amount;
  // The first order is not covered yet, so tapping it must deliver nothing.
  player.Tap("Waiting");
  player.Wait(1);
  EXPECT_TRUE(player.Reads("Orders 0/"));

  PlayerBagExtensions::AddToBag(metaContext(), "ore_copper", 500);
  player.Until("Deliver");
  player.Tap("Deliver");
  player.Wait(3);
  EXPECT_TRUE(player.Reads("Orders 1/"));
  EXPECT_GT(Meta("gold").currency().amount, gold);
}

}  // namespace
