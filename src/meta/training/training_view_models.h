// Training on screen: the list of slots, a slot with the id of its card, a card with its state, timer,
// prices and contents, and one entry of those contents. A card view is started and collected here.
#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "ecs/config.h"
#include "ecs/meta.h"
#include "framework/ui/view_model.h"
#include "host/draw/sprite.h"
#include "ui/kit/training_card_view.h"

// Takes no argument.
class TrainingViewModel : public ViewModelBase {
 public:
  static void Describe(Description<TrainingViewModel>& d);

  void Initialize(const Value& arg) override;

  const std::vector<MetaEntityRef>& Slots() const { return slots; }

 private:
  // Filled by Initialize alone. Slots added later appear only when it runs again.
  std::vector<MetaEntityRef> slots;
};

// Takes the slot's MetaEntityRef.
class TrainingSlotViewModel : public ViewModelBase,
                              public ITrainingSlotCardListener,
                              public ITrainingSlotCardRemovedListener {
 public:
  static void Describe(Description<TrainingSlotViewModel>& d);

  void Initialize(const Value& arg) override;
  // Does nothing unless a slot was taken, so a second call has no effect.
  void Destroy() override;

  void OnTrainingSlotCard(MetaEntity& entity, const std::string& cardId) override;
  void OnTrainingSlotCardRemoved(MetaEntity& entity) override;

  bool HasTrainingCard() const { return hasTrainingCard; }
  // Empty while the slot holds no card.
  const std::string& TrainingCardId() const { return trainingCardId; }

 private:
  void UpdateContent();

  // True from taking a slot until Destroy, so the listeners are added and removed once.
  bool isInitialized = false;
  MetaEntityRef metaEntity;
  bool hasTrainingCard = false;
  std::string trainingCardId;
};

// One entry of a card's contents: what, of which rarity, how many.
using TrainingCardContent = std::tuple<std::string, std::string, double>;

// Takes the card's unique id. Shown without one, it clears its marks and waits.
class TrainingCardViewModel : public ViewModelBase,
                              public ITrainingCardView,
                              public IMetaTimerListener,
                              public ITrainingCardListener,
                              public ITrainingListener,
                              public ITrainingRemovedListener,
                              public IReadyToCollectListener,
                              public IReadyToCollectRemovedListener,
                              public IReadyToSelectListener,
                              public IReadyToSelectRemovedListener,
                              public IRecentlyUnlockedRemovedListener,
                              public IAnyTrainingListener,
                              public IAnyTrainingRemovedListener {
 public:
  static void Describe(Description<TrainingCardViewModel>& d);

  // An id that matches no card changes nothing, and the call can be repeated later.
  void Initialize(const Value& arg) override;
  void Destroy() override;

  // Starts training, unless another card trains.
  void OnSelect();
  // Does nothing until the card is ready to collect.
  void OnCollect();
  // Skipping, watching and finishing at once are not settled yet.
  void OnButtonClicked() {}
  void OnRewardedButton() {}
  void OnFinishNowButton() {}

  // Null before a card is taken and again once it has been collected.
  MetaEntityPtr ShownCard() const override { return metaEntity.Get(); }
  MetaEntityRef MetaEntityShown() const { return metaEntity; }

  // Passes on only some of the timer's changes, and none while the card is not training.
  void OnTimer(MetaEntity& entity, float value) override;
  void OnTrainingCard(MetaEntity& entity, int amount) override;
  void OnTraining(MetaEntity& entity) override;
  void OnTrainingRemoved(MetaEntity& entity) override;
  void OnReadyToCollect(MetaEntity& entity) override;
  // The last use of the card: the reference to it is dropped here.
  void OnReadyToCollectRemoved(MetaEntity& entity) override;
  void OnReadyToSelect(MetaEntity& entity) override;
  void OnReadyToSelectRemoved(MetaEntity& entity) override;
  void OnRecentlyUnlockedRemoved(MetaEntity& entity) override;
  // Called for whichever card starts, this one included; only the finish-now mark depends on it.
  void OnAnyTraining(MetaEntity& entity) override;
  void OnAnyTrainingRemoved(MetaEntity& entity) override;

 private:
  // Not the entity's own locked mark, but worked out from the copies and the recently unlocked
  // mark.
  bool isLocked = false;
  bool isReadyToSelect = false;
  bool isFirstTickEnabled = false;
  bool isSecondTickEnabled = false;
  bool isThirdTickEnabled = false;
  bool isTraining = false;
  bool isReadyToCollect = false;
  // In seconds. It trails the card's timer by up to a refresh, and keeps its last value when
  // training ends.
  float passedTime = 0;
  // The full training time from the config. The finish price divides by it.
  float requiredTime = 0;
  std::string passedTimeText;
  std::string requiredTimeText;
  std::string remainingTimeText;
  // The configured price in full, set once; the finish price below falls as time passes.
  std::string skipPrice;
  std::string finishPrice;
  bool canAffordSkip = false;
  bool canShowFinishNowWhenItsReadyToSelect = false;
  // The number of copies that unlocks the card.
  int requiredTokens = 0;
  SpriteRef image;
  SpriteRef statImage;
  SpriteRef lockedImage;
  SpriteRef mainTokenBackground;
  std::string name;
  std::string statType;
  std::string mainTokenName;
  ItemRarity rarity = ItemRarity::Common;
  // Granted currencies come first, then the configured contents in the order they first appear.
  std::vector<TrainingCardContent> rewardContains;

  void ResetFlags();
  void UpdateLocked(const MetaEntity& card);
  void UpdateReadyToSelect(const MetaEntity& card);
  // Reads the isReadyToSelect field, so call it after that field has been updated.
  void UpdateFinishNow();
  void UpdateFinishPrice();
  // Needs configEntity and both times to be set.
  double FinishPrice() const;
  void UpdateContents();

  MetaContext& metaContext = Contexts::sharedInstance().meta;
  // True only once a card was found. Destroy relies on it to know that there are listeners to
  // remove.
  bool isInitialized = false;
  MetaEntityRef metaEntity;
  ConfigEntityRef configEntity;
  // Made by Initialize only to hold the listeners for all cards. It belongs to this model, so
  // Destroy must destroy it.
  MetaEntityRef metaListener;
};

// Takes a TrainingCardContent.
class TrainingCardRewardInfoModel : public ViewModelBase {
 public:
  static void Describe(Description<TrainingCardRewardInfoModel>& d);

  void Initialize(const Value& arg) override;

 private:
  SpriteRef icon;
  SpriteRef background;
  // Already formatted for display, not a number to calculate with.
  std::string amount;
};
