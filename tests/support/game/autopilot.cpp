/*
 * Plays a run by turning the state of the model into joystick pushes. Play repeats PlayFrame,
 * which asks ChooseDirection for a heading and passes it to PushJoystick, or lifts the finger when
 * there is none. Away from the pod, the heading follows a route that RoutePlanner finds with a
 * cheapest-path search over the map's cells, bent away from enemies. The route is kept between
 * frames and renewed every few frames, since rocks, drops and enemies change meanwhile.
 */
#include "support/game/autopilot.h"

#include <limits>
#include <queue>

#include "core/config/config_manager.h"
#include "dungeon/grid/grid_element_extensions.h"
#include "dungeon/run/dungeon_extensions.h"
#include "ecs/config.h"
#include "ecs/game.h"
#include "host/platform/screen.h"
#include "support/host/player.h"

using DungeonExtensions::CellAt;

namespace {

// Marks a cell that is no goal or has not been reached. Infinity plus any cost is still infinity,
// so such a cell cannot win a comparison.
constexpr float kNever = std::numeric_limits<float>::infinity();

// From a pod's position: where the hero stands in it, where to line up with its door, and what it fills.
constexpr Vector2 kCabin{0, 1.4f};
// Both this point and the cabin lie inside the corridor below, which spans -0.55 to 0.55 across
// and -1.4 to 2 upwards. A hero who reaches the doorstep is therefore already in the corridor.
constexpr Vector2 kDoorstep{0, -0.8f};
constexpr Rect kPodFootprint{{-2.1f, 0}, {4.2f, 3.4f}};
constexpr Rect kPodCorridor{{-0.55f, -1.4f}, {1.1f, 3.4f}};

// Costs are in cells of walking. A goal's handicap is added to the cost of getting there.
constexpr float kCostOfRock = 3.5f;
// The toll at the enemy itself; it fades evenly to 0 at kEnemyWariness, so it is 4 at a distance
// of 1.8.
constexpr float kCostBesideEnemy = 8;
constexpr float kBoosterPodHandicap = 0;
// A drop 5 open cells away counts as 17, so a booster pod 16 open cells away is still preferred.
constexpr float kDropHandicap = 12;
constexpr float kOreRockHandicap = 12;

constexpr float kEnemyWariness = 3.6f;

Vector2 PositionOf(const GameEntity& entity) { return entity.position().value; }

// Null both when there is no pod and while the pod's isFirstTime is set.
GameEntityPtr RescuePod(GameContext& game) {
  const GameEntityPtr pod = game.podEntity();
  return pod && !pod->podStats().data.isFirstTime ? pod : nullptr;
}

// Finds the goal that is cheapest to walk and dig to.
class RoutePlanner {
 public:
  // The cells follow the map's size, whatever its rocks hold: a map of no cells has none.
  explicit RoutePlanner(GameContext& game)
      : game(game), map(game.dungeonEntity()->dungeonMap()), cells(CellCount(map.size)) {
    MarkObstacles();
    MarkGoals();
  }

  // From the goal back to the first cell after the start. Empty when there is nowhere to go.
  std::vector<Vector2> RouteFrom(Vector2 position) {
    if (cells.empty()) return {};
    // The hero may stand outside the map, so the search starts from the nearest cell on it.
    const Vector2Int start = glm::clamp(CellAt(position), Vector2Int{}, map.size - 1);
    const std::optional<Vector2Int> goal = Search(start);
    if (!goal) return {};

    // The route ends at the exact goal point rather than at its cell. For a path from A over B to
    // C it holds C's goal point, then B, so the next waypoint is at the back. If the goal is in
    // the start cell, only the goal point is stored.
    std::vector<Vector2> route{At(*goal).goalPoint};
    for (Vector2Int cell = At(*goal).previous; *goal != start && cell != start; cell = At(cell).previous)
      route.push_back(cell);
    return route;
  }

 private:
  // The toll is paid on entering the cell, and the cost is the cheapest way found from the start.
  // Nothing resets a cost, so a planner serves one search only.
  struct Cell {
    float toll = 0;
    bool isSolid = false;
    float handicap = kNever;
    Vector2 goalPoint{};
    float cost = kNever;
    Vector2Int previous{};
  };

  // A size that is not positive yields 0 here, before the cast could turn a negative number into a
  // huge one.
  static size_t CellCount(Vector2Int size) {
    return size.x > 0 && size.y > 0 ? static_cast<size_t>(size.x) * static_cast<size_t>(size.y) : 0;
  }

  bool IsOnMap(Vector2Int cell) const { return !cells.empty() && GridElementExtensions::IsInBounds(map.size, cell); }
  // Cells are stored row by row: on a map 10 wide, (3, 2) is at index 23. The cell must be on the
  // map.
  Cell& At(Vector2Int cell) { return cells[cell.x + cell.y * map.size.x]; }

