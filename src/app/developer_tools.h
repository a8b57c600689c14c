// The developer console and the diagnostic snapshot, which only `--dev` starts.
#pragma once

#include <vector>

struct ConsoleModule;

// Every module's console declarations: the game's first, then the console's own and the snapshot's.
std::vector<ConsoleModule> ConsoleModules();

// Starts the snapshot tool with its parts and writers, then the console with every module.
void StartDeveloperTools();
