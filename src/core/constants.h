// The fixed names, paths and tuning values that several features share.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "base/collections.h"
#include "base/vector.h"
#include "framework/utils/geometry.h"

enum class ItemRarity;

namespace Constants {

namespace Analytics {
inline constexpr char UI_CLICK[] = "ui_click";
inline constexpr char ECON_EARN[] = "econ_earn";
inline constexpr char ECON_SPEND[] = "econ_spend";
inline constexpr char IAP_FUNNEL[] = "iap_shop_funnel";
inline constexpr char FTUE[] = "ftue";
inline constexpr char LOAD_FUNNEL[] = "load_funnel";
inline constexpr char LEVEL_UP[] = "level_up";
inline constexpr char BOX_OPEN[] = "box_open";
inline constexpr char DAILY_REWARD[] = "daily_reward";
inline constexpr char TASK_COMPLETED[] = "task_completed";
inline constexpr char TASK_COMPLETE[] = "task_complete";
inline constexpr std::array LEVEL_COMPLETED_EVENT_LIST{2,   5,   10,  20,  50,  100, 150, 200,
                                                       300, 400, 500, 600, 700, 800, 900, 1000};
inline constexpr char DUNGEON_START[] = "dungeon_start";
inline constexpr char DUNGEON_END[] = "dungeon_end";
inline constexpr char ITEM_DISCOVER[] = "item_discover";
inline constexpr char ITEM_UNLOCK[] = "item_unlock";
inline constexpr char ITEM_UPGRADE[] = "item_upgrade";
inline constexpr char UNLOCK_WORLD[] = "unlock_world";
inline constexpr char CHEST_OPEN[] = "chest_open";
inline constexpr char TRAINING_BAG_OPEN[] = "training_bag_open";
inline constexpr char STAT_UPGRADE[] = "stat_upgrade";
inline constexpr char MINE_START[] = "mine_start";
inline constexpr char MINE_END[] = "mine_end";
}  // namespace Analytics

// Seconds, and fractions of a swing.
namespace ANIMATION {
inline constexpr float MINE_HIT_DURATION = 0.45f;
inline constexpr float MINE_HIT_DELAY_DURATION = 0.3f;
inline constexpr float MINE_HIT_DURATION_PERCENTAGE = 0.6f;
inline constexpr float MINE_HIT_DELAY_DURATION_PERCENTAGE = 0.4f;
inline constexpr float COLLECTABLE_SPAWN_DURATION = 0.25f;
}  // namespace ANIMATION

// The effects that the code plays: the dungeon's, and the flights over the screens. The start reads each of ALL,
// with what it includes, and refuses an install where one is missing or broken: a broken one would throw each time
// it plays. The data names the others (a mine's sparks, a currency's icon), which the start reads with the data.
namespace PREFAB {
inline constexpr char DAMAGE_VFX[] = "Prefabs/Vfx/Combat/DamageTextVfx";
// The sparks of the first mines, which their data names: nothing plays it by this name.
inline constexpr char HIT_VFX[] = "Prefabs/Vfx/Dungeon/RocksVFX";
inline constexpr char BOOSTER_PICK_VFX[] = "Prefabs/Vfx/Dungeon/PickBoosterVFX";
inline constexpr char BOOSTER_EXPLODE_VFX[] = "Prefabs/Vfx/Dungeon/BoosterPodExplodeVFX";
inline constexpr char ENEMY_DEATH_VFX[] = "Prefabs/Vfx/Combat/SmokePuffVFX";
inline constexpr char RISING_TEXT[] = "Prefabs/UI/FlyingObjects/DefaultFlyingText";
inline constexpr char SINKING_TEXT[] = "Prefabs/UI/FlyingObjects/DefaultFlyingTextReverseMove";
inline constexpr char SPENT_TEXT[] = "Prefabs/UI/FlyingObjects/CurrencySpentFlyingText";
inline constexpr char ORDER_THUMB_UP[] = "Prefabs/UI/FlyingObjects/ThumbUp";
inline constexpr char TRAINING_CARD_FLIGHT[] = "Prefabs/UI/FlyingObjects/TrainingCard";
inline constexpr std::array ALL{DAMAGE_VFX,   BOOSTER_PICK_VFX, BOOSTER_EXPLODE_VFX, ENEMY_DEATH_VFX,     RISING_TEXT,
                                SINKING_TEXT, SPENT_TEXT,       ORDER_THUMB_UP,      TRAINING_CARD_FLIGHT};
}  // namespace PREFAB

// The screens' sets of panels. Without one a screen lacks its controls (a run its joystick), so an install
// that lacks any of them is refused at the start.
namespace PanelBase {
inline constexpr char MAIN[] = "PanelBases/Main";
inline constexpr char DUNGEON[] = "PanelBases/Dungeon";
inline constexpr char PAGE[] = "PanelBases/Page";
inline constexpr std::array ALL{MAIN, DUNGEON, PAGE};
}  // namespace PanelBase

namespace Currency {
inline constexpr char XP[] = "xp";
inline constexpr char ENERGY[] = "energy";
inline constexpr char GOLD[] = "gold";
inline constexpr char DIAMOND[] = "diamond";
inline constexpr char STAR[] = "star";
inline constexpr char NORMAL_KEY[] = "normal_key";
inline constexpr char GOLDEN_KEY[] = "golden_key";
}  // namespace Currency

namespace Dungeon {
inline constexpr char ROCK_BACKGROUND[] = "Rocks#Background";
// How many stages of damage a rock's sprites have.
inline constexpr int ROCK_DAMAGE_STEP = 5;
inline constexpr int CLEAR_RADIUS = 6;
// Sorting orders for each cell of height.
inline constexpr int SORTNG_LAYER_COEF = 8;
// How many cells the visible window reaches to each side of the camera.
inline constexpr int VISIBLE_GRID_SIZE_X = 15;
inline constexpr int VISIBLE_GRID_SIZE_Y = 25;

inline constexpr float HERO_SPEED = 6.0f;
inline constexpr float ENEMY_SPEED = 2.0f;
inline constexpr float ENEMY_SPAWN_DURATION = 2.0f;
inline constexpr float HERO_SPAWN_OFFSET = 1.3f;
inline constexpr float ENEMY_PUSH_DURATION = 0.3f;

inline constexpr int POD_CLEAR_RADIUS = 5;
inline constexpr int POD_FORCE_RADIUS = 10;
inline constexpr float POD_FORCE_POWER = 25.0f;
inline constexpr int BOOSTER_POD_CLEAR_RADIUS = 2;
inline constexpr int BOOSTER_POD_FORCE_RADIUS = 10;
inline constexpr float BOOSTER_POD_FORCE_POWER = 15.0f;

// Seconds on a pod's own timer.
inline constexpr float POD_LANDING_WAIT_TIME = 0.25f;
inline constexpr float BOOSTER_POD_LANDING_WAIT_TIME = 1.2f;
inline constexpr float POD_PLAYER_CREATE_WAIT_TIME = 1.5f;
inline constexpr float POD_SET_DUNGEON_PLAYABLE_WAIT_TIME = 4.0f;

// A name for a made-up player.
std::string GetUserName();
}  // namespace Dungeon

// Sound paths and haptic ids.
namespace Effects {
inline constexpr char BOARD_MUSIC[] = "Sounds/Music/Gameplay";
inline constexpr char META_MUSIC[] = "Sounds/Music/Home-Screen";
inline constexpr char TAP[] = "Sounds/UI/UI-Tap";
inline constexpr char TAP_BOOSTERS[] = "Sounds/UI/UI-Tap-Boosters";
inline constexpr char PACK_PURCHASED[] = "Sounds/UI/Pack-Purchased";
inline constexpr char COIN_PURCHASED[] = "Sounds/UI/Coin-Purchased";
inline constexpr char LEVEL_UP[] = "Sounds/UI/Level-Up";
inline constexpr char HAPTIC_LIGHT[] = "haptic_light";
inline constexpr char HAPTIC_MEDIUM[] = "haptic_medium";
inline constexpr char HAPTIC_HEAVY[] = "haptic_heavy";
inline constexpr char BIG_POD_LAND[] = "Sounds/Game/Big-Pod-Land";
inline constexpr char BIG_POD_TAKE_OFF[] = "Sounds/Game/Big-Pod-Take-Off";
inline constexpr char ROCK_MINING[] = "Sounds/Game/Rock-Mining";
inline constexpr char DRONE_SHOOTING[] = "Sounds/Game/Drone-Shooting";
inline constexpr char HERO_DAMAGE_TAKE[] = "Sounds/Game/Hero-Damage-Take";
inline constexpr char HERO_DIE[] = "Sounds/Game/Hero-Die";
inline constexpr char BOOSTER_POD_LAND[] = "Sounds/Game/Booster-Pod-Land";
inline constexpr char BOOSTER_POD_DISAPPEAR[] = "Sounds/Game/Booster-Pod-Disappear";
inline constexpr char BOOSTER_COLLECTED[] = "Sounds/Game/Booster-Collected";
inline constexpr char ENEMY_DAMAGE_TAKE[] = "Sounds/Game/Enemy-Damage-Take";
inline constexpr char ENEMY_DIE[] = "Sounds/Game/Enemy-Die";
inline constexpr char STAT_UPGRADED[] = "Sounds/Game/Stat-Upgraded";
inline constexpr char DUNGEON_COMPLETED[] = "Sounds/Game/Dungeon-Completed";
inline constexpr char DUNGEON_FAILED[] = "Sounds/Game/Dungeon-Failed";
inline constexpr char ORE_COLLECTED[] = "Sounds/Game/Ore-Collected";
inline constexpr char XP_COLLECTED[] = "Sounds/Game/Xp-Collected";
inline constexpr char ORDER_COMPLETED[] = "Sounds/Game/Order-Completed";
inline constexpr char NEW_DUNGEON_UNLOCKED[] = "Sounds/Game/New-Dungeon-Unlocked";
inline constexpr char HERO_WALKING[] = "Sounds/Game/Hero-Walking";
inline constexpr char ROCK_DESTROY[] = "Sounds/Game/Rock-Destroy";
inline constexpr char STAT_UPGRADE_SELECT[] = "Sounds/Game/Stat-Upgrade-Select";

enum class MetaEffects { BUILD_CERAMIC, BUILD_CLOTH, BUILD_WOOD, BUILD_METAL };
}  // namespace Effects

namespace Input {
inline constexpr float DOUBLE_TAP_TIME_THRESHOLD = 0.3f;

// How far a touch moves before it is a drag, in screen pixels, squared.
float DRAG_THRESHOLD_SQR();
float GetScreenDpi();
}  // namespace Input

namespace Level {
inline constexpr float REWARD_ANIMATION = 0.3f;
inline constexpr int CUSTOMER_COUNT = 16;
inline constexpr EndlessGrid DEFAULT_GRID{{0, 0, 0}, 1};
inline constexpr Vector3 cameraOffset{0, 15, -12};
inline constexpr Vector3 normalizedCameraOffset{0, 1, -0.8f};
inline constexpr int DEFAULT_NUMBER_OF_PARTS = 5;

// Common has no colour.
extern const OrderedMap<ItemRarity, std::string> RarityColors;
extern const std::vector<std::string> playerNames;

namespace GridLayer {
inline constexpr int LAND = 0;
inline constexpr int TILE = 1;
inline constexpr int OBJECTS = 2;
}  // namespace GridLayer
}  // namespace Level

// Text ids.
namespace Notification {
inline constexpr char DAY_1[] = "sl_notification_day_1";
inline constexpr char DAY_3[] = "sl_notification_day_3";
inline constexpr char DAY_7[] = "sl_notification_day_7";
inline constexpr char ENERGY_REFILL[] = "sl_notification_life_full";
}  // namespace Notification

}  // namespace Constants
