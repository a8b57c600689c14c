/*
 * Fills the cards that show rewards and plays their entrance. Initialize takes the reward out of
 * its argument and calls the subclass's Present, which looks up the configuration, sets and
 * announces texts and pictures, and starts the reveal; without a suitable configuration it stops
 * early. StartReveal ends the previous animation and runs the subclass's Animate as a routine, in
 * which the shared Reveal pops in pictures and captions before a currency or item card counts up.
 * The selection card also grants the stat token that is picked.
 */
#include "ui/rewards/reward_cards.h"

#include "base/text.h"
#include "core/config/config_manager.h"
#include "dungeon/stats/unit_stat_extensions.h"
#include "ecs/config.h"
#include "ecs/contexts.h"
#include "ecs/meta.h"
#include "framework/lifecycle/lifecycle_service.h"
#include "framework/services/app_services.h"
#include "framework/ui/flying_object_module.h"
#include "framework/utils/dbg.h"
#include "framework/utils/number_extensions.h"
#include "host/draw/camera.h"
#include "host/log.h"
#include "meta/currencies/currency_extensions.h"
#include "meta/items/item_extensions.h"
#include "meta/rewards/reward_extensions.h"
#include "meta/training/training_extensions.h"
#include "ui/kit/flying_object_helper.h"
#include "ui/kit/sprite_loader.h"
#include "ui/rewards/reward_view_models.h"

namespace {

constexpr float kBeat = 0.15f;
constexpr float kPictureSeconds = 0.45f;
constexpr float kCaptionDelay = 0.25f;
constexpr float kCaptionSeconds = 0.25f;
constexpr float kCountSeconds = 0.5f;
// Limits the icons that fly for one reward; a larger total is spread over them. It is a double so
// that std::min can compare it with the total.
constexpr double kMostIcons = 12;

MetaContext& Meta() { return Contexts::sharedInstance().meta; }

// Builds the id from the lower-case rarity and the stat: a rarity named Rare and a stat hp would
// give stat_token_rare_hp.
ConfigEntityPtr TokenConfig(ItemRarity rarity, const std::string& statId) {
  return ConfigManager::GetConfig("stat_token_" + Text::ToLower(EnumName(rarity)) + "_" + statId);
}

}  // namespace

void RewardCardViewModel::Describe(Description<RewardCardViewModel>& d) {
  d.Base<ViewModelBase>();
  d.Field("isAnimated", &RewardCardViewModel::isAnimated);
  d.Field("nameContainer", &RewardCardViewModel::nameContainer);
  d.Field("baseRewardContainer", &RewardCardViewModel::baseRewardContainer);
  d.Field("infoContainer", &RewardCardViewModel::infoContainer);
  d.Property("RewardData", &RewardCardViewModel::rewardData);
  d.Property("Id", &RewardCardViewModel::id);
  d.Property("Name", &RewardCardViewModel::name);
  d.Property("Amount", &RewardCardViewModel::amount);
  d.Property("AmountNumber", &RewardCardViewModel::amountNumber);
  d.Property("Sprite", &RewardCardViewModel::sprite);
}

void RewardCardViewModel::Initialize(const Value& arg) {
  rewardData = RewardOf(arg);
  // Without a reward nothing is announced and no reveal starts.
  if (!rewardData) return;

  // Must be set before Present, which finds the configuration by this id.
  id = rewardData->id;
  Present();
}

void RewardCardViewModel::Destroy() {
  id.clear();
  // An empty reward also tells a routine still running to send no flying icons, and makes Select
  // do nothing.
  rewardData = nullptr;
}

void RewardCardViewModel::AnnounceCard() {
  // Sends notifications only; the caller must have written the members before.
  for (const char* member : {"Id", "Sprite", "Name", "Amount", "AmountNumber", "RewardData"}) OnPropertyChanged(member);
}

