/*
 * Turns reward records and config ids into the values that templates bind to. An Initialize takes
 * the bound argument, looks up its configuration, fills the fields and then raises their names, so
 * a template that reads one value on a change finds the others already set. RewardViewModel and
 * ShopRewardViewModel differ in where the id comes from and share Fill for the rest. The lookups
 * return null for an unknown id, and several methods here use the result directly, so their
 * callers must pass configured ids.
 */
#include "ui/rewards/reward_view_models.h"

#include "base/number_format.h"
#include "core/config/config_manager.h"
#include "ecs/config.h"
#include "host/animation/tween.h"
#include "ui/kit/sprite_loader.h"

// An unknown id gives an empty sprite too, so this can be called without checking the id first.
// The tests run in this order because each relies on the one before.
SpriteRef ConfigPicture(const std::string& configId) {
  const ConfigEntityPtr config = ConfigManager::GetConfig(configId);
  if (!config || !config->hasInfo() || config->info().image.empty()) return {};
  return SpriteLoader::GetSprite(config->info().image);
}

// Asks for the value only when there is one, so a binding that has been cleared comes out as null.
std::shared_ptr<RewardData> RewardOf(const Value& arg) {
  return arg.HasValue() ? arg.Get<std::shared_ptr<RewardData>>() : nullptr;
}

void RewardsViewModel::Describe(Description<RewardsViewModel>& d) {
  d.Base<ViewModelBase>();
  d.Field("forceShowRewardContent", &RewardsViewModel::forceShowRewardContent);
  d.Property("CanShowChest", &RewardsViewModel::canShowChest);
  d.Property("IsChest", &RewardsViewModel::isChest);
  d.Property("ChestImage", &RewardsViewModel::chestImage);
  d.Property("Rewards", &RewardsViewModel::rewards);
}

void RewardsViewModel::Initialize(const Value& arg) {
  const RewardsData* record = arg.As<RewardsData>();
  isChest = record && !record->chestId.empty();
  // Forcing the content keeps IsChest true and turns off only CanShowChest. A template can thus
  // still tell that the rewards come from a chest while it lists them.
  canShowChest = isChest && !forceShowRewardContent;
  if (isChest) chestImage = ConfigPicture(record->chestId);
  if (record) {
    rewards = record->GetRewardsList();
  } else {
    chestImage = {};
    rewards.clear();
  }
  for (const char* name : {"CanShowChest", "IsChest", "ChestImage", "Rewards"}) OnPropertyChanged(name);
}

void RewardKindViewModel::Describe(Description<RewardKindViewModel>& d) {
  d.Base<ViewModelBase>();
  d.Property("RewardData", &RewardKindViewModel::rewardData);
  d.Property("Id", &RewardKindViewModel::id);
  d.Property("Name", &RewardKindViewModel::name);
  d.Property("Amount", &RewardKindViewModel::amount);
  d.Property("AmountNumber", &RewardKindViewModel::amountNumber);
  d.Property("Sprite", &RewardKindViewModel::sprite);
  d.Property("IsCurrency", &RewardKindViewModel::isCurrency);
  d.Property("IsStat", &RewardKindViewModel::isStat);
  d.Property("IsItem", &RewardKindViewModel::isItem);
  d.Property("IsTrainingCard", &RewardKindViewModel::isTrainingCard);
}

// Needs id and rewardData set beforehand, and a configuration that has info, since both are read
// without a check. Name and picture come from the configuration, the amount from the reward.
void RewardKindViewModel::Fill() {
  const ConfigEntity& config = *ConfigManager::GetConfig(id);
  name = config.info().name;
  amount = NumberFormat::Shortest(Require(rewardData, "The reward").amount);
  if (!config.info().image.empty()) sprite = ConfigPicture(id);
  for (const char* member : {"Id", "Sprite", "Name", "Amount", "AmountNumber", "RewardData"}) OnPropertyChanged(member);

  isCurrency = config.hasCurrencyConfig();
  isStat = config.hasStatTokenConfig();
  // Something with both an item and a stat token configuration counts as a stat only: IsStat is
  // true and IsItem false, so the two looks are not picked together.
  isItem = config.hasItemConfig() && !isStat;
  isTrainingCard = config.hasTrainingConfig();
  // The kinds are raised after the values, so a look that a flag switches on finds the name,
  // amount and picture ready.
  AnnounceKinds();
}

// Lowers the flags before raising the empty reward, so the looks picked by kind are switched off
// by the time RewardData is seen as null.
void RewardKindViewModel::Destroy() {
  rewardData = nullptr;
  id.clear();
  isCurrency = isStat = isItem = isTrainingCard = false;
  AnnounceKinds();
  OnPropertyChanged("RewardData");
}

void RewardKindViewModel::AnnounceKinds() {
  for (const char* flag : {"IsCurrency", "IsStat", "IsItem", "IsTrainingCard"}) OnPropertyChanged(flag);
}

