// The short sounds of the screens and of a run. Those that repeat all the time are the shortest and quietest.
#pragma once

#include "synth.h"

std::vector<Sound> MakeEffects();
