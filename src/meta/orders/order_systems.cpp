/*
 * Runs the order board as a loop of reactive systems that talk through the meta context. A
 * CompleteOrder mark makes CompleteOrderSystem spend the ore, advance the objective, pay the gold
 * and leave a GenerateOrder request. The changed objective wakes OrderTrackerSystem, which may
 * switch the dungeon and reset the count. GenerateOrderSystem then answers the request with orders
 * for whatever dungeon is current by that time. Apart from this loop, UnlockMultiOrderSystem sets
 * a flag once the player's level is high enough.
 */
#include "meta/orders/order_systems.h"

#include "base/math.h"
#include "core/config/config_manager.h"
#include "core/constants.h"
#include "core/effects/effect_handler_service.h"
#include "core/game_services.h"
#include "dungeon/ore/player_bag_extensions.h"
#include "ecs/config.h"
#include "ecs/meta.h"
#include "framework/ui/flying_object_module.h"
#include "framework/utils/dictionary_extensions.h"
#include "meta/currencies/currency_extensions.h"
#include "meta/worlds/world_extensions.h"
#include "tutorial/tutorial_events.h"
#include "ui/kit/flying_object_helper.h"
#include "ui/kit/ui_views.h"

namespace {

// The most orders that a request will fill the board up to.
constexpr int kBoardSize = 3;

const DungeonConfigComponent& CurrentDungeon(MetaContext& meta) {
  return ConfigManager::GetConfig(meta.currentDungeon().id)->dungeonConfig();
}

// An ore that two kinds of rock give is listed twice.
std::vector<std::string> OresOf(const DungeonConfigComponent& dungeon) {
  std::vector<std::string> ores;
  for (const std::string& entry : dungeon.oreRocks) {
    // The rock's id is the part before the first colon. An entry without a colon is taken whole,
    // because substr then gets npos as its length.
    ores.push_back(ConfigManager::GetConfig(entry.substr(0, entry.find(':')))->rockConfig().oreId);
  }
  return ores;
}

// Counts the orders that name an ore, not the amounts: one order for 50 and another for 2 of the
// same ore give 2.
OrderedMap<std::string, int> CountOrdersByOre(MetaContext& meta) {
  OrderedMap<std::string, int> counts;
  for (const MetaEntity& order :
       meta.GetEntities(MetaMatcher::AllOf(MetaMatcher::CustomerOrder).NoneOf(MetaMatcher::Destroyed))) {
    for (const auto& [id, amount] : OrderExtensions::GetOrderRequirements(order.order())) ++counts[id];
  }
  return counts;
}

// Only shows the reward; the gold itself is booked in Complete. It takes plain values because the
// order is already destroyed when it runs.
void Celebrate(Vector3 cardPosition, double gold) {
  if (gold > 0) {
    FlyingObjectHelper::CreateCurrencyFlyingObjects(cardPosition, Constants::Currency::GOLD, static_cast<float>(gold));
  }

  const auto thumb = std::make_shared<FlyingObjectData>();
  thumb->assetPath = Constants::PREFAB::ORDER_THUMB_UP;
  thumb->startViewportPosition = cardPosition;
  thumb->targetId = "ThumbUp";
  thumb->layer = "UnderPopups";
  UIManager::GetModule<FlyingObjectModule>()->CreateFlyingObject(thumb);

  GameServices::EffectHandler().PlayAudio(Constants::Effects::ORDER_COMPLETED);
}

}  // namespace

OrderTrackerSystem::OrderTrackerSystem(Contexts& contexts)
    : ReactiveSystem(contexts.meta.CreateCollector(MetaMatcher::OrderObjective)), metaContext(contexts.meta) {}

// The game may have been saved between the last order and the move.
void OrderTrackerSystem::Initialize() {
  if (metaContext.hasOrderObjective()) Track(*metaContext.orderObjectiveEntity());
}

bool OrderTrackerSystem::Filter(MetaEntity& entity) { return entity.hasOrderObjective(); }

void OrderTrackerSystem::Execute(const MetaEntities& objectives) {
  for (MetaEntity& objective : objectives) Track(objective);
}