  void ForEachCellIn(const Rect& area, auto visit) {
    // Visits the whole-numbered points inside the area, clipped to the map: 2.9 to 7.1 gives 3 to
    // 7. An area wholly outside gives an empty loop.
    const Vector2Int first = glm::max(Vector2Int(glm::ceil(area.Min())), 0);
    const Vector2Int last = glm::min(Vector2Int(glm::floor(area.Max())), map.size - 1);
    for (int y = first.y; y <= last.y; ++y) {
      for (int x = first.x; x <= last.x; ++x) visit(Vector2Int{x, y});
    }
  }

  void ForEachRock(auto visit) {
    ForEachCellIn({{}, map.size}, [&](Vector2Int cell) {
      if (const std::optional<RockData>& rock = DungeonExtensions::RockAt(map, cell)) visit(cell, *rock);
    });
  }

  void MarkObstacles() {
    ForEachRock([this](Vector2Int cell, const RockData&) {
      // This assigns while enemies and the pod add, so rocks have to come first or they would wipe
      // out the other tolls.
      At(cell).toll = kCostOfRock;
      At(cell).isSolid = true;
    });

    for (const GameEntity& enemy : game.GetEntities(GameMatcher::Enemy)) {
      const Rect around{PositionOf(enemy) - kEnemyWariness, Vector2(2 * kEnemyWariness)};
      ForEachCellIn(around, [&](Vector2Int cell) {
        At(cell).toll +=
            kCostBesideEnemy * std::max(0.0f, 1 - glm::distance(Vector2(cell), PositionOf(enemy)) / kEnemyWariness);
      });
    }

    if (const GameEntityPtr pod = game.podEntity()) {
      // High enough to send routes around the pod, yet finite, so a hero inside it can still find
      // a way out.
      constexpr float kCostOfPod = 100;
      ForEachCellIn({PositionOf(*pod) + kPodFootprint.position, kPodFootprint.size}, [this](Vector2Int cell) {
        At(cell).toll += kCostOfPod;
        At(cell).isSolid = true;
      });
    }
  }

  void MarkGoals() {
    if (const GameEntityPtr pod = RescuePod(game)) {
      // Once the rescue pod is there it is the only goal, and ore and drops no longer tempt the
      // bot.
      AddGoal(PositionOf(*pod) + kDoorstep, 0);
      return;
    }

    for (const GameEntity& pod : game.GetEntities(GameMatcher::BoosterPod.NoneOf(GameMatcher::Activate))) {
      AddGoal(PositionOf(pod), kBoosterPodHandicap);
    }
    for (const GameEntity& drop :
         game.GetEntities(GameMatcher::CollectableProduct.NoneOf(GameMatcher::CollectCollectableProduct))) {
      AddGoal(PositionOf(drop), kDropHandicap);
    }

    OrderedMap<std::string, bool> isOre;
    for (const ConfigEntity& rock : ConfigManager::GetConfig(ConfigMatcher::RockConfig)) {
      isOre[rock.uniqueId().id] = !rock.rockConfig().oreId.empty();
    }
    ForEachRock([&](Vector2Int cell, const RockData& rock) {
      if (isOre.at(rock.id)) AddGoal(cell, kOreRockHandicap);
    });
  }

  void AddGoal(Vector2 point, float handicap) {
    const Vector2Int cell = CellAt(point);
    // A cell keeps its lowest handicap, and on a tie the first goal added.
    if (!IsOnMap(cell) || handicap >= At(cell).handicap) return;
    At(cell).handicap = handicap;
    At(cell).goalPoint = point;
  }

  std::optional<Vector2Int> Search(Vector2Int start) {
    struct Reached {
      float cost;
      Vector2Int cell;
      // Reversed, because priority_queue puts the greatest element on top and the cheapest is
      // wanted there.
      bool operator<(const Reached& other) const { return cost > other.cost; }
    };

    std::optional<Vector2Int> best;
    float bestCost = kNever;
    std::priority_queue<Reached> open;
    At(start).cost = 0;
    open.push({0, start});

    // Handicaps are not negative, so once the cheapest open cell costs as much as the best total,
    // nothing better can follow. An ore rock three straight steps away costs 2 + 1 + 3.5 + 12 =
    // 18.5, and the search goes on up to that cost in case a booster pod is nearer.
    while (!open.empty() && open.top().cost < bestCost) {
      const auto [cost, cell] = open.top();
      open.pop();
      // A cell is queued again whenever a cheaper way to it turns up, so its older, dearer entries
      // are skipped here.
      if (cost > At(cell).cost) continue;
      if (cost + At(cell).handicap < bestCost) {
        bestCost = cost + At(cell).handicap;
        best = cell;
      }

      for (Vector2Int step : GridElementExtensions::Neighbours) {
        const Vector2Int next = cell + step;
        if (!IsOnMap(next) || CutsCorner(cell, step)) continue;
        const float nextCost = cost + glm::length(Vector2(step)) + At(next).toll;
        if (nextCost >= At(next).cost) continue;
        At(next).cost = nextCost;
        At(next).previous = cell;
        open.push({nextCost, next});
      }
    }
    return best;
  }

