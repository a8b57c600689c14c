/*
 * Turns training slots and cards into properties for the views and keeps them current by listening
 * to the entities. The list gives out slots, a slot gives out its card's id, and the card model
 * finds the card by that id, reads its config and then follows its marks and timer. Selecting and
 * collecting only change marks on the card; the shown flags follow when the listeners are called.
 * Announce stores a value in its field as well as naming the property, so the order of calls
 * matters wherever a later value is worked out from an earlier field.
 */
#include "meta/training/training_view_models.h"

#include <cmath>

#include "base/math.h"
#include "base/text.h"
#include "core/config/config_manager.h"
#include "core/constants.h"
#include "ecs/records/rewards.h"
#include "framework/script/function_data.h"
#include "framework/script/script_function.h"
#include "framework/utils/dbg.h"
#include "framework/utils/number_extensions.h"
#include "framework/utils/time_helper.h"
#include "host/time.h"
#include "meta/currencies/currency_extensions.h"
#include "meta/rewards/reward_extensions.h"
#include "ui/kit/sprite_loader.h"
#include "ui/kit/ui_helper.h"

namespace {

// Timer texts are refreshed on frames whose number divides by this, such as 20 and 30 but not 21.
constexpr int kTimerFrames = 10;

// Looks at the cards of the whole context, not just the one shown. It both refuses a second start
// and decides whether finishing at once is offered.
bool AnyCardTrains() {
  return !Contexts::sharedInstance()
              .meta.GetEntities(MetaMatcher::AllOf(MetaMatcher::TrainingCard, MetaMatcher::Training))
              .empty();
}

const InfoComponent& InfoOf(const std::string& id) { return ConfigManager::GetConfig(id)->info(); }

}  // namespace

void TrainingViewModel::Describe(Description<TrainingViewModel>& d) {
  d.Base<ViewModelBase>();
  d.Property("slots", &TrainingViewModel::Slots);
}

void TrainingViewModel::Initialize(const Value&) {
  // Emptied first, so that a repeated call rebuilds the list instead of doubling it.
  slots.clear();
  for (MetaEntity& slot : Contexts::sharedInstance().meta.GetEntities(MetaMatcher::TrainingSlot))
    slots.emplace_back(slot);
  OnPropertyChanged("slots");
}

void TrainingSlotViewModel::Describe(Description<TrainingSlotViewModel>& d) {
  d.Base<ViewModelBase>();
  d.Property("HasTrainingCard", &TrainingSlotViewModel::HasTrainingCard);
  d.Property("TrainingCardId", &TrainingSlotViewModel::TrainingCardId);
}

void TrainingSlotViewModel::Initialize(const Value& arg) {
  const MetaEntityRef* slot = arg.As<MetaEntityRef>();
  // A model that already has a slot keeps it until Destroy, so its listeners are not added a
  // second time.
  if (!slot || !*slot || isInitialized) return;

  isInitialized = true;
  metaEntity = *slot;
  metaEntity->AddTrainingSlotCardListener(this);
  metaEntity->AddTrainingSlotCardRemovedListener(this);
  // The listeners tell of later changes only, so the present card is read here.
  UpdateContent();
}

void TrainingSlotViewModel::Destroy() {
  if (!isInitialized) return;
  isInitialized = false;
  if (!metaEntity) return;
  if (metaEntity->hasTrainingSlotCardListener()) metaEntity->RemoveTrainingSlotCardListener(this);
  if (metaEntity->hasTrainingSlotCardRemovedListener()) metaEntity->RemoveTrainingSlotCardRemovedListener(this);
}

// The id passed in is not used: both callbacks read the slot again, so they cannot disagree about
// its state.
void TrainingSlotViewModel::OnTrainingSlotCard(MetaEntity&, const std::string&) { UpdateContent(); }

void TrainingSlotViewModel::OnTrainingSlotCardRemoved(MetaEntity&) { UpdateContent(); }

void TrainingSlotViewModel::UpdateContent() {
  // Must come before the id, because the next line reads this field to decide whether the
  // component may be touched. An empty slot gives an empty id, on which a card model clears its
  // marks.
  Announce("HasTrainingCard", hasTrainingCard, metaEntity->hasTrainingSlotCard());
  Announce("TrainingCardId", trainingCardId, hasTrainingCard ? metaEntity->trainingSlotCard().cardId : "");
}