// Orders beyond the required number are not carried over, since the new count starts at 0. With no
// next dungeon the objective stays as it is, reached.
void OrderTrackerSystem::Track(MetaEntity& objective) {
  if (objective.orderObjective().currentAmount < objective.orderObjective().requiredAmount) return;

  const ConfigEntityPtr next = WorldExtensions::GetNextDungeon();
  if (!next) return;

  const std::string id = next->uniqueId().id;
  // The next dungeon was looked up before this move and is kept in a local, so the lines below
  // still mean the dungeon just entered.
  metaContext.ReplaceCurrentDungeon(id);
  objective.ReplaceOrderObjective(0, next->dungeonConfig().requiredOrders);
  metaContext.playerMetrics().data.numberOfTimesPlayedCurrentMine = 0;
  TutorialEvents::DungeonUnlocked.SendEvent();
  UIViews::Popup::DungeonUnlocked.Show([id](DungeonUnlockedPopupProperties& properties) { properties.dungeonId = id; });
}

GenerateOrderSystem::GenerateOrderSystem(Contexts& contexts)
    : ReactiveSystem(contexts.meta.CreateCollector(MetaMatcher::GenerateOrder)),
      metaContext(contexts.meta),
      configContext(contexts.config),
      openOrders(contexts.meta.GetGroup(MetaMatcher::Order)) {}

// One request at the start fills an empty board and tops up one that was loaded with too few
// orders.
void GenerateOrderSystem::Initialize() { metaContext.CreateEntity().SetGenerateOrder(true); }

bool GenerateOrderSystem::Filter(MetaEntity& request) { return request.isGenerateOrder(); }

void GenerateOrderSystem::Execute(const MetaEntities& requests) {
  for (MetaEntity& request : requests) {
    const auto [completed, required] = metaContext.orderObjective();
    // With 8 of 10 orders completed and 1 open, min(2, 3) - 1 asks for one more. A full board
    // gives 0 or less and the loop does not run. The count is taken anew for each request.
    const int missing = std::min(required - completed, kBoardSize) - static_cast<int>(openOrders.count());
    for (int i = 0; i < missing; ++i) GenerateOrder();
    request.Destroy();
  }
}

void GenerateOrderSystem::GenerateOrder() {
  constexpr int kKindsOfOre = 1;

  FillPossibleBoardObjectsBuffers(kKindsOfOre);
  // A dungeon without ores yields no order, and the request is still used up.
  if (candidates.empty()) return;

  // Dungeons beyond the table share its last row.
  const std::vector<OrderLevelData>& rows = ConfigManager::GetConfig("mn_main_order_config")->orderConfig().levels;
  const int level = std::min(CurrentDungeon(metaContext).dungeonLevel, static_cast<int>(rows.size()));
  // Dungeon levels count from 1 and rows from 0: level 12 in a table of 10 rows reads index 9. A
  // level of 0 or an empty table makes at() throw.
  const OrderRequirements requirements = FillRequirements(rows.at(level - 1), kKindsOfOre, false);

  MetaEntity& order = metaContext.CreateEntity();
  order.AddOrder(std::make_shared<OrderRequirements>(requirements));
  ConfigManager::AddUniqueId(order);
  order.SetPlantOrder(true);
  // The board listens for this mark, and a card reads the order's requirements and unique id when
  // it is set up, so both are added earlier.
  order.SetCustomerOrder(true);
}

void GenerateOrderSystem::FillPossibleBoardObjectsBuffers(int typeAmount) {
  candidates.clear();
  const std::vector<std::string> ores = OresOf(CurrentDungeon(metaContext));
  const size_t wanted = std::min<size_t>(typeAmount, ores.size());

  OrderedMap<std::string, int> orderCounts = CountOrdersByOre(metaContext);
  int highest = 0;
  for (const auto& [id, count] : orderCounts) highest = std::max(highest, count);

  // First the ores that nobody asks for, then all but the most asked for, then any.
  for (const int limit : {0, highest - 1, highest}) {
    for (const std::string& ore : ores) {
      // The rarer the demand, the heavier the weight. If A is in 2 open orders, B in 1 and C in
      // none, the first pass takes C alone with weight 3. Without C, the second pass takes B with
      // weight 2. The most wanted ore still weighs 1. Later passes add to the earlier ones, and
      // emplace leaves an ore that is already listed untouched.
      if (orderCounts[ore] <= limit) candidates.emplace(ore, static_cast<float>(highest - orderCounts[ore] + 1));
    }
    if (candidates.size() >= wanted) return;
  }
}

