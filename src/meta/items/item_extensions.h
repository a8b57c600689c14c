// Items are collected in pieces, and pieces and gold raise them level by level. An item is a meta
// entity with the id of its config, made by its first grant.
#pragma once

#include <string>

#include "ecs/fwd.h"

namespace ItemExtensions {

// Any grant but the first equips the item when none is equipped.
void AddItem(MetaContext& meta, const std::string& id, int amount);

// For null, for what is no item and at the highest level, prices and pieces are the largest number there is.
double GetUpgradePrice(const MetaEntity* item);
int GetTotalRequiredPiece(const MetaEntity* item);
int GetTotalRequiredPiece(const MetaEntity* item, int level);
bool IsItemMaxedOut(const MetaEntity* item);
// Looks at the pieces, not at the gold.
bool CanUpgradeItem(const MetaEntity* item);

bool IsItemDiscovered(MetaContext& meta, const std::string& id);
// Empty when the player has none.
std::string GetFirstItemFromStatType(MetaContext& meta, const std::string& statType);

// An empty id stands for bare hands.
float GetItemAttackDuration(const std::string& itemId);
float GetItemAttackCooldownDuration(const std::string& itemId);
std::string GetItemAnimation(const std::string& itemId);

}  // namespace ItemExtensions