void RewardCardViewModel::StartReveal(bool skip) {
  // A card that is not animated keeps its containers at the scale they have, and its Animate does
  // not run.
  if (!isAnimated) return;

  // What is left of the previous reveal would write its numbers onto this card.
  reveal.Stop();
  // The count-up tweens belong to the card and the scaling tweens to the containers, so both have
  // to be ended.
  Tweens::KillAll(*this);
  for (const Containers& group : {Pictures(), Captions()}) {
    for (const Ref<SceneObject>& container : group) {
      Tweens::KillAll(*container);
      // With skip the containers stand at full size at once. Otherwise they start at zero, and
      // Reveal scales them up.
      container->SetLocalScale(Vector3(skip ? 1 : 0));
    }
  }
  if (!skip) reveal = AppServices::Lifecycle().AttachRoutine(Animate());
}

Routine RewardCardViewModel::Reveal(Easing::EaseType pictureEasing) {
  co_await Wait::Seconds(kBeat);
  for (const Ref<SceneObject>& picture : Pictures()) {
    Tweens::ScaleTo(*picture, Vector3(1), kPictureSeconds).SetEase(pictureEasing);
  }
  co_await Wait::Seconds(kCaptionDelay);
  for (const Ref<SceneObject>& caption : Captions()) {
    Tweens::ScaleTo(*caption, Vector3(1), kCaptionSeconds).SetEase(Easing::EaseType::BackInOut);
  }
}

void CurrencyRewardViewModel::Describe(Description<CurrencyRewardViewModel>& d) {
  d.Base<RewardCardViewModel>();
  d.Field("flyingObjectTarget", &CurrencyRewardViewModel::flyingObjectTarget);
  d.Property("StartAmountNumber", &CurrencyRewardViewModel::startAmountNumber);
  d.Property("FinalAmount", &CurrencyRewardViewModel::finalAmount);
}

void CurrencyRewardViewModel::Present() {
  const ConfigEntityPtr config = ConfigManager::GetConfig(id);
  if (!config || !config->hasCurrencyConfig()) return;

  name = config->info().name;
  amountNumber = rewardData->amount;
  amount = NumberExtensions::FormatNumber(amountNumber);
  sprite = ConfigPicture(id);
  AnnounceCard();
  // The reward counts as already credited, so the balance before it is the current one less the
  // amount: 150 with a reward of 50 starts at 100. It is stored first because the next line and
  // Animate read it.
  Announce("StartAmountNumber", startAmountNumber, CurrencyExtensions::GetCurrency(Meta(), id) - amountNumber);
  ShowBalance(startAmountNumber);
  StartReveal();
}

Routine CurrencyRewardViewModel::Animate() {
  co_await Reveal(Easing::EaseType::ElasticOut);
  co_await Wait::Seconds(kBeat);
  // Destroy may have cleared the reward, or the card may have been hidden, while the routine
  // waited. No icons are sent then.
  if (rewardData && Object().IsActive()) {
    CreateCurrencyFlyingObjects(id, amountNumber, baseRewardContainer->Position(), flyingObjectTarget->Position());
  }
  co_await Wait::Seconds(kBeat);
  // Starts at 0.70 s, after the icons have set off at 0.55 s. From 100 with an amount of 50, a
  // share of 0.5 shows 125.
  Tweens::Run(*this, kCountSeconds, [this](float share) { ShowBalance(startAmountNumber + amountNumber * share); });
}

void CurrencyRewardViewModel::CreateCurrencyFlyingObjects(const std::string& currency, double total, Vector3 start,
                                                          Vector3 target) {
  const Camera& camera = UIManager::GetModule<UICameraModule>()->Camera();
  // A total of 30 gives 12 icons worth 2.5 each, and a total of 5 gives 5 icons worth 1. For zero
  // or less the loop does not run, so nothing is divided by zero.
  const double shares = std::min(total, kMostIcons);
  for (int i = 0; i < shares; ++i) {
    const auto icon = FlyingObjectHelper::NewCurrencyIcon(currency, static_cast<float>(total / shares));
    // It flies to this card's own balance, not to the currency's counter.
    icon->targetId.clear();
    // Both ends arrive as world positions and are turned into viewport points through the UI
    // camera.
    icon->startViewportPosition = camera.WorldToViewportPoint(start);
    icon->endViewportPosition = camera.WorldToViewportPoint(target);
    UIManager::GetModule<FlyingObjectModule>()->CreateFlyingObject(icon);
  }
}

