// The game's panels and popups by id, each with the record that says how it is to be shown:
//   UIViews::Popup::Shop.Show([](ShopPopupProperties& properties) { properties.source = "refill"; });
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ecs/fwd.h"
#include "ecs/records/rewards.h"
#include "framework/ui/ui_control_module.h"
#include "host/draw/sprite.h"

// The widgets of the currency bar.
enum class Currency { EventTicket = 1, Gold = 2, Diamond = 4, Settings = 8 };
// The values are separate bits and the trait below marks the enum as a set of flags, so a further
// widget must take the next power of two, 16.
BOOST_DESCRIBE_ENUM(Currency, EventTicket, Gold, Diamond, Settings)
template <>
inline constexpr bool kIsFlagsEnum<Currency> = true;

// Gold | Diamond is 2 | 4 = 6. A scoped enum has no such operator of its own, hence the casts
// through int.
constexpr Currency operator|(Currency a, Currency b) {
  return static_cast<Currency>(static_cast<int>(a) | static_cast<int>(b));
}
// Tests a set for a widget: for the set 6, & Gold gives 2 and & Settings gives 0. The result is a
// Currency again, which doesn't convert to bool and has to be compared or cast.
constexpr Currency operator&(Currency a, Currency b) {
  return static_cast<Currency>(static_cast<int>(a) & static_cast<int>(b));
}

struct CurrencyPanelProperties : UIPanelProperties {
  // All four bits, 1 + 2 + 4 + 8 = 15, so a caller that sets nothing asks for the whole bar.
  Currency currencies = Currency::EventTicket | Currency::Gold | Currency::Diamond | Currency::Settings;
  bool isButtonsInteractable = true;
};
// Boost.Describe knows just the members named in this list, so a field added to the struct has to
// be added here too before reflection can reach it.
BOOST_DESCRIBE_STRUCT(CurrencyPanelProperties, (UIPanelProperties), (currencies, isButtonsInteractable))

struct OrdersPanelProperties : UIPanelProperties {
  bool showShop = true;
  bool showGoldenTV = true;
  // Off unless a caller asks for it, unlike the two above.
  bool showHeroBot = false;
};
BOOST_DESCRIBE_STRUCT(OrdersPanelProperties, (UIPanelProperties), (showShop, showGoldenTV, showHeroBot))

struct LevelBottomPanelProperties : UIPanelProperties {
  // A set of flags like Currency, by the trait below the struct, so a second button would take the
  // value 2.
  enum class Buttons { Bar = 1 };
  BOOST_DESCRIBE_NESTED_ENUM(Buttons, Bar)

  Buttons buttons = Buttons::Bar;
};
BOOST_DESCRIBE_STRUCT(LevelBottomPanelProperties, (UIPanelProperties), (buttons))
template <>
inline constexpr bool kIsFlagsEnum<LevelBottomPanelProperties::Buttons> = true;

struct GenericPopupProperties : UIPopupProperties {
  std::string title;
  std::string text;
  std::string buttonText;
  // Left out of the description below, so code that works through reflection sees only the three
  // strings.
  Callback onBeforeDisappear;
};
BOOST_DESCRIBE_STRUCT(GenericPopupProperties, (UIPopupProperties), (title, text, buttonText))

struct ShopPopupProperties : UIPopupProperties {
  // Where the shop was opened from, for analytics.
  std::string source;
  // The category to scroll to; empty is the top.
  std::string category;
};
BOOST_DESCRIBE_STRUCT(ShopPopupProperties, (UIPopupProperties), (source, category))

struct ShopConfirmationPopupProperties : UIPopupProperties {
  std::string name;
  // Shown when there is no sprite.
  std::vector<std::shared_ptr<RewardData>> rewards;
  SpriteRef sprite;
  std::string costCurrency;
  double costAmount = 0;
  // Left out of the description as well, like the callback of the generic popup.
  Callback purchase;
};
BOOST_DESCRIBE_STRUCT(ShopConfirmationPopupProperties, (UIPopupProperties),
                      (name, rewards, sprite, costCurrency, costAmount))

struct RewardPopupProperties : UIPopupProperties {
  // The chest that is opened before the cards, if any.
  std::string chestId;
  // The leading :: is needed because the member bears the name of its type. The pointer shares the
  // record, so what is added to it after the popup was queued is seen here too.
  std::shared_ptr<::RewardsData> RewardsData;
  // UIHelper::ShowRewardPopup sets it only when a summary was asked for and the record holds more
  // than one reward.
  bool showSummary = false;
};
BOOST_DESCRIBE_STRUCT(RewardPopupProperties, (UIPopupProperties), (chestId, RewardsData, showSummary))

