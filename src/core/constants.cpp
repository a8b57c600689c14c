/*
 * Defines the shared values and helpers that are worked out at run time, such as a made-up player
 * name and a drag threshold that follows the screen's density.
 */
#include "core/constants.h"

#include "base/math.h"
#include "ecs/records/config_rows.h"
#include "framework/utils/random_utils.h"
#include "host/platform/screen.h"
#include "host/random.h"

const OrderedMap<ItemRarity, std::string> Constants::Level::RarityColors = {
    {ItemRarity::Uncommon, "00FF00"},
    {ItemRarity::Rare, "0000FF"},
    {ItemRarity::Epic, "FF00FF"},
    {ItemRarity::Legendary, "FFA500"},
};

std::string Constants::Dungeon::GetUserName() {
  constexpr float kNumberedShare = 0.3f;
  if (Random::Value() < kNumberedShare) return "Player_" + std::to_string(Random::Range(1000, 10'000));
  return RandomUtils::RandomElement(Level::playerNames);
}

float Constants::Input::DRAG_THRESHOLD_SQR() {
  // 20 pixels for every 100 dpi, rounded to whole pixels: 160 dpi gives 32, which is returned as
  // 1024.
  const float pixels = RoundHalfToEven(GetScreenDpi() / 100 * 20);
  return pixels * pixels;
}

float Constants::Input::GetScreenDpi() {
  constexpr float kAssumedDpi = 160;
  const float dpi = Screen::Dpi();
  // A density of 0 would make the drag threshold 0 as well.
  return dpi == 0 ? kAssumedDpi : dpi;
}
