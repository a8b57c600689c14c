// The dungeons as the home screen shows them: the current one, the scrolling list of all, and an entry.
#pragma once

#include <string>
#include <vector>

#include "ecs/meta.h"
#include "framework/ui/view_model.h"
#include "host/draw/sprite.h"

class ScrollView;

// Takes the ConfigEntityRef of a dungeon. It keeps its first one until it is destroyed.
class DungeonViewModel : public ViewModelBase, public IAnyCurrencyListener {
 public:
  static void Describe(::Description<DungeonViewModel>& d);

  void Initialize(const Value& arg) override;
  void Destroy() override;
  // An entry shows nothing that depends on a currency, and has no mark for the player's xp.
  void OnAnyCurrency(MetaEntity&, double) override {}
  void UpdateContent() {}
  Ref<SceneObject> GetXpIndicator() const { return nullptr; }

  ConfigEntityRef Config() const { return dungeonConfigEntity; }
  // Empty without a dungeon.
  std::string GetId() const;

  const std::string& Name() const { return name; }
  const std::string& Description() const { return description; }
  SpriteRef Image() const { return image; }
  // Against the player's current dungeon, as it was at initialisation.
  bool IsCurrent() const { return isCurrent; }
  bool IsLocked() const { return isLocked; }

 private:
  ConfigEntityRef dungeonConfigEntity;
  MetaEntityRef metaListener;
  std::string name;
  std::string description;
  SpriteRef image;
  bool isCurrent = false;
  bool isLocked = false;
};

// Takes no argument. Each property is the argument for a DungeonViewModel.
class CurrentDungeonViewModel : public ViewModelBase, public ICurrentDungeonListener {
 public:
  static void Describe(Description<CurrentDungeonViewModel>& d);

  void Initialize(const Value& arg) override;
  void OnCurrentDungeon(MetaEntity& entity, const std::string& id) override;

  ConfigEntityRef CurrentDungeon() const { return currentDungeon; }
  // The first that the player's xp has not reached, or null.
  ConfigEntityRef NextDungeon() const { return nextDungeon; }

 private:
  bool isListening = false;
  ConfigEntityRef currentDungeon;
  ConfigEntityRef nextDungeon;
};

// Takes no argument. Bind a list of DungeonViewModel to "dungeons" inside the scroll view "rect", which
// opens on the current dungeon; "OnFocusButton" scrolls back there. The other fields are optional.
class DungeonsViewModel : public ViewModelBase, public ICurrentDungeonListener {
 public:
  static void Describe(Description<DungeonsViewModel>& d);

  void Initialize(const Value& arg) override;
  void Destroy() override;
  void OnCurrentDungeon(MetaEntity&, const std::string& id) override { currentDungeon = GetDungeonViewModel(id); }
  void OnFocusButton();

  Ref<DungeonViewModel> GetDungeonViewModel(const std::string& id) const;
  // The scroll position that puts the current dungeon as near the middle as it can get.
  Vector2 GetNormalizedPos() const;
  void CheckMiddleItem();

  // The last dungeon first, so that the way leads upward.
  const std::vector<ConfigEntityRef>& Dungeons() const { return dungeons; }
  // The world at the middle of the screen, for a WorldViewModel.
  ConfigEntityRef WorldConfigEntity() const { return world; }
  bool CanShowFocusButton() const { return canShowFocusButton; }
  bool ShouldGoUpward() const { return shouldGoUpward; }

 private:
  void OnFrame() override;
  void ArrangeList();
  void ShowCurrentDungeon();
  void SetXpTargetPosition(const DungeonViewModel& dungeon);
  Routine ScrollTo(Vector2 target);

  Ref<ScrollView> rect;
  // Spacers that are kept at the two ends of the list.
  Ref<SceneObject> dummyBottomObject;
  Ref<SceneObject> dummyTopObject;
  Ref<SceneObject> xpTarget;

  Ref<DungeonViewModel> currentDungeon;
  std::vector<ConfigEntityRef> dungeons;
  ConfigEntityRef world;
  bool canShowFocusButton = false;
  bool shouldGoUpward = false;
};