void CurrencyRewardViewModel::ShowBalance(double balance) {
  Announce("FinalAmount", finalAmount, NumberExtensions::FormatNumber(balance));
}

void RarityCardViewModel::Describe(Description<RarityCardViewModel>& d) {
  d.Base<RewardCardViewModel>();
  d.Property("Description", &RarityCardViewModel::description);
  d.Property("RaritySprite", &RarityCardViewModel::raritySprite);
  d.Property("BackgroundRaritySprite", &RarityCardViewModel::backgroundRaritySprite);
}

// AnnounceCard also notifies the amount and the sprite, so callers must set those before this
// call. The name of the rarity completes both sprite keys: Rare would give Rewards#RarityRare and
// Rewards#BackgroundRare.
void RarityCardViewModel::PresentConfig(const ConfigEntity& config) {
  const std::string rarity = EnumName(config.itemRarityConfig().value);
  name = config.info().name;
  AnnounceCard();
  Announce("Description", description, config.info().description);
  Announce("RaritySprite", raritySprite, SpriteLoader::GetSprite("Rewards#Rarity" + rarity));
  Announce("BackgroundRaritySprite", backgroundRaritySprite, SpriteLoader::GetSprite("Rewards#Background" + rarity));
}

// The number on the card is the stat value of the token, not the amount of the reward, and the
// picture is that of the stat.
void RarityCardViewModel::PresentToken(const ConfigEntity& token) {
  amountNumber = token.statTokenConfig().statValue;
  amount = std::to_string(token.statTokenConfig().statValue);
  sprite = ConfigPicture(token.statTokenConfig().statId);
  PresentConfig(token);
}

void ItemRewardViewModel::Describe(Description<ItemRewardViewModel>& d) {
  d.Base<RarityCardViewModel>();
  d.Property("CanUpgrade", &ItemRewardViewModel::canUpgrade);
  d.Property("RequiredAmount", &ItemRewardViewModel::requiredAmount);
  d.Property("FinalAmount", &ItemRewardViewModel::finalAmount);
  d.Property("IsNewItem", &ItemRewardViewModel::isNewItem);
}

void ItemRewardViewModel::Present() {
  const ConfigEntityPtr config = ConfigManager::GetConfig(id);
  if (!config || !config->hasItemConfig()) return;
  // The card needs the player's own entity beside the configuration, for its piece count and its
  // unlock flag.
  const MetaEntityPtr item = ConfigManager::GetMetaEntity(id);
  if (!item) return;

  amountNumber = rewardData->amount;
  amount = NumberExtensions::FormatNumber(amountNumber);
  sprite = ConfigPicture(id);
  PresentConfig(*config);

  // The pieces of the reward are already in the item's count: 12 pieces with 5 from this reward
  // start the card at 7.
  startAmountNumber = item->piece().value - SaturatingCast<int>(amountNumber);
  Announce("RequiredAmount", requiredAmount, ItemExtensions::GetTotalRequiredPiece(item));
  // Judged by the pieces before the reward at first. ShowPieces judges again at each step, so the
  // card can become upgradable in the middle of the count.
  Announce("CanUpgrade", canUpgrade, AreEnough(startAmountNumber));
  Announce("IsNewItem", isNewItem, item->isRecentlyUnlocked());
  // For a new item the containers stand at full size at once and Animate does not run.
  StartReveal(/*skip=*/isNewItem);
  // Cleared only after isNewItem has been read from it, so the next card for the same item counts
  // up as usual.
  item->SetRecentlyUnlocked(false);
}

Routine ItemRewardViewModel::Animate() {
  // Shows the old count before the pictures grow, so that no number from an earlier card appears.
  ShowPieces(startAmountNumber);
  co_await Reveal(Easing::EaseType::BackInOut);
  co_await Wait::Seconds(kBeat);
  // Begins at 0.55 s and runs for half a second, for example from 7 to 12 pieces.
  Tweens::Between(*this, startAmountNumber, startAmountNumber + SaturatingCast<int>(amountNumber), kCountSeconds,
                  [this](int pieces) { ShowPieces(pieces); });
}

