/*
 * Turns currency ids into rich text and rewards into queued popups. Both forms of ShowRewardPopup
 * end in the one that takes a record, which logs the rewards, queues the popups and then stores
 * the record in the player's metrics. Popups, metrics and caller share that one record, so a later
 * change to it reaches them all.
 */
#include "ui/kit/ui_helper.h"

#include "core/config/config_manager.h"
#include "core/game_services.h"
#include "ecs/config.h"
#include "ecs/meta.h"
#include "framework/actions/popup_actions.h"
#include "framework/script/function_data.h"
#include "framework/utils/dbg.h"
#include "framework/utils/number_extensions.h"
#include "meta/rewards/reward_extensions.h"
#include "ui/kit/ui_views.h"

namespace {

// The wait is queued behind the show, so that a popup pushed next starts only when this one has
// closed.
template <class Properties, class Change>
void QueuePopup(const UIPopupShortcut<Properties>& popup, Change change) {
  ActionQueue& queue = GameServices::ActionQueue().DefaultQueue();
  queue.Push<ShowPopupAction>(popup, UpdateProperties<Properties>(change));
  queue.Push<WaitForClosePopupAction>(popup);
}

}  // namespace

std::string UIHelper::GetCurrencyRichText(const std::string& currencyId) {
  const ConfigEntityPtr config = ConfigManager::GetConfig(currencyId);
  return config ? "<sprite name=\"" + config->currencyConfig().textSprite + "\">" : "";
}

std::string UIHelper::FormatCurrency(const std::string& currencyId, double amount) {
  return GetCurrencyRichText(currencyId) + " " + NumberExtensions::FormatNumber(amount);
}

std::shared_ptr<RewardsData> UIHelper::ShowRewardPopup(std::shared_ptr<RewardsData> rewardsData, bool showSummary) {
  const RewardsData& rewards = Require(rewardsData, "The rewards to show");
  for (const auto& [id, reward] : rewards.allRewards) Dbg::Log("Reward: {0} {1}", id, reward->amount);

  // With nothing to show no popup is queued, yet the record is still stored and returned.
  if (rewards.HasAnyReward()) {
    const bool hasSummary = showSummary && rewards.allRewards.size() > 1;
    // The change may run after this call has returned, so it captures the shared pointer and not
    // the local reference.
    QueuePopup(UIViews::Popup::Reward, [rewardsData, hasSummary](RewardPopupProperties& properties) {
      properties.chestId = rewardsData->chestId;
      properties.RewardsData = rewardsData;
      properties.showSummary = hasSummary;
    });
    if (!rewards.statTokens.empty()) {
      QueuePopup(UIViews::Popup::LevelUp,
                 [rewardsData](LevelUpPopupProperties& properties) { properties.RewardsData = rewardsData; });
    }
  }
  // Only now, though an idle queue has already put the popup up: the popup reads its properties, and what
  // adds to the shown record (the bonus, a token's pick) comes later.
  Contexts::sharedInstance().meta.playerMetrics().data.currentRewardsData = rewardsData;
  return rewardsData;
}

std::shared_ptr<RewardsData> UIHelper::ShowRewardPopup(std::vector<FunctionData> functionsData, bool showSummary) {
  const auto rewardsData = std::make_shared<RewardsData>();
  // Every function adds to the same record, so several of them lead to one popup. The pointer is
  // to this call's own copy.
  for (FunctionData& run : functionsData) RewardHelper::GetRewardData(&run, rewardsData);
  return ShowRewardPopup(rewardsData, showSummary);
}
