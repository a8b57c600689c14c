// The view models that only show rewards, in lists, previews and tiles. The large cards of the reward
// popup are in reward_cards.h.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ecs/records/config_rows.h"
#include "ecs/records/rewards.h"
#include "framework/ui/view_model.h"
#include "host/draw/sprite.h"

// Takes a RewardsData: its chest, and its rows.
class RewardsViewModel : public ViewModelBase {
 public:
  static void Describe(Description<RewardsViewModel>& d);

  void Initialize(const Value& arg) override;

 private:
  bool forceShowRewardContent = false;

  bool canShowChest = false;
  bool isChest = false;
  SpriteRef chestImage;
  std::vector<std::shared_ptr<RewardData>> rewards;
};

// One reward of any kind, with a flag for each kind so that a template can pick a look.
class RewardKindViewModel : public ViewModelBase {
 public:
  static void Describe(Description<RewardKindViewModel>& d);

  void Destroy() override;

 protected:
  // The id must have a configuration.
  void Fill();
  void AnnounceKinds();

  std::shared_ptr<RewardData> rewardData;
  std::string id;

 private:
  std::string name;
  std::string amount;
  double amountNumber = 0;
  SpriteRef sprite;
  bool isCurrency = false;
  bool isStat = false;
  bool isItem = false;
  bool isTrainingCard = false;
};

// Takes a RewardData. One without configuration is a choice of stat tokens.
class RewardViewModel : public RewardKindViewModel {
 public:
  static void Describe(Description<RewardViewModel>& d);

  void Initialize(const Value& arg) override;

 private:
  bool isSelecStatToken = false;
};

// Takes a row of RewardsData::allRewards.
class ShopRewardViewModel : public RewardKindViewModel {
 public:
  void Initialize(const Value& arg) override;
};

// Takes a stat's id and its value as a pair.
class StatRewardViewModel : public ViewModelBase {
 public:
  static void Describe(Description<StatRewardViewModel>& d);

  void Initialize(const Value& arg) override;
  void SetValue(int value, bool isAnimated);
  int GetValue() const { return statValue; }
  void Highlight();

 private:
  Ref<SceneObject> container;

  std::string statId;
  std::string name;
  int statValue = 0;
  SpriteRef image;
};

// Takes the config id of a chest or of a training card.
class ChestViewModel : public ViewModelBase {
 public:
  static void Describe(Description<ChestViewModel>& d);

  void Initialize(const Value& arg) override;

 private:
  std::string id;
  bool isChest = false;
  bool isTrainingCard = false;
  SpriteRef image;
  SpriteRef statImage;
  ItemRarity rarity = ItemRarity::Common;
};

// The picture of a configured thing; none when it names no picture.
SpriteRef ConfigPicture(const std::string& configId);
// The RewardData that a binder handed over, or null.
std::shared_ptr<RewardData> RewardOf(const Value& arg);
