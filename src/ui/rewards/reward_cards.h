// The large cards of the reward popup. Each takes a RewardData that has been granted already, and may
// reveal it: the picture springs in, then its name and details. One that is given a reward of another
// kind keeps what it showed.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ecs/fwd.h"
#include "ecs/records/rewards.h"
#include "ecs/runtime/entity_handles.h"
#include "framework/ui/view_model.h"
#include "host/animation/tween.h"
#include "host/draw/sprite.h"

class RewardCardViewModel : public ViewModelBase {
 public:
  static void Describe(Description<RewardCardViewModel>& d);

  ~RewardCardViewModel() override { reveal.Stop(); }

  void Initialize(const Value& arg) final;
  void Destroy() final;
  virtual Routine Animate() { return Reveal(Easing::EaseType::BackInOut); }

 protected:
  using Containers = std::vector<Ref<SceneObject>>;

  // Fills the card from the kept reward.
  virtual void Present() = 0;
  virtual Containers Pictures() const { return {baseRewardContainer}; }
  virtual Containers Captions() const { return {nameContainer, infoContainer}; }

  void AnnounceCard();
  // An animated card hides its parts and starts Animate. With `skip` it shows them at once.
  void StartReveal(bool skip = false);
  Routine Reveal(Easing::EaseType pictureEasing);

  bool isAnimated = false;
  Ref<SceneObject> nameContainer;
  Ref<SceneObject> baseRewardContainer;
  Ref<SceneObject> infoContainer;

  std::shared_ptr<RewardData> rewardData;
  std::string id;
  std::string name;
  std::string amount;
  double amountNumber = 0;
  SpriteRef sprite;

 private:
  RoutineHandle reveal;
};

// Icons fly from the picture to the balance, which counts up.
class CurrencyRewardViewModel : public RewardCardViewModel {
 public:
  static void Describe(Description<CurrencyRewardViewModel>& d);

  Routine Animate() override;
  // The two positions are in the world of the UI camera.
  void CreateCurrencyFlyingObjects(const std::string& currency, double total, Vector3 start, Vector3 target);

 private:
  void Present() override;
  void ShowBalance(double balance);

  Ref<SceneObject> flyingObjectTarget;

  double startAmountNumber = 0;
  std::string finalAmount;
};

// A card for something that has a rarity and a description.
class RarityCardViewModel : public RewardCardViewModel {
 public:
  static void Describe(Description<RarityCardViewModel>& d);

 protected:
  // Takes the name, the description and the rarity art, and announces the whole card.
  void PresentConfig(const ConfigEntity& config);
  void PresentToken(const ConfigEntity& token);

 private:
  std::string description;
  SpriteRef raritySprite;
  SpriteRef backgroundRaritySprite;
};

// Counts the pieces up towards the next upgrade. An item that has just been found shows as new, once.
class ItemRewardViewModel : public RarityCardViewModel {
 public:
  static void Describe(Description<ItemRewardViewModel>& d);

  Routine Animate() override;

 private:
  void Present() override;
  void ShowPieces(int pieces);
  bool AreEnough(int pieces) const { return requiredAmount > 0 && pieces >= requiredAmount; }

  int startAmountNumber = 0;
  int requiredAmount = 0;
  int finalAmount = 0;
  bool canUpgrade = false;
  bool isNewItem = false;
};

class StatTokenRewardViewModel : public RarityCardViewModel {
  void Present() override;
};

// Offers two stat tokens for a reward named "<stat>:<rarity>": that stat's, and that of the hero's
// weakest other stat. Nothing is granted until the player picks one.
class SelectStatTokenRewardViewModel : public RarityCardViewModel {
 public:
  static void Describe(Description<SelectStatTokenRewardViewModel>& d);

  Routine Animate() override;
  void OnSelectFirstStatToken() { Select(statToken1ConfigEntity); }
  void OnSelectSecondStatToken() { Select(statToken2ConfigEntity); }

 private:
  void Present() override;
  Containers Pictures() const override { return {baseRewardContainer, baseRewardContainer2}; }
  Containers Captions() const override { return {nameContainer, infoContainer, nameContainer2, infoContainer2}; }
  void Select(ConfigEntityPtr token);

  Ref<SceneObject> nameContainer2;
  Ref<SceneObject> baseRewardContainer2;
  Ref<SceneObject> infoContainer2;

  ConfigEntityPtr statToken1ConfigEntity;
  ConfigEntityPtr statToken2ConfigEntity;
  std::string name2;
  std::string description2;
  SpriteRef sprite2;
};
