/*
 * Plays the order board from ore to gold: an order marked with CompleteOrder is filled by the
 * systems on the following steps, which take ore from the bag, pay gold, refill the board and move
 * the objective towards the next dungeon. The fixture patches the config in its constructor,
 * before Start, so that prices and amounts are known exactly. Tests of view models spawn them with
 * initialization switched off and bind them to an order by hand. The mark alone changes neither
 * bag nor gold, so steps must run before balances are checked.
 */
#include "dungeon/ore/player_bag_extensions.h"
#include "ecs/meta.h"
#include "meta/orders/order_extensions.h"
#include "meta/orders/order_systems.h"
#include "meta/orders/order_view_models.h"
#include "support/game/game_test.h"

namespace {

class OrderTest : public GameTest {
 protected:
  // Equal bounds fix the first dungeon's orders at 10 copper, worth 10 x 4 = 40 gold apiece. The
  // second dungeon names the copper rock twice, which must not put two copper orders on the board.
  OrderTest() {
    PatchConfig(R"({
      "gold": {"CurrencyConfig": {"initialAmount": 0}},
      "ore_copper": {"OreConfig": {"sellValue": 4}},
      "dungeon_1": {"DungeonConfig": {"requiredOrders": 5, "oreRocks": ["rock_copper:10"]}},
      "dungeon_2": {"DungeonConfig": {"requiredOrders": 4,
                                      "oreRocks": ["rock_copper:1", "rock_copper:1", "rock_emerald:1", "rock_ruby:1"]}},
      "mn_main_order_config": {"OrderConfig": {"levels": [
        {"orderMinReq": 10, "orderMaxReq": 10}, {"orderMinReq": 20, "orderMaxReq": 21}
      ]}}
    })");
  }

  static MetaEntities Orders() { return metaContext().GetEntities(MetaMatcher::Order); }
  static void Stock(int copper) { PlayerBagExtensions::AddToBag(metaContext(), "ore_copper", copper); }

  // Turns every requirement into text such as "10 ore_copper", so that the board can be compared
  // by content before and after a restart.
  static std::vector<std::string> Board() {
    std::vector<std::string> board;
    for (const MetaEntity& order : Orders()) {
      for (const auto& [ore, amount] : *order.order().requirements) board.push_back(fmt::format("{} {}", amount, ore));
    }
    return board;
  }
};

TEST_F(OrderTest, OrdersTurnOreIntoGoldAndOpenTheNextDungeon) {
  Start();
  Stock(55);
  // The board shows three orders, but no more than the objective still needs: of 5 required, 3
  // filled leave 2 open and 4 filled leave 1.
  for (const size_t open : {3, 3, 3, 2, 1}) {
    ASSERT_EQ(Orders().size(), open);
    Orders()[0].AddCompleteOrder({0.5f, 0.5f});
    RunSteps(2);
  }

  // Five orders of 10 copper at 4 gold an ore pay 200 and leave 5 of the 55 in the bag.
  EXPECT_EQ(Meta("gold").currency().amount, 200);
  EXPECT_EQ(metaContext().bag().ores->at("ore_copper"), 5);
  EXPECT_EQ(metaContext().playerMetrics().data.completedOrder, 5);
  EXPECT_EQ(metaContext().currentDungeon().id, "dungeon_2");
  EXPECT_EQ(metaContext().orderObjective().requiredAmount, 4);
  const std::vector<std::string> board = Board();
  // One order for each different ore, in no fixed order. The amounts come from the second level of
  // the order config.
  EXPECT_THAT(board, testing::UnorderedElementsAre("20 ore_copper", "20 ore_emerald", "20 ore_ruby"));

  // The amounts and ores must come back from the save; drawing a new board here could change them.
  Restart();
  EXPECT_EQ(Board(), board);
}

TEST_F(OrderTest, TheSameOreCannotFillTwoOrdersInOneStep) {
  Start();
  // 25 copper covers two orders of 10 but not the third, although each of the three could be paid
  // if looked at alone.
  Stock(25);
  for (MetaEntity& order : Orders()) order.AddCompleteOrder({});
  RunSteps(2);

  // Two orders paid 2 x 40. The two gaps are filled again, and the refused order loses its mark as
  // well, so it is not retried by itself when ore arrives later.
  EXPECT_EQ(Meta("gold").currency().amount, 80);
  EXPECT_EQ(Orders().size(), 3u);
  EXPECT_TRUE(metaContext().GetEntities(MetaMatcher::CompleteOrder).empty());
}

