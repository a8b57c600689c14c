// Checks the record "meta_data" whole, once, before the game reads any of it into the meta context. A
// record that reads well may still hold what the game cannot play: an order without its Order, a
// dungeon that the data no longer has, gold below zero. What each saved list must hold is declared under
// [saved] in the meta catalogue, and checked here for every list alike; the warehouse is a plain map and
// checked by itself. A fault is told in one line, in the save's own terms:
// `The save is spoilt: meta_data: orders[1] has no Order`.
#pragma once

#include <stdexcept>

struct MetaSaveData;

struct SpoiltSave : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Against the configuration that is loaded. Throws SpoiltSave.
void CheckMetaSave(const MetaSaveData& record);
