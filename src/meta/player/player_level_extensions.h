// The configured table of player levels. Levels count from 1, and any beyond the table reads as its last.
#pragma once

struct PlayerLevelData;

namespace PlayerLevelExtensions {

const PlayerLevelData& GetLevelData(int level);
int GetRequiredXpToLevelUp(int level);
int GetTotalLevel();
// Whether the player has reached the end of the table.
bool IsLevelMaxed();

}  // namespace PlayerLevelExtensions
