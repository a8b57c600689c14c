/*
 * Presents the bonus offer of the reward summary and grants it. Initialize unpacks the offer and
 * its price; at a price of zero or more it also listens for currency changes and brings up the
 * diamond panel. Both buttons lead to Purchase, which credits the item or the stat, writes it into
 * the current rewards record and remembers the offer, so that CanGrant refuses it afterwards.
 */
#include "ui/rewards/bonus_reward_view_model.h"

#include "base/math.h"
#include "core/config/config_manager.h"
#include "core/game_services.h"
#include "dungeon/stats/unit_stat_extensions.h"
#include "ecs/config.h"
#include "ecs/contexts.h"
#include "ecs/meta.h"
#include "framework/actions/popup_actions.h"
#include "meta/currencies/currency_extensions.h"
#include "meta/items/item_extensions.h"
#include "meta/rewards/reward_extensions.h"
#include "ui/kit/ui_helper.h"
#include "ui/rewards/reward_popup.h"

namespace {

constexpr char kPriceCurrency[] = "diamond";

MetaContext& Meta() { return Contexts::sharedInstance().meta; }

// The shared pointer keeps the record alive until the popup is shown, and tokens added to the same
// record before then are seen as well.
void QueueLevelUpPopup(const std::shared_ptr<RewardsData>& record) {
  ActionQueue& queue = GameServices::ActionQueue().DefaultQueue();
  queue.Push<ShowPopupAction>(
      UIViews::Popup::LevelUp.ID(),
      UpdateProperties<LevelUpPopupProperties>([record](auto& properties) { properties.RewardsData = record; }));
  queue.Push<WaitForClosePopupAction>(UIViews::Popup::LevelUp.ID());
}

}  // namespace

void BonusRewardViewModel::Describe(Description<BonusRewardViewModel>& d) {
  d.Base<ViewModelBase>();
  d.Property("RewardData", &BonusRewardViewModel::rewardData);
  d.Property("Price", &BonusRewardViewModel::price);
  d.Property("IsRewarded", &BonusRewardViewModel::isRewarded);
  d.Property("IsAffordable", &BonusRewardViewModel::isAffordable);
  d.Property("PriceString", &BonusRewardViewModel::priceString);
  d.Property("IsTaken", &BonusRewardViewModel::IsTaken);
  d.Handler("OnDiamondClick", &BonusRewardViewModel::OnDiamondClick);
  d.Handler("OnRewardedClick", &BonusRewardViewModel::OnRewardedClick);
}

void BonusRewardViewModel::Initialize(const Value& arg) {
  std::tie(rewardData, price) = arg.Get<std::pair<std::shared_ptr<RewardData>, double>>();
  // A price of -1 marks a free offer. Zero does not: it takes the diamond path.
  isRewarded = price < 0;
  isAffordable = CurrencyExtensions::CanAfford(Meta(), kPriceCurrency, price);
  priceString = UIHelper::FormatCurrency(kPriceCurrency, price);
  // The members were assigned directly, so their changes are notified by hand, and only once all
  // are set. IsTaken belongs here because it compares the offer that has just been replaced.
  for (const char* name : {"RewardData", "Price", "IsRewarded", "IsAffordable", "PriceString", "IsTaken"}) {
    OnPropertyChanged(name);
  }
  if (isRewarded) return;

  // A repeated Initialize keeps the listener it has, so one change is not reported twice.
  if (!currencyListener) {
    currencyListener = Meta().CreateEntity();
    currencyListener->AddAnyCurrencyListener(this);
  }
  UIViews::Panel::Currency.Show([](CurrencyPanelProperties& panel) {
    panel.priority = UIPanelPriority::Top;
    panel.currencies = Currency::Diamond;
  });
}

void BonusRewardViewModel::Destroy() {
  // The member is emptied before the entity is destroyed, so a second call finds nothing to do.
  if (const MetaEntityRef listener = std::exchange(currencyListener, {})) listener->Destroy();
}

void BonusRewardViewModel::OnAnyCurrency(MetaEntity&, double) {
  Announce("IsAffordable", isAffordable, CurrencyExtensions::CanAfford(Meta(), kPriceCurrency, price));
}

void BonusRewardViewModel::OnDiamondClick() {
  // Checked before paying, so an offer that is taken or cannot be granted costs nothing.
  if (!CanGrant()) return;
  // Asks for the balance at the moment of the click instead of using the last announced
  // isAffordable.
  if (!CurrencyExtensions::CanAfford(Meta(), kPriceCurrency, price)) {
    return UIViews::Popup::Shop.Show([](ShopPopupProperties& shop) {
      shop.source = "bonus_reward";
      shop.category = "shop_category_diamonds";
    });
  }

  CurrencyExtensions::SpendCurrency(Meta(), kPriceCurrency, price);
  Purchase();
  Object().GetComponentInParents<RewardPopup>()->ShowBonusRewardContent();
}

void BonusRewardViewModel::Purchase() {
  // Repeated here because OnRewardedClick arrives without any check of its own.
  if (!CanGrant()) return;

  const std::string& id = rewardData->id;
  const ConfigEntity& config = *ConfigManager::GetConfig(id);
  const std::shared_ptr<RewardsData> current = Meta().playerMetrics().data.currentRewardsData;
  RewardsData& record = Require(current, "The rewards on show");
  // Marked as taken before anything is credited, so a call that came in during the grant would
  // stop at CanGrant.
  takenOffer = rewardData;

  if (config.hasItemConfig()) {
    const int pieces = SaturatingCast<int>(rewardData->amount);
    ItemExtensions::AddItem(Meta(), id, pieces);
    RewardHelper::AddItemReward(record, id, pieces);
  } else {
    // A record that came with a token has its popup queued already.
    const bool isFirstToken = record.statTokens.empty();
    UnitStatExtensions::AddPermanentStat(Meta(), config.statTokenConfig().statId, config.statTokenConfig().statValue);
    // The test for the first token has to be made before this call, which adds one to the record.
    RewardHelper::AddStatTokenReward(record, id, 1);
    if (isFirstToken) QueueLevelUpPopup(current);
  }
  OnPropertyChanged("IsTaken");
}

// Refuses a missing or taken offer, an unknown id, and a configuration that is neither item nor
// stat token. Purchase relies on the last point: whatever is not an item is read as a token.
bool BonusRewardViewModel::CanGrant() const {
  if (!rewardData || IsTaken()) return false;
  const ConfigEntityPtr config = ConfigManager::GetConfig(rewardData->id);
  return config && (config->hasItemConfig() || config->hasStatTokenConfig());
}