void TrainingCardViewModel::Describe(Description<TrainingCardViewModel>& d) {
  using Self = TrainingCardViewModel;
  d.Base<ViewModelBase>();
  // The names given to Announce and OnPropertyChanged below have to match these exactly, or a
  // change is reported for a property that does not exist.
  d.Property("Image", &Self::image);
  d.Property("Name", &Self::name);
  d.Property("StatImage", &Self::statImage);
  d.Property("LockedImage", &Self::lockedImage);
  d.Property("Rarity", &Self::rarity);
  d.Property("StatType", &Self::statType);
  d.Property("IsLocked", &Self::isLocked);
  d.Property("IsReadyToSelect", &Self::isReadyToSelect);
  d.Property("IsFirstTickEnabled", &Self::isFirstTickEnabled);
  d.Property("IsSecondTickEnabled", &Self::isSecondTickEnabled);
  d.Property("IsThirdTickEnabled", &Self::isThirdTickEnabled);
  d.Property("IsTraining", &Self::isTraining);
  d.Property("IsReadyToCollect", &Self::isReadyToCollect);
  d.Property("PassedTime", &Self::passedTime);
  d.Property("RequiredTime", &Self::requiredTime);
  d.Property("PassedTimeText", &Self::passedTimeText);
  d.Property("RequiredTimeText", &Self::requiredTimeText);
  d.Property("RemainingTimeText", &Self::remainingTimeText);
  d.Property("SkipPrice", &Self::skipPrice);
  d.Property("MainTokenBackground", &Self::mainTokenBackground);
  d.Property("MainTokenName", &Self::mainTokenName);
  d.Property("FinishPrice", &Self::finishPrice);
  d.Property("CanAffordSkip", &Self::canAffordSkip);
  d.Property("CanShowFinishNowWhenItsReadyToSelect", &Self::canShowFinishNowWhenItsReadyToSelect);
  d.Property("RequiredTokens", &Self::requiredTokens);
  d.Property("RewardContains", &Self::rewardContains);
  d.Property("MetaEntity", &Self::MetaEntityShown);
  d.Handler("OnSelect", &Self::OnSelect);
  d.Handler("OnCollect", &Self::OnCollect);
  d.Handler("OnButtonClicked", &Self::OnButtonClicked);
  d.Handler("OnRewardedButton", &Self::OnRewardedButton);
  d.Handler("OnFinishNowButton", &Self::OnFinishNowButton);
}

void TrainingCardViewModel::Initialize(const Value& arg) {
  const std::string* id = arg.HasValue() ? &arg.Get<std::string>() : nullptr;
  if (isInitialized || !id || id->empty()) {
    ResetFlags();
    return;
  }
  const MetaEntityPtr card = ContextsExtensions::GetEntityWithUniqueId(metaContext, *id);
  // An unknown id leaves the model uninitialised with no listeners added, so Destroy has nothing
  // to undo and a later call can try again.
  if (!card) return;

  isInitialized = true;
  metaEntity = card;
  card->AddTrainingCardListener(this);
  card->AddReadyToSelectListener(this);
  card->AddReadyToSelectRemovedListener(this);
  card->AddTrainingListener(this);
  card->AddTrainingRemovedListener(this);
  card->AddReadyToCollectListener(this);
  card->AddReadyToCollectRemovedListener(this);
  card->AddMetaTimerListener(this);
  card->AddRecentlyUnlockedRemovedListener(this);

  configEntity = ConfigManager::GetConfig(*card);
  const TrainingCardConfigComponent& config = configEntity->trainingCardConfig();
  const InfoComponent& info = configEntity->info();
  // The stat's picture and name come from the stat's own config, which the card names by id.
  const InfoComponent& stat = InfoOf(config.statType);
  const std::string rarityName = EnumName(configEntity->itemRarityConfig().value);

  // Set before the texts and the finish price, which are worked out from this field.
  Announce("RequiredTime", requiredTime, config.trainDuration);
  Announce("RequiredTimeText", requiredTimeText, TimeHelper::FormatTimeChars(requiredTime, false, 2));
  Announce("Image", image, SpriteLoader::GetSprite(info.image));
  Announce("Name", name, info.name);
  Announce("LockedImage", lockedImage, SpriteLoader::GetSprite(info.image, "Locked"));
  Announce("StatImage", statImage, SpriteLoader::GetSprite(stat.image));
  Announce("SkipPrice", skipPrice, UIHelper::FormatCurrency(Constants::Currency::DIAMOND, config.skipPrice));
  Announce("StatType", statType, stat.name);
  Announce("Rarity", rarity, configEntity->itemRarityConfig().value);
  // Uses the stat name announced just above: the rarity Common and a stat named Strength give
  // "Common Strength Token".
  Announce("MainTokenName", mainTokenName, rarityName + " " + statType + " Token");
  Announce("MainTokenBackground", mainTokenBackground, SpriteLoader::GetSprite("Rewards#Rarity" + rarityName));
  Announce("RemainingTimeText", remainingTimeText, TimeHelper::FormatTimeChars(requiredTime, false, 3));
  Announce("PassedTime", passedTime, card->timer().value);
  // Needs the required time, the passed time and the config, all set by now.
  UpdateFinishPrice();
  // Must be set before OnTrainingCard is called below, since the locked mark compares the copies
  // with it.
  Announce("RequiredTokens", requiredTokens, config.requiredPlayToUnlock);
  UpdateContents();

  // A separate entity carries the listeners for all cards, so this model hears when another card
  // starts or stops. The model owns it and destroys it in Destroy.
  metaListener = metaContext.CreateEntity();
  metaListener->AddAnyTrainingListener(this);
  metaListener->AddAnyTrainingRemovedListener(this);

  // The handlers are called by hand once to show the card's present state; after this the
  // listeners call them.
  OnTrainingCard(*card, card->trainingCard().amount);
  OnReadyToSelect(*card);
  OnTraining(*card);
  OnReadyToCollect(*card);
}

