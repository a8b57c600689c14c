// What a run stands on: the grid, eased moves, views, the camera and touch gestures.
#include "dungeon/camera/camera_extensions.h"
#include "dungeon/grid/grid_element_extensions.h"
#include "dungeon/input/input_extensions.h"
#include "dungeon/input/input_systems.h"
#include "dungeon/movement/move_extensions.h"
#include "ecs/entity_link.h"
#include "ecs/game.h"
#include "ecs/input.h"
#include "host/draw/camera.h"
#include "support/game/game_test.h"
#include "ui/meta_screen/meta_screen_extensions.h"

namespace {

using namespace GridElementExtensions;
using Easing::EaseType;

class WorldTest : public GameTest {
 protected:
  // The constructor runs before SetUp, so the prefab is already written when the game starts. Its
  // collider is what lets a touch find the thing.
  WorldTest() {
    WriteAsset("Prefabs/Thing.json", R"({"name": "Thing", "GameElementViewController": {}, "CircleCollider": {}})");
  }
  void SetUp() override { Start(); }

  static GameEntity& At(Vector3 position) {
    GameEntity& entity = gameContext().CreateEntity();
    entity.AddPosition(position);
    return entity;
  }
  // Puts the thing where a touch on the middle of the screen lands. The steps at the end let the
  // view be made from the prefab, so callers can use view() at once.
  GameEntity& ThingBeforeTheCamera() {
    GameEntity& thing = At(ToVector3(CameraEntity().position().value));
    thing.AddPrefab("Prefabs/Thing");
    thing.AddUniqueId("thing");
    RunSteps();
    return thing;
  }
  static GameEntity& CameraEntity() { return *gameContext().cameraEntity(); }
};

// Feeds one input system by hand, so that what it flags can be seen before the step's cleanup.
template <class InputSystem>
class Gesture {
 public:
  Gesture() { system.Initialize(); }

  void Down(Vector2 offset = {}) { Send(offset, &InputEntity::SetInputDown); }
  void Move(Vector2 offset) { Send(offset, &InputEntity::SetInputUpdate); }
  void Up(Vector2 offset = {}) { Send(offset, &InputEntity::SetInputUp); }
  // No game time passes between the two, so the hold is as short as it can be.
  void Tap() {
    Down();
    Up();
  }

  InputSystem system{Contexts::sharedInstance()};

 private:
  // Each event gets an input entity of its own, which lives for just one Execute of this one
  // system. The rest of the game does not step, so flags set on game entities stay until the test
  // calls RunSteps.
  void Send(Vector2 offset, void (InputEntity::*flag)(bool)) {
    // Offsets are in pixels from here; the drag tests below count 48 of them as one world unit.
    constexpr Vector2 kScreenMiddle{270, 480};
    InputEntity& input = Contexts::sharedInstance().input.CreateEntity();
    input.AddInputData({}, kScreenMiddle + offset);
    (input.*flag)(true);
    system.Execute();
    input.Destroy();
  }
};

// Records what it is handed, and fails at its first down as a handler that meets a fault would.
class FailingOnceInputSystem : public AbstractInputSystem {
 public:
  explicit FailingOnceInputSystem(Contexts& contexts) : AbstractInputSystem(contexts) {}

  std::vector<std::string> handled;

 private:
  void OnDown(InputEntity&) override {
    handled.emplace_back("down");
    // exchange returns the old value, so the first down throws and later ones pass. The call is
    // recorded before the throw, which is why a failed down still shows up in the list.
    if (!std::exchange(hasFailed, true)) throw std::runtime_error("The handler failed");
  }
  void OnUp(InputEntity&) override { handled.emplace_back("up"); }
  void OnExecute() override { handled.emplace_back("step"); }

