// Training cards collect copies until they unlock, wait in a slot until the player starts them, train
// for their duration, and are collected for their reward. Only one card trains at a time. These are
// the helpers that hand out cards and find free slots, and the stat that a stat token should raise.
#pragma once

#include <string>

#include "ecs/fwd.h"

struct ConsoleTypeDeclarations;

namespace TrainingExtensions {

// A free slot is one that holds no card.
bool HasAvailableSlots(MetaContext& meta);
// The first free slot, or null.
MetaEntityPtr GetAvailableSlot(MetaContext& meta);
// A free slot exists, or a locked card that can take another copy.
bool CanGiveTrainingCard(MetaContext& meta);

// Gives one copy: to the first locked card, else to a new card in a free slot, drawn from the current
// dungeon's card table. Null when there is neither, or no card is configured.
MetaEntityPtr GetRewardTrainingCard(MetaContext& meta);
// Adds copies, and unlocks the card once it has enough.
void GiveTrainingCard(MetaEntity& trainingCardEntity, int amount);
// For the developer console: fills up to four free slots with cards ready to start.
void FillTrainingCards();
ConsoleTypeDeclarations ConsoleDeclarations();

// The id of the stat, other than the given one, in which the hero is weakest: the first of equals, and
// empty when there is no other.
std::string GetMinimumValueStat(const std::string& givenStat);

}  // namespace TrainingExtensions