// Drops the card, so that selecting and collecting do nothing. Only these four marks are cleared;
// pictures, texts and prices keep their last values.
void TrainingCardViewModel::ResetFlags() {
  metaEntity = {};
  Announce("IsLocked", isLocked, false);
  Announce("IsReadyToSelect", isReadyToSelect, false);
  Announce("IsTraining", isTraining, false);
  Announce("IsReadyToCollect", isReadyToCollect, false);
}

void TrainingCardViewModel::Destroy() {
  if (!isInitialized) return;
  isInitialized = false;
  // The card may be gone by now, and a collected one has already been let go, so its listeners are
  // removed only while it is alive.
  if (metaEntity && metaEntity->isEnabled()) {
    MetaEntity& card = *metaEntity;
    if (card.hasTrainingCardListener()) card.RemoveTrainingCardListener(this);
    if (card.hasReadyToSelectListener()) card.RemoveReadyToSelectListener(this);
    if (card.hasReadyToSelectRemovedListener()) card.RemoveReadyToSelectRemovedListener(this);
    if (card.hasTrainingListener()) card.RemoveTrainingListener(this);
    if (card.hasTrainingRemovedListener()) card.RemoveTrainingRemovedListener(this);
    if (card.hasReadyToCollectListener()) card.RemoveReadyToCollectListener(this);
    if (card.hasReadyToCollectRemovedListener()) card.RemoveReadyToCollectRemovedListener(this);
    if (card.hasMetaTimerListener()) card.RemoveMetaTimerListener(this);
    if (card.hasRecentlyUnlockedRemovedListener()) card.RemoveRecentlyUnlockedRemovedListener(this);
  }
  metaEntity = {};
  // Done even when the card is gone, because this entity does not go with it.
  if (metaListener) metaListener->Destroy();
  metaListener = {};
}

void TrainingCardViewModel::OnSelect() {
  // This is where the rule of one training card at a time is kept. A refused start changes nothing
  // and gives no message.
  if (!metaEntity || !metaEntity->isReadyToSelect() || AnyCardTrains()) return;
  metaEntity->SetReadyToSelect(false);
  // From here TrainingSystem counts the card's time, since the card already has a timer.
  metaEntity->SetTraining(true);
}

void TrainingCardViewModel::OnCollect() {
  // Taking the mark away is the whole request: TrainingCardRewardSystem reacts to it by granting
  // the reward and destroying the card.
  if (metaEntity && metaEntity->isReadyToCollect()) metaEntity->SetReadyToCollect(false);
}

