/*
 * Turns what happens in the game into named analytics events. The Send methods shape their
 * arguments or the contexts' current data into an event, which TrackEvent passes on; milestone
 * levels go out by TrackMMPEvent instead. SetPayloads registers callbacks that read the contexts
 * when they are called, not when they are added. The popup subscription lasts from the constructor
 * to OnDestroy.
 */
#include "core/handlers/analytics_handler_service.h"

#include <fmt/format.h>

#include "base/json.h"
#include "base/text.h"
#include "core/config/config_manager.h"
#include "core/constants.h"
#include "ecs/config.h"
#include "ecs/game.h"
#include "ecs/meta.h"
#include "framework/ui/ui_layers.h"

namespace Events = Constants::Analytics;

AnalyticsHandlerService::AnalyticsHandlerService(IAnalyticsService& analytics)
    : analytics(analytics), metaContext(Contexts::sharedInstance().meta), gameContext(Contexts::sharedInstance().game) {
  UIPopupLayer::OnPopupOpen.Add(this, &AnalyticsHandlerService::OnPopupOpen);
}

// The popup event is static and can outlive the service, so the handler has to be removed before
// the object goes.
void AnalyticsHandlerService::OnDestroy() {
  UIPopupLayer::OnPopupOpen.Remove(this, &AnalyticsHandlerService::OnPopupOpen);
  Status = ServiceStatus::DESTROYED;
}

// Events are sent while the player's state is still being loaded, so what is not there yet reads as 0.
void AnalyticsHandlerService::SetPayloads() {
  // Takes a pointer to an int field of the metrics and gives a callback that reads that field each
  // time it is called. The inner lambda copies `counter`, because the parameter is gone once
  // `metric` returns.
  const auto metric = [this](int PlayerMetricsData::*counter) {
    return [this, counter] { return metaContext.hasPlayerMetrics() ? metaContext.playerMetrics().data.*counter : 0; };
  };
  analytics.AddToGamePayload("gold_amt", [this] { return GoldAmount(); });
  analytics.AddToGamePayload("mine_level", [this] { return MineLevel(); });
  // An id is text, so a missing dungeon reads as an empty string here.
  analytics.AddToGamePayload("mine_id",
                             [this] { return metaContext.hasCurrentDungeon() ? metaContext.currentDungeon().id : ""; });
  analytics.AddToGamePayload("mine_index", metric(&PlayerMetricsData::numberOfTimesPlayedCurrentMine));
  analytics.AddToGamePayload("total_orders", metric(&PlayerMetricsData::completedOrder));
}

// Finds the currency entity by its unique id. A missing entity and one without a currency
// component both read as 0.
double AnalyticsHandlerService::GoldAmount() const {
  const MetaEntityPtr gold = ContextsExtensions::GetEntityWithUniqueId(metaContext, Constants::Currency::GOLD);
  return gold && gold->hasCurrency() ? gold->currency().amount : 0;
}

// Goes from the current dungeon's id to its config, where the level is kept. A missing dungeon,
// config or dungeon component each gives 0.
int AnalyticsHandlerService::MineLevel() const {
  if (!metaContext.hasCurrentDungeon()) return 0;
  const ConfigEntityPtr dungeon = ConfigManager::GetConfig(metaContext.currentDungeon().id);
  return dungeon && dungeon->hasDungeonConfig() ? dungeon->dungeonConfig().dungeonLevel : 0;
}

void AnalyticsHandlerService::SendEconEarnEvent(const std::string& currency, const std::string& type, int amount,
                                                const std::string& itemId) {
  SendEconEvent(Events::ECON_EARN, currency, type, amount, itemId);
}

void AnalyticsHandlerService::SendEconSpendEvent(const std::string& currency, const std::string& type, int amount,
                                                 const std::string& itemId) {
  SendEconEvent(Events::ECON_SPEND, currency, type, amount, itemId);
}

// The amount is passed on as given and `key` alone tells the direction: earning 50 and spending 50
// both send 50 when the caller passes 50.
void AnalyticsHandlerService::SendEconEvent(const std::string& key, const std::string& currency,
                                            const std::string& type, int amount, const std::string& itemId) {
  TrackEvent(key, {{"currency", currency}, {"type", type}, {"item_id", itemId}, {"amount", amount}});
}

// Only the step is an argument. The rest is read from the player metrics, so they must exist and
// their shop fields be up to date before the call.
void AnalyticsHandlerService::SendIAPFunnelEvent(const std::string& step) {
  const PlayerMetricsData& metrics = metaContext.playerMetrics().data;
  TrackEvent(Events::IAP_FUNNEL, {{"shop_index", metrics.shopOpenIndex},
                                  {"source", metrics.shopSource},
                                  {"step", step},
                                  {"item_id", metrics.shopLastSelectedItem},
                                  {"items_pl", metrics.shopPurchasedPayloads},
                                  {"duration", metrics.shopDuration}});
}

