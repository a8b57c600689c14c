/*
 * Takes training cards from their first copy through unlocking, training and collecting, and
 * checks what their views show on the way. The fixture patches in two cards, and StartWithSlots
 * starts the game, creates the slots and then starts the training and reward systems. Tests ask
 * for cards through TrainingExtensions or act through the view models, and run steps before they
 * look at the result. The views are read by property name, as a binder in a scene would do.
 */
#include "ecs/meta.h"
#include "ecs/records/rewards.h"
#include "framework/ui/binder.h"
#include "host/scene/scene_object.h"
#include "meta/training/training_extensions.h"
#include "meta/training/training_systems.h"
#include "meta/training/training_view_models.h"
#include "support/game/game_test.h"
#include "support/game/side_tree.h"
#include "ui/kit/ui_helper.h"

namespace {

// A card that needs three copies and trains for two seconds, and one that unlocks at once and trains
// for a hundred. The first dungeon hands out only the first.
class TrainingTest : public GameTest {
 protected:
  TrainingTest() {
    PatchConfig(R"x({
      "card_slow": {"TrainingCardConfig": {"trainDuration": 2, "requiredPlayToUnlock": 3, "skipPrice": 50,
          "statType": "stat_health", "rewardContains": ["Standard:gold", "Rare:stat_health", "Rare:stat_health"]},
        "Info": {"name": "Endurance", "image": "StatIcons#Health"}, "ItemRarityConfig": {"value": "Rare"},
        "RewardConfig": {"rewards": "#AddCurrency(\"currency\": \"gold\", \"amount\": 25)"}},
      "card_fast": {"TrainingCardConfig": {"trainDuration": 100, "requiredPlayToUnlock": 1, "skipPrice": 50,
          "statType": "stat_damage", "rewardContains": []},
        "Info": {"name": "Aim", "image": "StatIcons#Damage"}, "ItemRarityConfig": {"value": "Epic"},
        "RewardConfig": {"rewards": ""}},
      "dungeon_1": {"DungeonConfig": {"trainingCardRewards": ["card_slow"], "trainingCardRewardWeights": [1]}}})x");
  }

  void StartWithSlots(int count) {
    Start();
    // Slots are numbered from 0 and exist before the systems start. Their number limits how many
    // cards can be held at once.
    for (int index = 0; index < count; ++index) metaContext().CreateEntity().AddTrainingSlot(index);
    tree.Add<TrainingSystem>(Contexts::sharedInstance());
    tree.Add<TrainingCardRewardSystem>(Contexts::sharedInstance());
    tree.Start();
  }
  Ref<TrainingCardViewModel> ShowCard(const MetaEntity& card) {
    const auto model =
        Spawn(R"({"TrainingCardViewModel": {"initializationMode": "None"}})").GetComponent<TrainingCardViewModel>();
    // The view was spawned without initializing itself, so it shows nothing until it gets the
    // card's id here.
    model->Initialize(card.uniqueId().id);
    return model;
  }
  template <class T>
  static T Read(const Ref<TrainingCardViewModel>& model, const char* property) {
    // Name and type are matched at run time, so the compiler does not notice a property that was
    // renamed or changed its type.
    return BindingProperty::FromText(property).GetPropertyValue(*model).template Get<T>();
  }

  SideTree tree;
};

TEST_F(TrainingTest, CopiesGoToTheFirstLockedCardUntilItUnlocks) {
  StartWithSlots(2);
  const MetaEntityPtr card = TrainingExtensions::GetRewardTrainingCard(metaContext());
  ASSERT_TRUE(card);
  EXPECT_EQ(card->configId().id, "card_slow");
  EXPECT_TRUE(card->isLocked());
  // The card has taken slot 0, though slot 1 may still be free. Asking whether there is a slot
  // comes first, so that none is fetched when all are taken.
  EXPECT_FALSE(TrainingExtensions::HasAvailableSlots(metaContext()) &&
               TrainingExtensions::GetAvailableSlot(metaContext())->trainingSlot().index == 0);

  const auto model = ShowCard(*card);
  // Copies two and three go to the same card although another slot is free: a locked card comes
  // before a new one. With the copy that created it, that makes the three it needs.
  EXPECT_EQ(TrainingExtensions::GetRewardTrainingCard(metaContext()), card);
  EXPECT_EQ(TrainingExtensions::GetRewardTrainingCard(metaContext()), card);
  RunSteps(2);
  EXPECT_EQ(card->trainingCard().amount, 3);
  EXPECT_TRUE(card->isReadyToSelect() && card->isRecentlyUnlocked());
  EXPECT_TRUE(Read<bool>(model, "IsThirdTickEnabled"));
  // The entity is already unlocked, but the view keeps it locked as long as it is marked as
  // recently unlocked. Clearing the mark below is what changes the view.
  EXPECT_TRUE(Read<bool>(model, "IsLocked")) << "until it has been presented";
  EXPECT_FALSE(Read<bool>(model, "IsReadyToSelect"));

  card->SetRecentlyUnlocked(false);
  RunSteps(2);
  EXPECT_FALSE(Read<bool>(model, "IsLocked"));
  EXPECT_TRUE(Read<bool>(model, "IsReadyToSelect"));
  EXPECT_EQ(Read<std::string>(model, "MainTokenName"), "Rare Health Token");
  // Equal entries are merged, so the two health tokens become one with a count of 2. The 26 gold
  // is the 25 of the card's reward plus the one listed in its contents.
  EXPECT_EQ(Read<std::vector<TrainingCardContent>>(model, "RewardContains"),
            (std::vector<TrainingCardContent>{{"gold", "Standard", 26}, {"stat_health", "Rare", 2}}));
}