void TrainingCardViewModel::UpdateLocked(const MetaEntity& card) {
  // With three copies required, a card with two is locked. A card with three still shows as locked
  // while it is marked as recently unlocked, and opens when that mark goes.
  Announce("IsLocked", isLocked, card.trainingCard().amount < requiredTokens || card.isRecentlyUnlocked());
}

void TrainingCardViewModel::UpdateReadyToSelect(const MetaEntity& card) {
  // Held back by the same mark, so a card does not show as locked and ready at once just after
  // unlocking.
  Announce("IsReadyToSelect", isReadyToSelect, card.isReadyToSelect() && !card.isRecentlyUnlocked());
}

void TrainingCardViewModel::OnTrainingCard(MetaEntity& entity, int amount) {
  UpdateLocked(entity);
  // One tick for each of the first three copies: an amount of 2 lights the first and second.
  // Further copies light nothing more.
  Announce("IsFirstTickEnabled", isFirstTickEnabled, amount > 0);
  Announce("IsSecondTickEnabled", isSecondTickEnabled, amount > 1);
  Announce("IsThirdTickEnabled", isThirdTickEnabled, amount > 2);
}

void TrainingCardViewModel::OnReadyToSelect(MetaEntity& entity) {
  UpdateReadyToSelect(entity);
  // After the ready mark, because it reads that field and not the entity.
  UpdateFinishNow();
}

void TrainingCardViewModel::OnReadyToSelectRemoved(MetaEntity& entity) {
  Announce("IsReadyToSelect", isReadyToSelect, entity.isReadyToSelect());
  UpdateFinishNow();
}

void TrainingCardViewModel::OnTraining(MetaEntity& entity) { Announce("IsTraining", isTraining, entity.isTraining()); }

void TrainingCardViewModel::OnTrainingRemoved(MetaEntity& entity) {
  Announce("IsTraining", isTraining, entity.isTraining());
}

void TrainingCardViewModel::OnReadyToCollect(MetaEntity& entity) {
  Announce("IsReadyToCollect", isReadyToCollect, entity.isReadyToCollect());
}

// The card is about to be collected and destroyed.
void TrainingCardViewModel::OnReadyToCollectRemoved(MetaEntity& entity) {
  Announce("IsReadyToCollect", isReadyToCollect, entity.isReadyToCollect());
  // From here selecting and collecting do nothing, ShownCard gives null, and Destroy leaves the
  // card's listeners alone.
  metaEntity = {};
}

void TrainingCardViewModel::OnRecentlyUnlockedRemoved(MetaEntity& entity) {
  // Both the locked and the ready mark depend on the one just removed, and the finish-now mark
  // depends on the ready one, so it is refreshed last.
  UpdateLocked(entity);
  UpdateReadyToSelect(entity);
  UpdateFinishNow();
}

void TrainingCardViewModel::OnAnyTraining(MetaEntity&) { UpdateFinishNow(); }

void TrainingCardViewModel::OnAnyTrainingRemoved(MetaEntity&) { UpdateFinishNow(); }

void TrainingCardViewModel::UpdateFinishNow() {
  // True for a card that could start if no other were training; when nothing trains, the player
  // can simply select it.
  Announce("CanShowFinishNowWhenItsReadyToSelect", canShowFinishNowWhenItsReadyToSelect,
           isReadyToSelect && AnyCardTrains());
}

void TrainingCardViewModel::OnTimer(MetaEntity& entity, float value) {
  // TrainingSystem sets the timer back to 0 after it has cleared the training mark. The second
  // check skips that change, so a finished card does not jump back to no time passed.
  if (Time::FrameCount() % kTimerFrames != 0 || !entity.isTraining()) return;
  Announce("PassedTime", passedTime, value);
  // Both texts use the field stored on the line above.
  Announce("PassedTimeText", passedTimeText, TimeHelper::FormatTimeChars(passedTime, false, 3));
  Announce("RemainingTimeText", remainingTimeText, TimeHelper::FormatTimeChars(requiredTime - passedTime, false, 3));
  if (isTraining && configEntity) UpdateFinishPrice();
}

