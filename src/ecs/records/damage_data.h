// What a floating damage number shows.
#pragma once

struct DamageData {
  double value = 0;
  // The hero took it.
  bool isPlayer = false;
};