void ItemRewardViewModel::ShowPieces(int pieces) {
  Announce("FinalAmount", finalAmount, pieces);
  Announce("CanUpgrade", canUpgrade, AreEnough(pieces));
}

void StatTokenRewardViewModel::Present() {
  const ConfigEntityPtr token = ConfigManager::GetConfig(id);
  if (!token || !token->hasStatTokenConfig()) return;

  PresentToken(*token);
  StartReveal();
}

void SelectStatTokenRewardViewModel::Describe(Description<SelectStatTokenRewardViewModel>& d) {
  d.Base<RarityCardViewModel>();
  d.Field("nameContainer2", &SelectStatTokenRewardViewModel::nameContainer2);
  d.Field("baseRewardContainer2", &SelectStatTokenRewardViewModel::baseRewardContainer2);
  d.Field("infoContainer2", &SelectStatTokenRewardViewModel::infoContainer2);
  d.Property("Name2", &SelectStatTokenRewardViewModel::name2);
  d.Property("Description2", &SelectStatTokenRewardViewModel::description2);
  d.Property("Sprite2", &SelectStatTokenRewardViewModel::sprite2);
  d.Handler("OnSelectFirstStatToken", &SelectStatTokenRewardViewModel::OnSelectFirstStatToken);
  d.Handler("OnSelectSecondStatToken", &SelectStatTokenRewardViewModel::OnSelectSecondStatToken);
}

void SelectStatTokenRewardViewModel::Present() {
  // Both choices are emptied first, so that a card which stops early below cannot grant a token of
  // the previous one; Select ignores an empty choice.
  statToken1ConfigEntity = statToken2ConfigEntity = nullptr;
  // The id holds a stat and a rarity around a colon: hp:Rare would give hp and Rare. Fewer than
  // two parts end here, and parts after the second are ignored.
  const std::vector<std::string> parts = Text::Split(id, ':');
  if (parts.size() < 2) return;

  const std::string& stat = parts[0];
  const std::optional<ItemRarity> rarity = ParseEnum<ItemRarity>(parts[1]);
  // The name must match exactly. Any other spelling that ParseEnum might accept is refused as
  // well.
  if (!rarity || EnumName(*rarity) != parts[1]) return Log::Error("There is no rarity named " + parts[1]);

  // The second choice is the stat returned here, offered at the same rarity as the first.
  const std::string weakest = TrainingExtensions::GetMinimumValueStat(stat);
  Dbg::Log("stat: {} rarity: {} stat2: {} statRarities: {}", stat, parts[1], weakest, EnumName(*rarity));
  const ConfigEntityPtr first = TokenConfig(*rarity, stat);
  const ConfigEntityPtr second = TokenConfig(*rarity, weakest);
  if (!first || !second) return;

  // Stored only when both configurations exist, so the card has either two choices or none.
  statToken1ConfigEntity = first;
  statToken2ConfigEntity = second;
  // The first token fills the inherited properties, and the second has its own set below. The
  // rarity pictures serve both, as the two share one rarity.
  PresentToken(*first);
  Announce("Sprite2", sprite2, ConfigPicture(second->statTokenConfig().statId));
  Announce("Name2", name2, second->info().name);
  Announce("Description2", description2, second->info().description);
  StartReveal();
}

// No count-up follows the reveal, because the numbers are already final when Present has run.
Routine SelectStatTokenRewardViewModel::Animate() {
  co_await Reveal(Easing::EaseType::BackInOut);
  co_await Wait::Seconds(kBeat);
  co_await Wait::NextFrame();
}

// Raises the stat for good, then brings the record of the current rewards into line: the
// selectable reward is reset, and the picked token is entered once under its own id. Nothing
// happens when the choice is empty or the card has been cleared.
void SelectStatTokenRewardViewModel::Select(ConfigEntityPtr token) {
  if (!token || !rewardData) return;

  UnitStatExtensions::AddPermanentStat(Meta(), token->statTokenConfig().statId, token->statTokenConfig().statValue);
  RewardsData& record = Require(Meta().playerMetrics().data.currentRewardsData, "The rewards on show");
  RewardHelper::ResetSelectableStatRewards(record, *rewardData);
  RewardHelper::AddStatTokenReward(record, token->uniqueId().id, 1);
}
