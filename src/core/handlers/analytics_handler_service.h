// The game's analytics vocabulary: one method for each event. It also supplies the game payload, and
// reports every popup that opens in the player's first session.
#pragma once

#include <string>

#include "ecs/fwd.h"
#include "framework/services/analytics/analytics.h"

class UIPopupLayer;
struct PopupEventArgs;

class AnalyticsHandlerService : public AbstractService {
 public:
  explicit AnalyticsHandlerService(IAnalyticsService& analytics);

  void OnInit() override { Status = ServiceStatus::INITIALIZED; }
  void OnDestroy() override;

  // Events sent before this carry no game payload.
  void SetPayloads();

  // `type` tells where the currency came from or went.
  void SendEconEarnEvent(const std::string& currency, const std::string& type, int amount, const std::string& itemId);
  void SendEconSpendEvent(const std::string& currency, const std::string& type, int amount, const std::string& itemId);
  // Reads the shop's fields of the player metrics.
  void SendIAPFunnelEvent(const std::string& step);

  void SendMineStartEvent();
  // Needs the run's stats and bag, so send it before the run is destroyed.
  void SendMineEndEvent();

  void SendUnlockItemEvent(const std::string& itemId, int level);
  void SendUpgradeStatEvent(const std::string& statId, int level);
  void SendUnlockWorldEvent(const std::string& worldId);
  void SendLevelUp();
  // Only for the milestone levels.
  void SendLevelCompleteEvent(int level);

  void SendBoxOpenEvent(const std::string& boxId, const std::string& type,
                        const OrderedMap<std::string, double>& rewards);
  void SendDailyRewardEvent(int day);
  // `rewardJson` is the text of RewardHelper::GetRewardJson, and is sent as it stands.
  void SendTrainingBagOpenEvent(const std::string& bagId, const std::string& rewardJson);
  void SendChestOpenEvent(const std::string& chestId, const std::string& rewardJson);

  // Only in the first session.
  void SendFTUEEvent(const std::string& screen);
  void SendUIClickEvent(const std::string& type);

  void TrackEvent(const std::string& key, const EventData& eventData,
                  AnalyticsEventType type = AnalyticsEventType::Standard);

  // A JSON object with %Q% in place of each quote mark.
  static std::string SerializeSendableEventJson(const OrderedMap<std::string, int>& entries);
  // Seconds until the next energy; 0 while it is not recharging.
  float GetRemainingTimerForNewLife() const;

 private:
  void OnPopupOpen(UIPopupLayer& sender, const PopupEventArgs& args);
  void SendEconEvent(const std::string& key, const std::string& currency, const std::string& type, int amount,
                     const std::string& itemId);
  double GoldAmount() const;
  int MineLevel() const;

  IAnalyticsService& analytics;
  MetaContext& metaContext;
  GameContext& gameContext;
};
