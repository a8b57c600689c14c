// The player's progress through the worlds, and one world's card.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ecs/meta.h"
#include "framework/ui/view_model.h"
#include "host/draw/sprite.h"

class DungeonViewModel;
class UIRect;

// Takes no argument. Its properties are filled two frames after it is first shown.
class WorldsViewModel : public ViewModelBase, public IAnyCurrencyListener {
 public:
  static void Describe(Description<WorldsViewModel>& d);

  void Initialize(const Value& arg) override;
  void OnAnyCurrency(MetaEntity&, double) override { UpdateContent(); }
  void UpdateContent();

  bool IsAllWorldsCompleted() const { return isAllWorldsCompleted; }
  // For a WorldViewModel.
  ConfigEntityRef WorldConfigEntity() const { return world; }
  SpriteRef WorldImage() const { return worldImage; }
  double CurrentXp() const { return currentXp; }
  std::string CurrentXpText() const;
  // From 0 to 1, towards the next dungeon with rewards.
  float XpProgress() const { return xpProgress; }
  // The next world's preview takes the place of the rewards.
  bool HasRewards() const { return hasRewards; }
  std::shared_ptr<::RewardsData> RewardsData() const { return rewardsData; }
  bool CanShowNextWorld() const { return canShowNextWorld; }
  SpriteRef NextWorldImage() const { return nextWorldImage; }
  // For the lower bound of a bar.
  float Zero() const { return 0; }

 private:
  void OnDestroy() override;
  void UpdateProgress(double maxXp);
  void UpdateNextWorld(double maxXp);

  MetaEntityRef listener;
  bool isAllWorldsCompleted = false;
  ConfigEntityRef world;
  SpriteRef worldImage;
  double currentXp = 0;
  float xpProgress = 0;
  bool hasRewards = false;
  std::shared_ptr<::RewardsData> rewardsData;
  bool canShowNextWorld = false;
  SpriteRef nextWorldImage;
};

// Takes the ConfigEntityRef of a world. The field "rectTransform" is optional.
class WorldViewModel : public ViewModelBase {
 public:
  static void Describe(::Description<WorldViewModel>& d);

  void Initialize(const Value& arg) override;
  // Makes the card as high as the entries of its dungeons together.
  void SetHeight(const OrderedMap<std::string, Ref<DungeonViewModel>>& dungeonDict);

  const std::string& Name() const { return name; }
  const std::string& Description() const { return description; }
  SpriteRef Image() const { return image; }
  SpriteRef BackgroundImage() const { return backgroundImage; }
  // Null for an item that the player has no entity of.
  const std::vector<MetaEntityRef>& UnlockableItems() const { return unlockableItems; }

 private:
  Ref<UIRect> rectTransform;
  ConfigEntityRef world;
  std::string name;
  std::string description;
  SpriteRef image;
  SpriteRef backgroundImage;
  std::vector<MetaEntityRef> unlockableItems;
};