TEST_F(TrainingTest, OneCardTrainsAtATimeAndIsCollectedForItsReward) {
  WriteAsset("Slot.json", R"({"TrainingSlotViewModel": {"initializationMode": "None"}, "children": [{"name": "Card"}],
      "UIStateBinder": {"stateBindingProperty": "HasTrainingCard", "states": [{"stateId": true, "objects": ["Card"]}]}})");
  StartWithSlots(3);
  // Fills every slot with a card that can be selected at once, without the recently unlocked mark.
  TrainingExtensions::FillTrainingCards();
  const MetaEntities cards = metaContext().GetEntities(MetaMatcher::TrainingCard);
  ASSERT_EQ(cards.size(), 3u);
  EXPECT_FALSE(TrainingExtensions::HasAvailableSlots(metaContext()));
  // Held as a ref because the test asks for the card again after it has been collected and
  // destroyed.
  const MetaEntityRef first = cards[0];
  const MetaEntityRef second = cards[1];
  EXPECT_TRUE(first->isReadyToSelect() && !first->isRecentlyUnlocked());

  SceneObject& list = Spawn(R"({"TrainingViewModel": {}, "ListController": {"templates": ["Slot"]},
      "UIListBinder": {"listBindingProperty": "slots", "listController": "."}})");
  RunFrames();
  ASSERT_EQ(list.Children().size(), 3u);
  EXPECT_TRUE(list.Children()[0]->Find("Card")->IsActive());
  const auto firstView = ShowCard(*first);
  const auto secondView = ShowCard(*second);
  // Both are selected before a step runs, so the second request has to be turned down while the
  // first is still being dealt with.
  firstView->OnSelect();
  secondView->OnSelect();
  RunSteps(2);
  EXPECT_TRUE(first->isTraining());
  EXPECT_TRUE(second->isReadyToSelect()) << "refused, not queued";
  // Offered on a waiting card only while another one trains; it is gone again once that training
  // ends.
  EXPECT_TRUE(Read<bool>(secondView, "CanShowFinishNowWhenItsReadyToSelect"));
  EXPECT_TRUE(Read<bool>(firstView, "IsTraining"));

  // Just over the card's two seconds. The timer must then read 0, not the 0.1 left over.
  RunSeconds(2.1);
  EXPECT_TRUE(first->isReadyToCollect());
  EXPECT_EQ(first->timer().value, 0) << "what passed the duration is dropped";
  EXPECT_FALSE(Read<bool>(secondView, "CanShowFinishNowWhenItsReadyToSelect"));

  const double gold = Meta("gold").currency().amount;
  const std::string cardId = first->uniqueId().id;
  firstView->OnCollect();
  RunSteps(2);
  // By now the card is gone, so a second press must neither fail nor pay another 25.
  firstView->OnCollect();
  RunSteps(2);
  EXPECT_FALSE(first) << "collected cards go";
  EXPECT_EQ(Meta("gold").currency().amount - gold, 25) << "once";
  EXPECT_TRUE(TrainingExtensions::HasAvailableSlots(metaContext()));
  EXPECT_TRUE(metaContext().playerMetrics().data.currentRewardsData->HasAnyReward());
  EXPECT_FALSE(list.Children()[0]->Find("Card")->IsActive()) << "its slot is free";
  firstView->Object().SetActive(false);
}

TEST_F(TrainingTest, TheFinishPriceShrinksInWholeDiamondsAndNeverBelowOne) {
  // A rarity can stand in place of a card's id and then means a card of that rarity.
  PatchConfig(R"({"dungeon_1": {"DungeonConfig": {"trainingCardRewards": ["Epic"]}}})");
  StartWithSlots(1);
  const MetaEntityPtr card = TrainingExtensions::GetRewardTrainingCard(metaContext());
  ASSERT_EQ(card->configId().id, "card_fast") << "the only card of that rarity";
  EXPECT_TRUE(card->isReadyToSelect() && card->isRecentlyUnlocked()) << "one copy is enough";
  // The single slot is taken and its card needs no more copies, so there is nothing to give.
  EXPECT_EQ(TrainingExtensions::GetRewardTrainingCard(metaContext()), nullptr) << "no slot and no locked card";

  // The price of 50 falls with the share of the 100 seconds still to go: after 50 seconds half is
  // left, hence 25. After 99.5 seconds 0.25 would be left, which is raised to 1.
  for (const auto& [passed, price] : {std::pair(0.0f, 50.0), {50.0f, 25.0}, {99.5f, 1.0}}) {
    card->ReplaceTimer(passed);
    // A new view for each time, so the price is worked out from the timer just set.
    const auto model = ShowCard(*card);
    EXPECT_EQ(Read<std::string>(model, "FinishPrice"), UIHelper::FormatCurrency("diamond", price)) << passed;
  }
}

}  // namespace
