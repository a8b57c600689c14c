// What the game's flights carry besides their way. Each goes with a component of icon_flights.h or
// text_flights.h.
#pragma once

#include <string>

#include "base/color.h"
#include "ecs/fwd.h"
#include "ecs/records/damage_data.h"
#include "framework/ui/flying_object.h"

struct CurrencyFlyingObjectData : FlyingObjectData {
  std::string currencyId;
  // The share of the grant that the counter holds back until this icon lands.
  float currencyAmount = 0;
  float scale = 1;
};

struct TrainingCardFlyingObjectData : FlyingObjectData {
  MetaEntityRef entity;
};

struct BoardFlyingObjectData : FlyingObjectData {
  std::string objectId;
  int amount = 0;
  // Called after the base's callback of this name.
  Callback onReached;
};

struct ItemFlyingObjectData : FlyingObjectData {
  MetaEntityRef item;
};

struct StatTokenFlyingObjectData : FlyingObjectData {
  std::string id;
};

struct ScoreFlyingObjectData : FlyingObjectData {
  ScoreFlyingObjectData() {
    assetPath = "Prefabs/UI/FlyingObjects/ScoreFlyingText";
    startId = "AddScore";
    targetId = "CurrentScore";
  }

  int score = 0;
};

struct DamageFlyingObjectData : FlyingObjectData {
  DamageFlyingObjectData() { assetPath = "Prefabs/UI/FlyingObjects/DamageFlyingText"; }

  std::string text;
  Vector2 worldPosition{};
  Color color;
};

struct DamageTextFlyingObjectData : FlyingObjectData {
  DamageTextFlyingObjectData() { assetPath = "Prefabs/UI/FlyingObjects/DamageFlyingText"; }

  DamageData damageData;
};

struct ExtraResourceFlyingObjectData : FlyingObjectData {
  ExtraResourceFlyingObjectData() { assetPath = "Prefabs/UI/FlyingObjects/ExtraResourceFlyingObject"; }

  std::string resourceId;
  double amount = 0;
};

struct PieceCollectEventFlyingObjectData : FlyingObjectData {
  int amount = 0;
};
