// The two music loops: an easy-going one for the home screen and a driving one for a run.
#pragma once

#include "synth.h"

Sound MakeHomeMusic();
Sound MakeRunMusic();