// Has no data of its own: the mine's id, level and index come with the game payload.
void AnalyticsHandlerService::SendMineStartEvent() { TrackEvent(Events::MINE_START, {}); }

void AnalyticsHandlerService::SendMineEndEvent() {
  const DungeonStats& stats = gameContext.dungeonStats().data;
  TrackEvent(Events::MINE_END, {{"type", stats.endType},
                                {"total_enemies_killed", stats.numberOfKills},
                                {"duration", stats.duration},
                                {"backpack", ToJson(gameContext.bag().ores)},
                                {"booster_list", ToJson(stats.boosterList)}});
}

void AnalyticsHandlerService::SendUnlockItemEvent(const std::string& itemId, int level) {
  TrackEvent(Events::ITEM_UNLOCK, {{"item_id", itemId}, {"item_level", level}});
}

void AnalyticsHandlerService::SendUpgradeStatEvent(const std::string& statId, int level) {
  TrackEvent(Events::ITEM_UPGRADE, {{"stat_id", statId}, {"stat_level", level}});
}

void AnalyticsHandlerService::SendUnlockWorldEvent(const std::string& worldId) {
  TrackEvent(Events::UNLOCK_WORLD, {{"world_id", worldId}});
}

void AnalyticsHandlerService::SendLevelUp() {
  TrackEvent(Events::LEVEL_UP, {});
  // Expects the level to have been raised already, so the one completed is the one below: reaching
  // level 5 reports level 4.
  SendLevelCompleteEvent(metaContext.playerLevel().currentLevel - 1);
}

void AnalyticsHandlerService::SendLevelCompleteEvent(int level) {
  // A level outside the list is dropped silently. The level is part of the event's name, so if 10
  // is listed it goes out as `level_completed_10`.
  if (Contains(Events::LEVEL_COMPLETED_EVENT_LIST, level)) {
    analytics.TrackMMPEvent(fmt::format("level_completed_{}", level));
  }
}

// Takes the rewards as a map and turns them into JSON itself, unlike the bag and chest events,
// which get finished text.
void AnalyticsHandlerService::SendBoxOpenEvent(const std::string& boxId, const std::string& type,
                                               const OrderedMap<std::string, double>& rewards) {
  TrackEvent(Events::BOX_OPEN, {{"box_id", boxId}, {"type", type}, {"Rewards", ToJson(rewards)}});
}

void AnalyticsHandlerService::SendDailyRewardEvent(int day) { TrackEvent(Events::DAILY_REWARD, {{"reward_id", day}}); }

void AnalyticsHandlerService::SendTrainingBagOpenEvent(const std::string& bagId, const std::string& rewardJson) {
  TrackEvent(Events::TRAINING_BAG_OPEN, {{"bag_id", bagId}, {"rewards", rewardJson}});
}

void AnalyticsHandlerService::SendChestOpenEvent(const std::string& chestId, const std::string& rewardJson) {
  TrackEvent(Events::CHEST_OPEN, {{"chest_id", chestId}, {"rewards", rewardJson}});
}

void AnalyticsHandlerService::SendFTUEEvent(const std::string& screen) {
  // Sent as Basic, where the default of TrackEvent is Standard.
  if (analytics.GetSessionIndex() == 1) TrackEvent(Events::FTUE, {{"type", screen}}, AnalyticsEventType::Basic);
}

void AnalyticsHandlerService::OnPopupOpen(UIPopupLayer&, const PopupEventArgs& args) {
  // A popup with the id `shop` is reported as `shop_open`, and the session check of SendFTUEEvent
  // applies to it.
  SendFTUEEvent(args.popupId + "_open");
}

void AnalyticsHandlerService::SendUIClickEvent(const std::string& type) {
  TrackEvent(Events::UI_CLICK, {{"type", type}});
}

void AnalyticsHandlerService::TrackEvent(const std::string& key, const EventData& eventData, AnalyticsEventType type) {
  analytics.TrackCustomEvent(key, eventData, type);
}

std::string AnalyticsHandlerService::SerializeSendableEventJson(const OrderedMap<std::string, int>& entries) {
  // The entries a=1 and b=2 give {%Q%a%Q%:1,%Q%b%Q%:2}, and an empty map gives {}. Keys go in
  // unescaped.
  std::vector<std::string> members;
  for (const auto& [key, value] : entries) members.push_back(fmt::format("%Q%{}%Q%:{}", key, value));
  return "{" + Text::Join(members, ",") + "}";
}

float AnalyticsHandlerService::GetRemainingTimerForNewLife() const {
  const MetaEntityPtr energy = ContextsExtensions::GetEntityWithUniqueId(metaContext, Constants::Currency::ENERGY);
  if (!energy->hasCurrencyRecharge()) return 0;
  // `current` is the part of the wait already over: with a duration of 300 and a current of 120,
  // 180 remain.
  return energy->currencyRecharge().duration - energy->currencyRecharge().current;
}
