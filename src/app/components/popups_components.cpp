/*
 * Adds the reward popup with the view models of the rewards, then the settings, upgrade and other
 * general popups.
 */
#include "app/components/components.h"
#include "ui/popups/meta_popups.h"
#include "ui/popups/settings_popup.h"
#include "ui/rewards/bonus_reward_view_model.h"
#include "ui/rewards/reward_cards.h"
#include "ui/rewards/reward_popup.h"
#include "ui/rewards/reward_view_models.h"

void RegisterPopupComponents(ComponentRegistry& registry) {
  registry.Add<RewardPopup, RewardChestAnimation, BonusRewardViewModel>();
  registry.Add<RewardsViewModel, RewardViewModel, ShopRewardViewModel, StatRewardViewModel, ChestViewModel>();
  registry
      .Add<CurrencyRewardViewModel, ItemRewardViewModel, StatTokenRewardViewModel, SelectStatTokenRewardViewModel>();

  // This is not the list of every popup: the dungeon ones are in RegisterScreenComponents, and the
  // shop and item ones in RegisterShopComponents.
  registry.Add<SettingsPopup, GenericPopup, StatsUpgradePopup, StatUpgradePopup, LevelUpPopup, FortuneWheelPopup,
               DailyRewardPopup, WorldUnlockedPopup, TrainingCardPopup, ResizeRectTransform>();
}