struct LevelUpPopupProperties : UIPopupProperties {
  // The same record as the reward popup's when UIHelper::ShowRewardPopup queues both.
  std::shared_ptr<::RewardsData> RewardsData;
};
BOOST_DESCRIBE_STRUCT(LevelUpPopupProperties, (UIPopupProperties), (RewardsData))

struct DungeonsPopupProperties : UIPopupProperties {
  bool isEndScreen = false;
};
BOOST_DESCRIBE_STRUCT(DungeonsPopupProperties, (UIPopupProperties), (isEndScreen))

struct DungeonUnlockedPopupProperties : UIPopupProperties {
  std::string dungeonId;
};
BOOST_DESCRIBE_STRUCT(DungeonUnlockedPopupProperties, (UIPopupProperties), (dungeonId))

struct WorldUnlockedPopupProperties : UIPopupProperties {
  std::string oldWorldId;
  std::string worldId;
};
BOOST_DESCRIBE_STRUCT(WorldUnlockedPopupProperties, (UIPopupProperties), (oldWorldId, worldId))

struct ItemPopupPropertoes : UIPopupProperties {
  std::string itemId;
};
BOOST_DESCRIBE_STRUCT(ItemPopupPropertoes, (UIPopupProperties), (itemId))

struct StatUpgradePopupProperties : UIPopupProperties {
  std::string statId;
};
BOOST_DESCRIBE_STRUCT(StatUpgradePopupProperties, (UIPopupProperties), (statId))

struct TrainingCardPopupProperties : UIPopupProperties {
  // Refers to the entity itself, where the item and stat records above carry an id.
  MetaEntityRef trainingCardEntity;
};
BOOST_DESCRIBE_STRUCT(TrainingCardPopupProperties, (UIPopupProperties), (trainingCardEntity))

namespace UIViews::Panel {
// A shortcut ties an id to the type of its properties, so a change written for another record
// fails to compile. As inline constants they are one object each for the whole program, whichever
// files include this header.
inline constexpr UIPanelShortcut<UIPanelProperties> Joystick{"joystick_panel"};
inline constexpr UIPanelShortcut<UIPanelProperties> InGame{"in_game_panel"};
// Inside this namespace the name hides the enum, which has to be written ::Currency from here on.
inline constexpr UIPanelShortcut<CurrencyPanelProperties> Currency{"currency_panel"};
inline constexpr UIPanelShortcut<OrdersPanelProperties> Orders{"orders_panel"};
}  // namespace UIViews::Panel

namespace UIViews::Popup {
// A popup with nothing of its own to configure uses the base record directly.
inline constexpr UIPopupShortcut<UIPopupProperties> Pause{"pause_popup"};
inline constexpr UIPopupShortcut<GenericPopupProperties> Generic{"generic_popup"};
inline constexpr UIPopupShortcut<ShopPopupProperties> Shop{"shop_popup"};
inline constexpr UIPopupShortcut<UIPopupProperties> ShopPurchasing{"shop_purchasing_popup"};
inline constexpr UIPopupShortcut<UIPopupProperties> Settings{"settings_popup"};
// Follows Reward in the queue when the granted record has stat tokens.
inline constexpr UIPopupShortcut<LevelUpPopupProperties> LevelUp{"level_up_popup"};
inline constexpr UIPopupShortcut<DungeonsPopupProperties> Dungeons{"dungeons_popup"};
inline constexpr UIPopupShortcut<UIPopupProperties> CompleteDungeon{"complete_dungeon_popup"};
inline constexpr UIPopupShortcut<DungeonUnlockedPopupProperties> DungeonUnlocked{"dungeon_unlocked_popup"};
inline constexpr UIPopupShortcut<UIPopupProperties> FortuneWheel{"fortune_wheel_popup"};
inline constexpr UIPopupShortcut<ShopConfirmationPopupProperties> ShopConfirmation{"shop_confirmation_popup"};
inline constexpr UIPopupShortcut<RewardPopupProperties> Reward{"reward_popup"};
inline constexpr UIPopupShortcut<UIPopupProperties> DailyReward{"daily_reward_popup"};
inline constexpr UIPopupShortcut<ItemPopupPropertoes> Item{"item_popup"};
inline constexpr UIPopupShortcut<UIPopupProperties> Items{"items_popup"};
inline constexpr UIPopupShortcut<WorldUnlockedPopupProperties> WorldUnlocked{"world_unlocked_popup"};
inline constexpr UIPopupShortcut<UIPopupProperties> StatsUpgrade{"stats_upgrade_popup"};
inline constexpr UIPopupShortcut<StatUpgradePopupProperties> StatUpgrade{"stat_upgrade_popup"};
}  // namespace UIViews::Popup