  bool hasFailed = false;
};

TEST(GridTest, FootprintsAreClampedAndNeighboursListedInOrder) {
  // A footprint of 3 on a grid of 10 can start at 7 at the latest, so 9 becomes 7 and -2 becomes
  // 0.
  EXPECT_EQ(ClampGridPosition({-2, 9}, {3, 3}, {10, 10}), Vector2Int(0, 7));
  // From the corner, cells off the grid are left out. The rest come by rising x and then rising y,
  // and the flag decides whether diagonals count.
  EXPECT_EQ(GetAdjacentPositions({10, 10}, {0, 0}, true), (std::vector<Vector2Int>{{0, 1}, {1, 0}, {1, 1}}));
  EXPECT_EQ(GetAdjacentPositions({10, 10}, {0, 0}, false), (std::vector<Vector2Int>{{0, 1}, {1, 0}}));
  EXPECT_TRUE(IsNeighbour({3, 3}, {4, 4}));
  EXPECT_FALSE(IsNeighbour({3, 3}, {3, 3}));
}

TEST_F(WorldTest, TheClosestEmptyCellHasATileAndNoObject) {
  constexpr int kGrid = 7;
  gameContext().CreateEntity().AddGrid(kGrid, {4, 1}, nullptr);
  // Tiles lie on cells 1 to 3 and an object stands on cell 1; cell 0 has no tile.
  AddGridElement(gameContext().CreateEntity(), kGrid, 1, {1, 0}, {3, 1});
  AddGridElement(gameContext().CreateEntity(), kGrid, 2, {1, 0}, {1, 1});
  const auto closest = [](Vector2Int size, std::vector<Vector2Int> occupied, std::vector<Vector2Int> empty) {
    return GetClosestEmptyGridCell(gameContext(), kGrid, {0, 0}, size, occupied, empty);
  };

  // Cell 2 is the first with a tile and no object. The two lists override the grid: calling 2
  // occupied moves the answer to 3, and calling 1 empty brings it back to 1. A footprint of three
  // cells would have to cover the object on cell 1, so there is no answer.
  EXPECT_EQ(closest({1, 1}, {}, {}), Vector2Int(2, 0));
  EXPECT_EQ(closest({1, 1}, {{2, 0}}, {}), Vector2Int(3, 0));
  EXPECT_EQ(closest({1, 1}, {}, {{1, 0}}), Vector2Int(1, 0));
  EXPECT_EQ(closest({3, 1}, {}, {}), std::nullopt);
}

TEST_F(WorldTest, AMoveStartsInPlaceArcsAndSnapsOntoItsTarget) {
  GameEntity& mover = At({0, 0, 5});
  int completions = 0;
  MoveExtensions::AddMove(mover, {4, 0, 5}, 0.079f, EaseType::Lerp, true, [&] { ++completions; });

  RunSteps();
  // Depth is 0 while the move runs; the target's 5 is taken over only on arrival.
  EXPECT_EQ(mover.position().value, Vector3(0, 0, 0));
  RunSteps(2);
  // About halfway, x is 2 of 4 and the arc has lifted y to 1. The tolerance is there because the
  // steps do not hit the exact half.
  EXPECT_NEAR(glm::distance(mover.position().value, Vector3(2, 1, 0)), 0, 0.05);
  RunSteps();
  EXPECT_EQ(mover.position().value, Vector3(4, 0, 5));
  EXPECT_EQ(completions, 1);
  EXPECT_FALSE(mover.hasMove());
}

TEST_F(WorldTest, AMoveFollowsItsTargetAndGivesUpWhenThatIsGone) {
  GameEntity& mover = At({});
  GameEntity& target = At({3, 0, 0});
  MoveExtensions::AddMoveWithSpeed(mover, target, {0, 1, 0}, 0, 1, EaseType::QuadOut);
  EXPECT_EQ(mover.move().duration, 1);
  // The end point is worked out from where the target is now, plus the offset: (8, 0, 0) + (0, 1,
  // 0).
  target.ReplacePosition({8, 0, 0});
  RunSeconds(1.1);
  EXPECT_EQ(mover.position().value, Vector3(8, 1, 0));

  // The target goes before the first step of this move, so the mover stays put. The move is
  // dropped without calling its completion, which would fail the test.
  MoveExtensions::AddMoveWithSpeed(mover, target, {}, 1, -1, EaseType::Lerp, false, [] { FAIL(); });
  target.SetDestroyed(true);
  RunSeconds(1.1);
  EXPECT_EQ(mover.position().value, Vector3(8, 1, 0));
  EXPECT_FALSE(mover.hasMove());
}

TEST_F(WorldTest, AViewFollowsItsEntityAndIsReusedByTheNext) {
  GameEntity& first = ThingBeforeTheCamera();
  // Held by the test itself, since the entity that leads to the object is about to go.
  const Ref<SceneObject> object = first.view().controller->Object();
  first.ReplacePosition({3, 4, 0});
  first.ReplaceRotation({0, 0, 90});
  RunSteps();
  EXPECT_EQ(object->Position(), Vector3(3, 4, 0));

  first.SetDestroyed(true);
  RunSteps();
  // The object is switched off and kept for reuse, not deleted.
  EXPECT_FALSE(object->IsActive());

  GameEntity& second = ThingBeforeTheCamera();
  EXPECT_EQ(&second.view().controller->Object(), object.Get());
  // The quarter turn given to the first entity must not carry over to the next user of the object.
  EXPECT_EQ(object->LocalAngles(), Vector3{});
  EXPECT_EQ(InputExtensions::GetObjects(second.position().value, &GameEntity::hasView, 1),
            std::vector<GameEntityPtr>{second});
}

TEST_F(WorldTest, TheCameraShakesAroundItsPositionForTheLongerTime) {
  const Vector3 rest = CameraEntity().position().value;
  CameraExtensions::ShakeCamera(gameContext(), 0.5f);
  CameraExtensions::ShakeCamera(gameContext(), 0.2f);

  RunSeconds(0.4);
  // The shake moves only the camera's scene object; the entity keeps the resting position to
  // return to. At 0.4 s the shake of 0.5 s still runs, so the later, shorter one has not cut it
  // off.
  EXPECT_EQ(CameraEntity().position().value, rest);
  EXPECT_THAT(glm::distance(Camera::Main()->Object().Position(), rest),
              testing::AllOf(testing::Gt(0), testing::Le(0.075f)));
  RunSeconds(0.2);
  EXPECT_EQ(Camera::Main()->Object().Position(), rest);
}

TEST_F(WorldTest, TheCameraMovesAtItsDepthAndIsHeldInBounds) {
  CameraExtensions::MoveCamera(gameContext(), {20, 10, 99}, 3, 1, 0.5f, EaseType::Lerp);
  RunSeconds(0.6);
  // The 99 asked for is ignored and the camera keeps its depth of -10.
  EXPECT_EQ(CameraEntity().position().value, Vector3(20, 10, -10));

  CameraEntity().AddCameraBounds({.center = {}, .extents = {5, 5, 0}}, {4, 8});
  RunSteps();
  // The bounds hold the camera's centre, not the edges of its view: (20, 10) becomes (5, 5). The
  // size ends at the lower of its two limits.
  EXPECT_EQ(Camera::Main()->Object().Position(), Vector3(5, 5, -10));
  EXPECT_EQ(CameraEntity().ortographicSize().value, 4);
}

class GestureTest : public WorldTest {
 protected:
  // The base SetUp has to come first, since it starts the game whose splash is then waited out.
  void SetUp() override {
    WorldTest::SetUp();
    // The splash, and then the home screen, would catch every touch.
    RunSeconds(1);
    MetaScreenExtensions::Hide(/*animated=*/false);
  }
};

TEST_F(GestureTest, TheSecondOfTwoQuickTapsIsADoubleTap) {
  GameEntity& thing = ThingBeforeTheCamera();
  thing.SetTappable(true);
  Gesture<TapInputSystem> finger;

  finger.Down();
  finger.Up({0, 32});
  EXPECT_FALSE(thing.isTapped()) << "moved too far";
  finger.Down();
  RunSeconds(0.6);
  finger.Up();
  EXPECT_FALSE(thing.isTapped()) << "held too long";

  // The third tap starts a new pair instead of making another double. The two failed taps above do
  // not count as a first one either. RunSteps clears the flags between rounds.
  for (const bool isDouble : {false, true, false}) {
    finger.Tap();
    EXPECT_TRUE(thing.isTapped());
    EXPECT_EQ(thing.isDoubleTapped(), isDouble);
    RunSteps();
  }
}

TEST_F(GestureTest, ADragPicksUpBeyondTheThresholdAndPutsDown) {
  GameEntity& thing = ThingBeforeTheCamera();
  thing.SetDraggable(true);
  Gesture<DragInputSystem> finger;

  finger.Down();
  // 32 pixels are too many for a tap, as the test above shows, but too few to pick a thing up.
  finger.Move({32, 0});
  EXPECT_FALSE(thing.isPickup());
  finger.Move({48, 0});
  EXPECT_TRUE(thing.isPickup());
  // The drag position runs ahead by one unit, 48 pixels, while the entity's own position is
  // unchanged.
  EXPECT_NEAR(thing.dragging().worldPosition.x, thing.position().value.x + 1, 1e-3);
  finger.Up({48, 0});
  EXPECT_TRUE(thing.hasPutDown());
  EXPECT_FALSE(thing.hasDragging());
}

TEST_F(GestureTest, OnlyAnUnlockedCameraWithBoundsCanBeDragged) {
  Gesture<CameraDraggingSystem> finger;
  const auto dragOneCell = [&] {
    finger.Down();
    finger.Move({48, 0});
    return CameraEntity().position().value.x;
  };
  CameraEntity().AddCameraBounds({.center = {}, .extents = {50, 50, 0}}, {4, 8});

  // Locks are counted: after two locks and one unlock the camera still does not move. The second
  // unlock frees it.
  CameraExtensions::LockCamera(gameContext());
  CameraExtensions::LockCamera(gameContext());
  CameraExtensions::UnlockCamera(gameContext());
  EXPECT_EQ(dragOneCell(), 0);
  CameraExtensions::UnlockCamera(gameContext());
  // The camera goes against the finger, so that the world seems to follow it.
  EXPECT_NEAR(dragOneCell(), -1, 1e-3);
  finger.Up();
  EXPECT_LT(CameraEntity().position().value.x, -1.5) << "it glides on";
}

// A failed step skips its cleanup, so its touches are still there for the next step.
TEST_F(WorldTest, AnInputSystemWhoseHandlerFailedHandlesThatStepsTouchesInTheNext) {
  FailingOnceInputSystem system(Contexts::sharedInstance());
  system.Initialize();
  // Both touches wait in the context before the first Execute, so one failure can hold up the
  // other.
  for (void (InputEntity::*flag)(bool) : {&InputEntity::SetInputDown, &InputEntity::SetInputUp}) {
    InputEntity& input = Contexts::sharedInstance().input.CreateEntity();
    input.AddInputData({}, {});
    (input.*flag)(true);
  }

  EXPECT_THROW(system.Execute(), std::runtime_error);
  system.Execute();
  system.Execute();
  // The first Execute ends at the throwing down, before the up and the step. The second handles
  // both touches and steps. The third only steps, so a touch that was handled does not come back.
  EXPECT_THAT(system.handled, testing::ElementsAre("down", "down", "up", "step", "step"));
  system.TearDown();
}

}  // namespace
