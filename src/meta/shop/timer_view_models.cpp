/*
 * Keeps the countdown texts of shop product cards current by listening to the product's meta
 * entity. Initialize finds that entity by unique id, registers the view model on it and shows the
 * present time; later changes arrive through the listener methods, and Destroy takes the
 * registration off again. The timed product formats the seconds that the event brings, while the
 * refreshing one ignores the event's values and works its time out anew from the entity.
 */
#include "meta/shop/timer_view_models.h"

#include "core/config/config_manager.h"
#include "core/game_services.h"
#include "ecs/config.h"
#include "framework/services/time/time_service.h"
#include "framework/utils/time_helper.h"

void TimedShopProductViewModel::Describe(Description<TimedShopProductViewModel>& d) {
  d.Base<ViewModelBase>();
  d.Property("RemainingTime", &TimedShopProductViewModel::remainingTime);
}

void TimedShopProductViewModel::Initialize(const Value& arg) {
  if (const std::string productId = arg.ToText(); !productId.empty()) config = ConfigManager::GetConfig(productId);
  if (!config) return;

  liveProduct = ContextsExtensions::GetEntityWithUniqueId(Contexts::sharedInstance().meta, config->uniqueId().id);
  if (!liveProduct) return;
  liveProduct->AddTimedShopProductListener(this);
  // Shows a time that is already on the entity at once, instead of leaving the text blank until
  // the next change.
  if (liveProduct->hasTimedShopProduct()) {
    OnTimedShopProduct(*liveProduct, liveProduct->timedShopProduct().remainingTime);
  }
}

void TimedShopProductViewModel::Destroy() {
  // Empties the field before anything else, so a second Destroy finds null and does nothing.
  const MetaEntityRef live = std::exchange(liveProduct, {});
  if (live && live->hasTimedShopProductListener()) live->RemoveTimedShopProductListener(this);
}

void TimedShopProductViewModel::OnTimedShopProduct(MetaEntity&, double seconds) {
  Announce("RemainingTime", remainingTime, TimeHelper::FormatTime(seconds));
}

void RefreshingShopProductViewModel::Describe(Description<RefreshingShopProductViewModel>& d) {
  d.Base<ViewModelBase>();
  d.Property("HasTimer", &RefreshingShopProductViewModel::hasTimer);
  d.Property("RemainingTime", &RefreshingShopProductViewModel::remainingTime);
}

void RefreshingShopProductViewModel::Initialize(const Value& arg) {
  // An empty id or a product without a live entity returns early and leaves the card without a
  // timer.
  Announce("HasTimer", hasTimer, false);
  const std::string productId = arg.ToText();
  if (productId.empty()) return;

  liveProduct = ContextsExtensions::GetEntityWithUniqueId(Contexts::sharedInstance().meta, productId);
  if (!liveProduct) return;
  liveProduct->AddRefreshingShopProductListener(this);
  liveProduct->AddRewardedRefreshTimeListener(this);
  UpdateTimer();
}

void RefreshingShopProductViewModel::Destroy() {
  const MetaEntityRef live = std::exchange(liveProduct, {});
  if (live && live->hasRefreshingShopProductListener()) live->RemoveRefreshingShopProductListener(this);
  if (live && live->hasRewardedRefreshTimeListener()) live->RemoveRewardedRefreshTimeListener(this);
}

void RefreshingShopProductViewModel::UpdateTimer() {
  const std::optional<double> seconds = SecondsLeft();
  if (seconds) {
    const std::string text = TimeHelper::FormatTimeChars(*seconds, /*showDays=*/true, /*detailDepth=*/2);
    // A change that formats to the same text is not announced again.
    if (text != remainingTime) Announce("RemainingTime", remainingTime, text);
  }
  // Comes after the text, so that a timer that is just appearing already has its new text. Without
  // a time the old text stays and HasTimer turns false.
  Announce("HasTimer", hasTimer, seconds.has_value());
}

std::optional<double> RefreshingShopProductViewModel::SecondsLeft() const {
  if (!liveProduct) return std::nullopt;
  if (liveProduct->hasRefreshingShopProduct()) {
    // The refresh date wins when the entity has both components. A date 90 seconds ahead of the
    // service's UTC time gives 90.
    return (liveProduct->refreshingShopProduct().nextRefreshDate - GameServices::Time().UtcNow()).TotalSeconds();
  }
  if (liveProduct->hasRewardedRefreshTime()) return liveProduct->rewardedRefreshTime().remainingTime;
  return std::nullopt;
}
