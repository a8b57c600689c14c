// A hundred runs in a row, played through the screens, leave the game as large as it was after the
// first few: entities, active scene objects, physics bodies and contacts, and memory in use.
#include <malloc.h>

#include "ecs/game.h"
#include "ecs/meta.h"
#include "host/physics/physics_world.h"
#include "host/scene/scene.h"
#include "host/scene/scene_object.h"
#include "support/game/autopilot.h"
#include "support/game/game_test.h"
#include "support/host/player.h"

namespace {

constexpr int kRuns = 100;
constexpr int kWarmUpRuns = 10;
// By then the pools hold as many rocks as the largest window of a mine needs.
constexpr int kFilledPoolRuns = 50;
constexpr double kPlaySeconds = 12;
// The heap grows by some ten kilobytes a run that are given back at the end; a leaked run is far more.
constexpr size_t kHeapBytesARun = 32 * 1024;

struct Size {
  int gameEntities = 0;
  int metaEntities = 0;
  int activeObjects = 0;
  int bodies = 0;
  int touches = 0;

  bool operator==(const Size&) const = default;
};

int CountActive(const SceneObject& object) {
  if (!object.IsActive()) return 0;
  int count = 1;
  for (const SceneObject* child : object.Children()) count += CountActive(*child);
  return count;
}

Size Measure() {
  Contexts& contexts = Contexts::sharedInstance();
  Size size{contexts.game.count(), contexts.meta.count(), 0, PhysicsWorld::Current().BodyCount(),
            PhysicsWorld::Current().TouchCount()};
  for (const SceneObject* root : Scene::Current().Roots()) size.activeObjects += CountActive(*root);
  return size;
}

// In use on the heap. The sanitizers' allocators report nothing here, and the comparison is then empty.
size_t HeapBytes() { return mallinfo2().uordblks; }

std::ostream& operator<<(std::ostream& out, const Size& size) {
  return out << size.gameEntities << " game and " << size.metaEntities << " meta entities, " << size.activeObjects
             << " active objects, " << size.bodies << " bodies, " << size.touches << " contacts";
}

struct ManyRunsTest : GameTest {
  bool IsHome() const {
    if (gameContext().introduceDungeonEntity() || !player.Sees("Play")) return false;
    return player.TapPoint(player.Find("Play").front()).has_value();
  }

  // Plays a while, then wins or leaves, and taps its way back home.
  void PlayARun(int run) {
    Meta("energy").ReplaceCurrency(50);
    player.Tap("Play");
    ASSERT_TRUE(RunUntil([] { return gameContext().introduceDungeonEntity() != nullptr; }));
    if (Autopilot(player).Play(kPlaySeconds) == RunOutcome::Running) {
      GameEntity& dungeon = *gameContext().dungeonEntity();
      if (run % 2 == 0) {
        // As the pause popup's button does.
        gameContext().dungeonStats().data.endType = "exit";
        dungeon.SetExitDungeon(true);
      } else {
        gameContext().dungeonStats().data.isDungeonCompleted = true;
        dungeon.SetTriggerDungeonEnd(true);
      }
    }
    for (int taps = 0; !IsHome(); ++taps) {
      ASSERT_LT(taps, 60) << "no way home after run " << run << "\n" << player.Tree();
      for (const char* button : {"CONTINUE", "Continue", "Claim", "Close"}) {
        if (player.Sees(button) && player.TapPoint(player.Find(button).front())) {
          player.Tap(button);
          break;
        }
      }
      player.Wait(1);
    }
  }

  Player player;
};

TEST_F(ManyRunsTest, AHundredRunsLeaveTheGameAsLargeAsItWas) {
  Start();
  Size warm;
  size_t filledHeap = 0;
  for (int run = 1; run <= kRuns; ++run) {
    ASSERT_NO_FATAL_FAILURE(PlayARun(run));
    ASSERT_THAT(TakeLog(LogType::Exception), testing::IsEmpty()) << "in run " << run;
    // The fixture's own record of the log would grow too.
    log.clear();
    log.shrink_to_fit();
    if (run == kWarmUpRuns) warm = Measure();
    if (run == kFilledPoolRuns) filledHeap = HeapBytes();
  }
  EXPECT_EQ(Measure(), warm);
  EXPECT_LE(HeapBytes(), filledHeap + (kRuns - kFilledPoolRuns) * kHeapBytesARun);
}

}  // namespace
