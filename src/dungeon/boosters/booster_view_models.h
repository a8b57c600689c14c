// What the screens of a run show of boosters.
#pragma once

#include <string>

#include "ecs/game.h"
#include "framework/ui/view_model.h"
#include "host/draw/sprite.h"

// The pieces gathered towards the next pod. It learns them only from changes.
class DungeonBoostersViewModel : public ViewModelBase, public IGameAnyPieceListener {
 public:
  static void Describe(Description<DungeonBoostersViewModel>& d);

  void Initialize(const Value& arg) override;
  void Destroy() override;
  void OnAnyPiece(GameEntity& entity, int value) override;

  int CurrentPiece() const { return currentPiece; }
  int RequiredPiece() const { return requiredPiece; }

 private:
  GameEntityRef listener;
  int currentPiece = 0;
  int requiredPiece = 0;
};

// One booster; the argument is its config id.
class DungeonBoosterViewModel : public ViewModelBase {
 public:
  static void Describe(::Description<DungeonBoosterViewModel>& d);

  void Initialize(const Value& arg) override;

  const std::string& Name() const { return name; }
  const std::string& Description() const { return description; }
  SpriteRef Image() const { return image; }
  bool IsHeroStat() const { return isHeroStat; }

 private:
  std::string name;
  std::string description;
  SpriteRef image;
  bool isHeroStat = false;
};
