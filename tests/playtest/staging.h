// Commands that put the game into a state which would take long to play to, so that a screen can be looked at.
#pragma once

class PlayScript;

void AddStagingCommands(PlayScript& script);
