// Shortcuts for developers.
#pragma once

struct ConsoleTypeDeclarations;

namespace GameExtensions {

// The console's "unlock_all": every locked game entity goes on sale, and a few frames later counts as bought.
void UnlockAll();
ConsoleTypeDeclarations ConsoleDeclarations();

}  // namespace GameExtensions