TEST_F(OrderTest, AnObjectiveSavedAtItsGoalMovesOnAtTheNextStart) {
  Start();
  for (MetaEntity& order : Orders()) order.Destroy();
  // The arguments are the current and the required amount. With no orders left, nothing can be
  // completed any more, so the move to the next dungeon has to happen while starting.
  metaContext().ReplaceOrderObjective(5, 5);
  Restart();

  EXPECT_EQ(metaContext().currentDungeon().id, "dungeon_2");
  EXPECT_EQ(Orders().size(), 3u);
}

TEST_F(OrderTest, TheBoardStaysEmptyAfterTheLastDungeon) {
  Start();
  Stock(10);
  metaContext().ReplaceCurrentDungeon("dungeon_12");
  // One short of the goal, so the single order left below is the one that reaches it.
  metaContext().ReplaceOrderObjective(4, 5);
  while (Orders().size() > 1) Orders()[1].Destroy();
  Orders()[0].AddCompleteOrder({});
  // The objective stays at 5 of 5 and no new orders are dealt, since there is no further dungeon
  // to move to.
  RunSteps(3);

  EXPECT_EQ(metaContext().currentDungeon().id, "dungeon_12");
  EXPECT_EQ(metaContext().orderObjective().currentAmount, 5);
  EXPECT_TRUE(Orders().empty());
}

TEST_F(OrderTest, AnyOreCountsForAllMaterialsAndNoAmountIsZero) {
  Start();
  Stock(4);
  PlayerBagExtensions::AddToBag(metaContext(), "ore_ruby", 3);
  // The bag holds 4 copper and 3 ruby, 7 ores together, so 7 is just enough and 8 is one too many.
  EXPECT_TRUE(OrderExtensions::IsAllRequirementsSatisfied({{"all_materials", 7}}));
  EXPECT_FALSE(OrderExtensions::IsAllRequirementsSatisfied({{"all_materials", 8}}));

  (*Orders()[0].order().requirements)["ore_copper"] = 0;
  // A stored amount of 0 is paid as 1, which gives 1 x 4 gold.
  EXPECT_EQ(OrderExtensions::GetOrderGoldReward(Orders()[0]), 4);
}

TEST_F(OrderTest, ACardFollowsTheWarehouseAndAsksOnce) {
  Start();
  // With the mode set to None the two view models wait for the Initialize calls below, which give
  // the card its order and the row the card's first requirement.
  SceneObject& object = Spawn(R"({"OrderViewModel": {"initializationMode": "None"},
                                  "OrderRequirementViewModel": {"initializationMode": "None"}})");
  const auto card = object.GetComponent<OrderViewModel>();
  const auto row = object.GetComponent<OrderRequirementViewModel>();
  card->Initialize(MetaEntityRef(Orders()[0]));
  row->Initialize(card->Requirements().at(0));
  EXPECT_TRUE(row->HasSprite());

  // The bag is still empty, so the card must refuse without marking the order.
  card->CompleteOrder();
  EXPECT_FALSE(Orders()[0].hasCompleteOrder());

  // Enough for three orders, so a repeated request that got through would show up as 80 or 120
  // gold.
  Stock(30);
  RunSteps();
  EXPECT_EQ(row->CurrentAmount() + "/" + row->RequiredAmount(), "30/10");
  EXPECT_TRUE(row->CanComplete());
  card->CompleteOrder();
  card->CompleteOrder();
  RunSteps(2);
  // By now the order has been filled, and asking again through the same card must not pay a second
  // time.
  card->CompleteOrder();
  RunSteps(2);
  EXPECT_EQ(Meta("gold").currency().amount, 40);
}

