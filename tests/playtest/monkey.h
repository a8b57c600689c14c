// A monkey: seeded random taps, drags, keys, waits and trips to the background, most of them on the
// controls that a tap would reach. After every action it checks that nothing threw, that no balance
// went below zero and that the game is not stuck; now and then, and at the end, it finds its way back
// to the home screen, which fails the run if it cannot.
#pragma once

#include <cstdint>

class PlayScript;
class Player;

// `monkey N` plays N actions. The first call is seeded by `seed`, and each later one by the next seed.
void AddMonkeyCommand(PlayScript& script, Player& player, uint64_t seed);