OrderRequirements GenerateOrderSystem::FillRequirements(const OrderLevelData& orderData, int amount,
                                                        bool isRichTrader) {
  const float factor = isRichTrader ? configContext.richTraderConfig().veggieFactor : 1;

  OrderRequirements requirements;
  for (int i = 0; i < amount && !candidates.empty(); ++i) {
    const std::string ore = DictionaryExtensions::GetWeightedRandom(candidates);
    // A drawn ore leaves the candidates, so an order never names the same ore twice. If they run
    // out, the order has fewer kinds than asked.
    candidates.erase(ore);
    const int drawn = Random::Range(orderData.orderMinReq, orderData.orderMaxReq);
    requirements[ore] = SaturatingCast(factor * static_cast<float>(drawn));
  }
  return requirements;
}

CompleteOrderSystem::CompleteOrderSystem(Contexts& contexts)
    : ReactiveSystem(contexts.meta.CreateCollector(
          MetaMatcher::AllOf(MetaMatcher::Order, MetaMatcher::CompleteOrder, MetaMatcher::CustomerOrder))),
      metaContext(contexts.meta) {}

bool CompleteOrderSystem::Filter(MetaEntity& order) { return order.hasCompleteOrder(); }

void CompleteOrderSystem::Execute(const MetaEntities& orders) {
  for (MetaEntity& order : orders) {
    const OrderRequirements requirements = OrderExtensions::GetOrderRequirements(order.order());
    // Checked order by order, because each completion empties the bag further: with 10 of an ore
    // and two marked orders for 6 each, the first is filled and the second loses its mark.
    if (IsAllRequirementsSatisfied(requirements)) {
      Complete(order, requirements);
    } else {
      // A card refuses to mark an order that already carries the mark, so removing it lets the
      // player try again.
      order.RemoveCompleteOrder();
    }
    TutorialEvents::OrderCompleted.SendEvent();
  }
}

void CompleteOrderSystem::Complete(MetaEntity& order, const OrderRequirements& requirements) {
  // The reward and the card's position are read first, as both come from the order that is
  // destroyed below.
  const double gold = OrderExtensions::GetOrderGoldReward(order);
  const Vector3 cardPosition = ToVector3(order.completeOrder().viewportPosition);

  for (const auto& [id, amount] : requirements) PlayerBagExtensions::SpendFromBag(metaContext, id, amount);
  // This only leaves a request. The open orders and the objective are counted when
  // GenerateOrderSystem runs, after the changes below.
  metaContext.CreateEntity().SetGenerateOrder(true);
  // The binding copies both numbers, so replacing the component in the next line does not disturb
  // them.
  const auto [completed, required] = metaContext.orderObjective();
  metaContext.ReplaceOrderObjective(completed + 1, required);
  ++metaContext.playerMetrics().data.completedOrder;
  if (gold > 0) {
    CurrencyExtensions::AddCurrency(metaContext, Constants::Currency::GOLD, gold,
                                    CurrencyEventData{"order_complete", "order_complete"});
  }
  order.Destroy();

  Celebrate(cardPosition, gold);
}

UnlockMultiOrderSystem::UnlockMultiOrderSystem(Contexts& contexts)
    : ReactiveSystem(contexts.meta.CreateCollector(MetaMatcher::PlayerLevel)),
      metaContext(contexts.meta),
      configContext(contexts.config) {}

// Once the flag is set, further level changes are ignored; nothing here takes it back.
bool UnlockMultiOrderSystem::Filter(MetaEntity&) { return !metaContext.isMultiOrderUnlocked(); }

void UnlockMultiOrderSystem::UnlockIfDue() {
  // Reaching the level is enough: an unlock level of 5 opens it at level 5.
  if (metaContext.playerLevel().currentLevel >= configContext.generalOrderConfig().multiOrderUnlockPlayerLevel) {
    metaContext.SetMultiOrderUnlocked(true);
  }
}
