// Shortcuts for developers.
#pragma once

namespace GameExtensions {

// The console's "unlock_all": every locked game entity goes on sale, and a few frames later counts as bought.
void UnlockAll();

}  // namespace GameExtensions
