// The upgrade screen, one stat's tile, and a stat token as rewards show it.
#pragma once

#include <string>
#include <vector>

#include "ecs/meta.h"
#include "framework/ui/view_model.h"
#include "host/draw/sprite.h"

class Button;

// Takes the MetaEntityRef of a stat. The objects of the field "selectionIndicators" are active while
// the roll rests on this tile.
class StatViewModel : public ViewModelBase, public IMetaLevelListener {
 public:
  static void Describe(::Description<StatViewModel>& d);

  void Initialize(const Value& arg) override;
  void Destroy() override;
  void OnLevel(MetaEntity& entity, int value) override;
  void SetSelected(bool selected);
  MetaEntityPtr GetMetaEntity() const { return stat; }

  const std::string& Name() const { return name; }
  SpriteRef Image() const { return image; }
  int Level() const { return level; }
  bool IsHeroStat() const { return isHeroStat; }
  // The boost before and after the latest level, "10%" and "20%", and "+20% Health". These three stay
  // as they were at initialisation.
  const std::string& OldValue() const { return oldValue; }
  const std::string& NewValue() const { return newValue; }
  const std::string& Description() const { return description; }

 private:
  void ShowStat();

  std::vector<Ref<SceneObject>> selectionIndicators;
  MetaEntityRef stat;
  // The stat of the first initialisation; null until then.
  MetaEntityRef listenedStat;
  std::string name;
  SpriteRef image;
  int level = 0;
  bool isHeroStat = false;
  std::string oldValue;
  std::string newValue;
  std::string description;
};

// Takes no argument. "UpgradeStat" pays for one level of a random stat: a highlight rolls over the tiles
// below this object, and the fields "upgradeButton" and "backButton" stay off until the result is closed.
class StatsViewModel : public ViewModelBase, public IMetaAnyLevelListener, public IAnyCurrencyListener {
 public:
  static void Describe(Description<StatsViewModel>& d);

  void Initialize(const Value& arg) override;
  void Destroy() override;
  void OnAnyLevel(MetaEntity&, int) override { UpdateContent(); }
  void OnAnyCurrency(MetaEntity&, double) override { UpdateContent(); }
  void UpdateContent();
  void UpgradeStat();

  // For lists of StatViewModel.
  const std::vector<MetaEntityRef>& HeroStats() const { return heroStats; }
  const std::vector<MetaEntityRef>& DroneStats() const { return droneStats; }
  bool HasUpgrade() const { return hasUpgrade; }
  bool CanAffordUpgrade() const { return canAffordUpgrade; }
  // With its inline icon; empty when there is nothing to buy.
  const std::string& UpgradePrice() const { return upgradePrice; }

 private:
  static Routine StatUpgradeAnimation(Ref<StatsViewModel> screen);
  // Null when the upgrade is no longer to be had.
  static MetaEntityRef BuyRandomUpgrade();
  static void ShowResult(Ref<StatsViewModel> screen, const std::string& statId);
  void SetRolling(bool rolling);
  void SelectRandomTile();
  void SelectTileOf(const MetaEntity* stat);

  Ref<Button> upgradeButton;
  Ref<Button> backButton;
  MetaEntityRef listener;
  bool isRolling = false;
  std::vector<MetaEntityRef> heroStats;
  std::vector<MetaEntityRef> droneStats;
  bool hasUpgrade = false;
  bool canAffordUpgrade = false;
  std::string upgradePrice;
};

// Takes a token's config id, or, for one that is still to be chosen, a std::pair<std::string, ItemRarity>,
// which only sets the rarity's frame.
class StatTokenViewModel : public ViewModelBase {
 public:
  static void Describe(::Description<StatTokenViewModel>& d);

  void Initialize(const Value& arg) override;

  const std::string& Name() const { return name; }
  const std::string& Description() const { return description; }
  const std::string& Amount() const { return amount; }
  int AmountNumber() const { return amountNumber; }
  SpriteRef Sprite() const { return sprite; }
  SpriteRef RaritySprite() const { return raritySprite; }

 private:
  void ShowToken(const ConfigEntity& token);

  std::string name;
  std::string description;
  std::string amount;
  int amountNumber = 0;
  SpriteRef sprite;
  SpriteRef raritySprite;
};