  // A diagonal step needs both cells beside it free, or the hero would catch on a corner. Search
  // checks first that the target is on the map, which puts these two on it as well.
  bool CutsCorner(Vector2Int cell, Vector2Int step) {
    return step.x != 0 && step.y != 0 &&
           (At({cell.x + step.x, cell.y}).isSolid || At({cell.x, cell.y + step.y}).isSolid);
  }

  GameContext& game;
  const DungeonMapComponent& map;
  std::vector<Cell> cells;
};

// Grows from nothing at the edge of the hero's wariness to well over a full step at its feet.
Vector2 AwayFromEnemies(GameContext& game, Vector2 position) {
  constexpr float kUrgency = 2;
  Vector2 away{};
  for (const GameEntity& enemy : game.GetEntities(GameMatcher::Enemy)) {
    const Vector2 offset = position - PositionOf(enemy);
    // Halfway into the wariness, at 1.8, the push is 2 * 0.5 = 1, as strong as the pull of the
    // route.
    away += Normalized(offset) * kUrgency * std::max(0.0f, 1 - glm::length(offset) / kEnemyWariness);
  }
  return away;
}

}  // namespace

Autopilot::Autopilot(Player& player)
    : player(player), game(Contexts::sharedInstance().game), run(game.introduceDungeonEntity()) {
  if (!run) throw PlayError("no run is in progress");
}

RunOutcome Autopilot::Play(double maxSeconds) {
  for (double seconds = 0; seconds < maxSeconds && Outcome() == RunOutcome::Running; seconds += Player::kFrameSeconds) {
    PlayFrame();
  }
  // Read before the finger lifts, so nothing that the release sets off can change the answer.
  const RunOutcome outcome = Outcome();
  LetGo();
  return outcome;
}

// Each path through here makes exactly one call on the player.
void Autopilot::PlayFrame() {
  const GameEntityPtr hero = game.heroEntity();
  const Vector2 direction = hero ? ChooseDirection(*hero) : Vector2{};
  if (direction != Vector2{}) {
    PushJoystick(direction);
  } else if (framesPressed) {
    LetGo();
  } else {
    player.RunFrames();
  }
}

RunOutcome Autopilot::Outcome() const {
  if (!run) return RunOutcome::Left;
  if (!run->isTriggerDungeonEnd()) return RunOutcome::Running;
  return run->dungeonStats().data.isDungeonCompleted ? RunOutcome::Won : RunOutcome::Lost;
}

Vector2 Autopilot::ChooseDirection(const GameEntity& hero) {
  constexpr int kFramesBetweenPlans = 12;
  constexpr float kCloseEnough = 0.2f;
  const Vector2 position = PositionOf(hero);

  const GameEntityPtr pod = game.podEntity();
  // While the first pod has not taken off, the hero heads straight for the doorstep, without a
  // route.
  if (pod && !RescuePod(game) && !pod->isTakeOff()) return Normalized(PositionOf(*pod) + kDoorstep - position);
  // In the corridor the planner is bypassed, as it treats the pod's cells as solid. Close to the
  // cabin the zero direction makes PlayFrame let go, so the hero stands still.
  if (RescuePod(game) && kPodCorridor.Contains(position - PositionOf(*pod))) {
    const Vector2 toCabin = PositionOf(*pod) + kCabin - position;
    return glm::length(toCabin) > kCloseEnough ? Normalized(toCabin) : Vector2{};
  }

  // The counter starts at 0, so the first call plans. An empty route is planned anew on each call.
  if (--framesUntilPlan <= 0 || route.empty()) {
    route = RoutePlanner(game).RouteFrom(position);
    framesUntilPlan = kFramesBetweenPlans;
  }
  return Normalized(FollowRoute(position) + AwayFromEnemies(game, position));
}

// Drops the waypoints already reached but keeps the last, so the hero goes on heading for the
// destination itself.
Vector2 Autopilot::FollowRoute(Vector2 position) {
  constexpr float kWaypointRadius = 0.45f;
  while (route.size() > 1 && glm::distance(route.back(), position) < kWaypointRadius) route.pop_back();
  return route.empty() ? Vector2{} : Normalized(route.back() - position);
}

void Autopilot::PushJoystick(Vector2 direction) {
  constexpr Vector2 kThumbRest{0.5f, 0.2f};
  constexpr float kThumbReach = 0.12f;
  constexpr int kFramesToTakeHold = 6;
  const Vector2 screen = Screen::Size();

  // An empty framesPressed means that the finger is up. If the joystick is still not enabled on
  // the seventh frame after the press, the finger lifts, and the next push presses afresh.
  if (!framesPressed) {
    framesPressed = 0;
    player.Press(kThumbRest * screen);
  } else if (++*framesPressed > kFramesToTakeHold && game.hasJoystick() && !game.joystick().isEnabled) {
    LetGo();  // Something on the screen took the touch, or ended it.
  } else {
    // Both axes scale with the screen's width, so the thumb travels equally far in every
    // direction: 120 pixels on a screen 1000 wide.
    player.MoveTo(kThumbRest * screen + direction * kThumbReach * screen.x);
  }
}

void Autopilot::LetGo() {
  if (framesPressed) player.Release();
  framesPressed.reset();
}