// Whatever follows a row's picture finds it flagged as there when the picture is announced.
TEST_F(OrderTest, ARowSetsItsPictureAndItsFlagBeforeAnnouncingEither) {
  Start();
  const auto row = Spawn(R"({"OrderRequirementViewModel": {"initializationMode": "None"}})")
                       .GetComponent<OrderRequirementViewModel>();
  std::vector<std::string> announced;
  // The flag is read inside the callback, because its value at the moment of the announcement is
  // what counts; after Initialize it would be true in either order.
  row->PropertyChanged.Add([&](AViewModel&, const PropertyChangedEventArgs& e) {
    if (e.propertyName == "Sprite" || e.propertyName == "HasSprite") {
      announced.push_back(fmt::format("{} {}", e.propertyName, row->HasSprite()));
    }
  });
  row->Initialize(OrderRequirement(MetaEntityRef(Orders()[0]), "ore_copper"));
  EXPECT_THAT(announced, testing::ElementsAre("Sprite true", "HasSprite true"));
}

// Whatever follows a leaving row's counts finds it without its ore already.
TEST_F(OrderTest, ALeavingRowLetsGoOfItsOreBeforeEmptyingItsCounts) {
  Start();
  Stock(3);
  const auto row = Spawn(R"({"OrderRequirementViewModel": {"initializationMode": "None"}})")
                       .GetComponent<OrderRequirementViewModel>();
  row->Initialize(OrderRequirement(MetaEntityRef(Orders()[0]), "ore_copper"));
  // Both counts must hold something first, so that emptying them is a change to announce.
  ASSERT_EQ(row->CurrentAmount() + "/" + row->RequiredAmount(), "3/10");
  std::vector<std::string> announced;
  const auto listener = row->PropertyChanged.Add([&](AViewModel&, const PropertyChangedEventArgs& e) {
    announced.push_back(fmt::format("{}: '{}'", e.propertyName, row->ObjectId()));
  });
  row->Destroy();
  // The listener refers to locals of this test, so it is taken off before they go away.
  row->PropertyChanged.Remove(listener);

  // ObjectId is already empty in the first two announcements even though its own comes last.
  EXPECT_THAT(announced, testing::ElementsAre("CurrentAmount: ''", "RequiredAmount: ''", "ObjectId: ''"));
}

TEST_F(OrderTest, TheBoardCountsTheObjectiveAsItStandsAndEveryRowHasAPicture) {
  Start();
  const auto board = Spawn(R"({"OrdersViewModel": {"initializationMode": "None"}})").GetComponent<OrdersViewModel>();
  metaContext().ReplaceOrderObjective(2, 5);
  // The values passed, 1 and 4, differ on purpose from the stored 2 and 5: the board has to read
  // the current objective and not the arguments of the event.
  board->OnAnyOrderObjective(*metaContext().orderObjectiveEntity(), 1, 4);
  EXPECT_EQ(board->CurrentOrderCount(), 2);
  EXPECT_EQ(board->RequiredOrderCount(), 5);

  // An ore without a config has no picture to show, which is a fault of the data.
  const auto row = Spawn(R"({"OrderRequirementViewModel": {"initializationMode": "None"}})")
                       .GetComponent<OrderRequirementViewModel>();
  EXPECT_THROW(row->Initialize(OrderRequirement(MetaEntityRef(Orders()[0]), "ore_unknown")), std::exception);
  TakeLog(LogType::Error);
}

TEST_F(OrderTest, APassingPointerFillsOrdersOnlyFromTheConfiguredLevel) {
  PatchConfig(R"({"mn_main_order_config": {"GeneralOrderConfig": {"multiOrderUnlockPlayerLevel": 2}}})");
  Start();
  // Exactly one order's worth, so that a missing level is the one thing that can hold the order
  // back.
  Stock(10);
  const auto card = Spawn(R"({"OrderViewModel": {"initializationMode": "None"}})").GetComponent<OrderViewModel>();
  card->Initialize(MetaEntityRef(Orders()[0]));
  // The system is driven by hand: Initialize looks at the level at the start, and Execute is
  // needed after the level changes.
  Feature unlocking;
  unlocking.Add<UnlockMultiOrderSystem>(Contexts::sharedInstance());
  unlocking.Initialize();
  card->OnPointerEnter({});
  EXPECT_FALSE(Orders()[0].hasCompleteOrder());

  metaContext().ReplacePlayerLevel(2);
  unlocking.Execute();
  card->OnPointerEnter({});
  // No step has run since the pointer entered, so the mark is still on the order.
  EXPECT_TRUE(Orders()[0].hasCompleteOrder());
}

}  // namespace