void RewardViewModel::Describe(Description<RewardViewModel>& d) {
  d.Base<RewardKindViewModel>();
  d.Property("IsSelecStatToken", &RewardViewModel::isSelecStatToken);
}

void RewardViewModel::Initialize(const Value& arg) {
  rewardData = RewardOf(arg);
  // A null reward changes nothing and raises nothing; the tile keeps what it showed.
  if (!rewardData) return;

  id = rewardData->id;
  // A choice is named by a stat and a rarity, joined by a colon, and has no configuration under
  // that id. Fill would dereference null for it, so it is kept away from that path.
  const bool isChoice = !ConfigManager::HasConfig(id);
  if (isChoice) {
    // After another choice the flag does not change, so only this reaches the card.
    OnPropertyChanged("RewardData");
  } else {
    Fill();
  }
  Announce("IsSelecStatToken", isSelecStatToken, isChoice);
}

void ShopRewardViewModel::Initialize(const Value& arg) {
  if (!arg.HasValue()) return;
  const auto& [rowId, reward] = arg.Get<std::pair<std::string, std::shared_ptr<RewardData>>>();
  if (rowId.empty()) return;

  // The id is that of the row, not the one inside the reward, and it decides the name, picture and
  // kind.
  id = rowId;
  rewardData = reward;
  if (ConfigManager::HasConfig(id)) Fill();
}

void StatRewardViewModel::Describe(Description<StatRewardViewModel>& d) {
  d.Base<ViewModelBase>();
  d.Field("container", &StatRewardViewModel::container);
  d.Property("StatId", &StatRewardViewModel::statId);
  d.Property("Name", &StatRewardViewModel::name);
  d.Property("StatValue", &StatRewardViewModel::statValue);
  d.Property("Image", &StatRewardViewModel::image);
}

// The stat must have a configuration with info, as its name is read without a check. A missing
// image alone is fine and gives an empty picture.
void StatRewardViewModel::Initialize(const Value& arg) {
  std::tie(statId, statValue) = arg.Get<std::pair<std::string, int>>();
  image = ConfigPicture(statId);
  name = ConfigManager::GetConfig(statId)->info().name;
  for (const char* member : {"StatId", "Image", "Name", "StatValue"}) OnPropertyChanged(member);
}

void StatRewardViewModel::SetValue(int value, bool isAnimated) {
  constexpr float kCountSeconds = 0.3f;
  const auto show = [this](int shown) { Announce("StatValue", statValue, shown); };

  // Ends a count still under way, which would otherwise go on writing its own numbers over the new
  // value. The next count starts from what is shown: if the tile stands at 14 when 30 arrives, it
  // runs from 14 to 30 in 0.3 seconds. Until it is done, GetValue returns the number on show, not
  // the target.
  Tweens::KillAll(*this);
  if (!isAnimated) return show(value);
  Tweens::Between(*this, statValue, value, kCountSeconds, show);
}

// Grows for 0.5 seconds, holds for 0.5 and shrinks for 0.2, so 1.2 seconds in all. It ends at a
// scale of exactly 1, whatever the scale was at the start.
void StatRewardViewModel::Highlight() {
  Tweens::Sequence(*container)
      .Append(Tweens::ScaleTo(*container, Vector3(1.2f), 0.5f))
      .AppendInterval(0.5f)
      .Append(Tweens::ScaleTo(*container, Vector3(1), 0.2f));
}

void ChestViewModel::Describe(Description<ChestViewModel>& d) {
  d.Base<ViewModelBase>();
  d.Property("Id", &ChestViewModel::id);
  d.Property("IsChest", &ChestViewModel::isChest);
  d.Property("IsTrainingCard", &ChestViewModel::isTrainingCard);
  d.Property("Image", &ChestViewModel::image);
  d.Property("StatImage", &ChestViewModel::statImage);
  d.Property("Rarity", &ChestViewModel::rarity);
}

void ChestViewModel::Initialize(const Value& arg) {
  id = arg.Get<std::string>();
  const ConfigEntity& config = *ConfigManager::GetConfig(id);
  isTrainingCard = config.hasTrainingCardConfig();
  // Whatever is not a training card is shown as a chest; the configuration is not asked whether it
  // is one.
  isChest = !isTrainingCard;
  if (!config.info().image.empty()) image = ConfigPicture(id);
  // Only a training card is asked for its stat and rarity. The stat type serves as a config id
  // itself, and its picture is the stat's own.
  if (isTrainingCard) {
    statImage = ConfigPicture(config.trainingCardConfig().statType);
    rarity = config.itemRarityConfig().value;
  }
  for (const char* name : {"Id", "IsChest", "IsTrainingCard", "Image", "Rarity", "StatImage"}) OnPropertyChanged(name);
}