// Whole diamonds for the whole seconds left, never less than one.
double TrainingCardViewModel::FinishPrice() const {
  // Rounding up makes a started second count in full. With 60 seconds required, 45.5 passed and a
  // skip price of 100, 14.5 becomes 15, the ratio is 0.25 and the price is 25. At a skip price of
  // 30 with one second left, 0.5 is raised to 1.
  const int secondsLeft = CeilToInt(requiredTime - passedTime);
  const float ratio = static_cast<float>(secondsLeft) / requiredTime;
  const int64_t price = SaturatingCast<int64_t>(configEntity->trainingCardConfig().skipPrice * ratio);
  return price <= 1 ? 1 : static_cast<double>(price);
}

void TrainingCardViewModel::UpdateFinishPrice() {
  // Worked out once for both the text and the check, so the two speak of the same price. It is
  // refreshed with the timer, so a change in the player's diamonds shows at the next refresh while
  // the card trains.
  const double price = FinishPrice();
  Announce("FinishPrice", finishPrice, UIHelper::FormatCurrency(Constants::Currency::DIAMOND, price));
  Announce("CanAffordSkip", canAffordSkip,
           CurrencyExtensions::CanAfford(metaContext, Constants::Currency::DIAMOND, price));
}

// What the card's reward grants, and then what the card says it holds, an entry for each id and rarity.
void TrainingCardViewModel::UpdateContents() {
  rewardContains.clear();
  FunctionData data;
  data.source = "training_card";
  // The reward calls run here only to learn what they would grant. The run that pays out, in
  // TrainingCardRewardSystem, does not set this mark; without it the two would look the same to
  // the calls.
  data.isSandbox = true;
  data.item = configEntity->uniqueId().id;
  if (configEntity->hasRewardConfig()) {
    for (const ScriptFunction& call : configEntity->rewardConfig().rewardFunctions) call->Execute(&data);
  }
  const std::shared_ptr<RewardsData> granted = RewardHelper::GetRewardData(&data);
  for (const auto& [currency, reward] : granted->currencies) {
    // Currencies are filed under the rarity "Standard", so a configured entry with that rarity and
    // the same id adds to the amount: 50 becomes 51.
    rewardContains.emplace_back(currency, "Standard", reward->amount);
  }

  for (const std::string& entry : configEntity->trainingCardConfig().rewardContains) {
    const std::vector<std::string> parts = Text::Split(entry, ':');
    // Parts after the second are ignored, but an entry without a colon stops the card from being
    // shown.
    if (parts.size() < 2) throw std::invalid_argument("A card's content \"" + entry + "\" is not rarity:id");
    const std::string& rarityName = parts[0];
    const std::string& id = parts[1];
    // Id and rarity must both match. Rare:x, Rare:x and Common:x give two entries, x in Rare with
    // 2 and x in Common with 1.
    auto same = std::ranges::find_if(rewardContains, [&](const TrainingCardContent& content) {
      return std::get<0>(content) == id && std::get<1>(content) == rarityName;
    });
    if (same != rewardContains.end()) {
      std::get<2>(*same) += 1;
    } else {
      rewardContains.emplace_back(id, rarityName, 1);
    }
  }
  // Told once, after the list is complete, because the list is changed in place and not through
  // Announce.
  OnPropertyChanged("RewardContains");
}

void TrainingCardRewardInfoModel::Describe(Description<TrainingCardRewardInfoModel>& d) {
  d.Base<ViewModelBase>();
  d.Property("Icon", &TrainingCardRewardInfoModel::icon);
  d.Property("Background", &TrainingCardRewardInfoModel::background);
  d.Property("Amount", &TrainingCardRewardInfoModel::amount);
}

void TrainingCardRewardInfoModel::Initialize(const Value& arg) {
  const auto& [id, rarityName, count] = arg.Get<TrainingCardContent>();
  Dbg::Log("TrainingCardRewardInfoModel: {} {} {}", id, rarityName, count);
  // "Random", in either spelling, stands for no config and has a picture of its own. Any other id
  // needs a config with an info component.
  icon = id == "Random" || id == "random" ? SpriteLoader::GetSprite("StatIcons#Random")
                                          : SpriteLoader::GetSprite(InfoOf(id).image);
  amount = NumberExtensions::FormatNumber(count, false);
  background = SpriteLoader::GetSprite("Rewards#Rarity" + rarityName);
  // Announced after all three are set, so a view that reads the others on the first notice finds
  // them up to date.
  for (const char* property : {"Icon", "Amount", "Background"}) OnPropertyChanged(property);
}
