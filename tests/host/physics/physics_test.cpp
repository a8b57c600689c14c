/*
 * Steps a small scene of circle walkers and box rocks and checks where bodies come to rest, which
 * trigger events reach a listener, and what circle queries find. The fixture's helpers build the
 * scene and Walk drives one body through it, while Doorman turns trigger callbacks into strings to
 * compare. Expected positions follow from a step of 0.02 seconds, a walker radius of 0.4 and rock
 * faces 0.5 from the rock's centre.
 */
#include "host/physics/physics.h"

#include <array>

#include "host/time.h"
#include "support/host/host_test.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

class Doorman : public SceneComponent, public ITriggerListener {
 public:
  void OnTriggerEnter(Collider& other) override { Note("enter", other); }
  void OnTriggerStay(Collider& other) override { Note("stay", other); }
  void OnTriggerExit(Collider& other) override { Note("exit", other); }
  // Empties the list as it hands it over, so a check sees just the events since the previous Take.
  std::vector<std::string> Take() { return std::exchange(notes, {}); }

  // Runs inside the trigger callback, which lets a test change the scene while events are being
  // delivered.
  Callback reaction;

 private:
  void Note(const std::string& what, Collider& other) {
    // The name is read before the reaction runs, because the reaction may destroy the other
    // object.
    notes.push_back(what + " " + other.Object().Name());
    CallIfSet(reaction);
  }

  std::vector<std::string> notes;
};

class PhysicsTest : public HostTest {
 protected:
  static SceneObject& Place(const std::string& name, Vector2 position, SceneObject* parent = nullptr) {
    SceneObject& object = SceneObject::Create(name, parent);
    object.SetLocalPosition(ToVector3(position));
    return object;
  }
  static PhysicsBody& Walker(Vector2 position) {
    SceneObject& object = Place("walker", position);
    object.AddComponent<CircleCollider>().SetRadius(0.4f);
    return object.AddComponent<PhysicsBody>();
  }
  static SceneObject& Rock(Vector2 position) { return Place("rock", position).AddComponent<BoxCollider>().Object(); }
  static CircleCollider& Trigger(SceneObject& object) {
    return object.AddComponent<CircleCollider>([](CircleCollider& circle) { circle.SetTrigger(true); });
  }
  // Room is the size of the buffer given to the query, so it caps the number of names; the
  // returned count trims the unused slots.
  static std::vector<std::string> Overlapping(Vector2 center, float radius, size_t room = 8) {
    std::vector<Collider*> hits(room);
    hits.resize(Physics::OverlapCircle(center, radius, hits));
    std::vector<std::string> names;
    for (Collider* hit : hits) names.push_back(hit->Object().Name());
    return names;
  }

  void Walk(PhysicsBody& body, Vector2 velocity, int steps) {
    for (int step = 0; step < steps; ++step) {
      // Set again before each step, so a velocity changed by a contact does not carry over.
      body.SetVelocity(velocity);
      RunSteps();
    }
  }
};

TEST_F(PhysicsTest, ABodyWalksUntilARockBlocksItAndTeleportsPastIt) {
  PhysicsBody& walker = Walker({0, 0});
  SceneObject& rock = Rock({3, 0});
  Walk(walker, {5, 0}, 10);
  EXPECT_NEAR(walker.Object().Position().x, 1, 1e-3);
  Walk(walker, {5, 0}, 50);
  // The rock's face is at 3 - 0.5 = 2.5, which stops the walker's centre at 2.5 - 0.4 = 2.1.
  EXPECT_NEAR(walker.Object().Position().x, 2.1, 0.02);

  rock.SetActive(false);
  Walk(walker, {5, 0}, 10);
  EXPECT_NEAR(walker.Object().Position().x, 3.1, 0.02);

  walker.Object().SetPosition({-7, 4, 2});
  Walk(walker, {0, 5}, 1);
  EXPECT_LT(glm::distance(walker.Object().Position(), Vector3(-7, 4.1f, 2)), 1e-3);
}

TEST_F(PhysicsTest, SlidesAlongAWallWithoutCatchingOnSeams) {
  for (int x = 0; x < 8; ++x) Rock({x, 0});
  PhysicsBody& walker = Walker({0, 0.9f});
  Walk(walker, {0.5f, -6}, 500);
  // 500 steps of 0.5 * 0.02 make 5 only if no seam between the rocks holds the walker up.
  EXPECT_NEAR(walker.Object().Position().x, 5, 0.02);
  EXPECT_NEAR(walker.Object().Position().y, 0.9, 0.03);
}

TEST_F(PhysicsTest, AnOuterCornerStillBlocks) {
  Rock({0, 0});
  Rock({1, 0});
  PhysicsBody& walker = Walker({-2, 2});
  for (int step = 0; step < 40; ++step) {
    Walk(walker, {3, -3}, 1);
    // Unblocked, the centre would reach this corner after 25 steps of 0.06 on both axes. The bound
    // is below the radius of 0.4 to allow some overlap.
    ASSERT_GT(glm::distance(Vector2(walker.Object().Position()), Vector2(-0.5f, 0.5f)), 0.3f);
  }
}

TEST_F(PhysicsTest, WhatGrazesAnOuterCornerSlipsAroundIt) {
  Rock({0, 0});
  // The centre starts 0.05 below the rock's top edge at 0.5, close enough to slip over; the second
  // walker, 0.3 below it, must stay blocked.
  PhysicsBody& grazing = Walker({-1, 0.45f});
  Walk(grazing, {3, -0.45f}, 100);
  EXPECT_GT(grazing.Object().Position().x, 1);

  PhysicsBody& headOn = Walker({-1, 0.2f});
  Walk(headOn, {3, 0}, 100);
  EXPECT_NEAR(headOn.Object().Position().y, 0.2, 0.01);
}

TEST_F(PhysicsTest, ACrowdKeepsApartAndOutOfTheRocks) {
  for (int y = -12; y <= 12; ++y) Rock({0, y});
  std::vector<PhysicsBody*> crowd;
  // Integer division makes ten columns of ten, one unit apart, so the walkers start clear of each
  // other.
  for (int i = 0; i < 100; ++i) crowd.push_back(&Walker({2 + i / 10, i % 10 - 5}));
  for (int step = 0; step < 200; ++step) {
    for (PhysicsBody* body : crowd)
      body->SetVelocity(Normalized(Vector2(-2, 0) - Vector2(body->Object().Position())) * 3.0f);
    RunSteps();
  }
  for (PhysicsBody* body : crowd) {
    EXPECT_GT(body->Object().Position().x, 0.6f);
    // The body finds itself; a second hit would mean a neighbour's centre within 0.41.
    EXPECT_EQ(Overlapping(body->Object().Position(), 0.01f).size(), 1u);
  }
}

TEST_F(PhysicsTest, TriggersReportEnterStayAtRestAndExitToAncestors) {
  SceneObject& pod = Place("pod", {0, 0});
  Doorman& doorman = pod.AddComponent<Doorman>();
  PhysicsBody& walker = Walker({0, 0});
  RunSteps(100);

  CircleCollider& door = Trigger(Place("door", {0, 0}, &pod));
  RunSteps(3);
  // The door is a child of the pod, yet the pod's listener hears it, although the walker has been
  // at rest for 100 steps.
  EXPECT_THAT(doorman.Take(), ElementsAre("enter walker", "stay walker", "stay walker"));

  walker.Object().SetLocalScale({-1, 1, 1});
  RunSteps();
  EXPECT_THAT(doorman.Take(), ElementsAre("stay walker"));

  walker.Object().SetPosition({5, 0, 0});
  RunSteps(3);
  EXPECT_THAT(doorman.Take(), ElementsAre("exit walker"));

  doorman.reaction = [&] { door.SetEnabled(false); };
  walker.Object().SetPosition({0, 0, 0});
  RunSteps(3);
  // Disabling the door during the enter still brings the exit, whereas destroying the walker below
  // brings none.
  EXPECT_THAT(doorman.Take(), ElementsAre("enter walker", "exit walker"));

  doorman.reaction = [&] { walker.Object().Destroy(); };
  door.SetEnabled(true);
  RunSteps(3);
  EXPECT_THAT(doorman.Take(), ElementsAre("enter walker"));
}

TEST_F(PhysicsTest, OverlapFindsEachEnabledColliderWhereItStands) {
  Rock({1, 1});
  SceneObject& holder = Place("holder", {-3, 0});
  CircleCollider& ore = Trigger(Place("ore", {1, 0}, &holder));
  Walker({0, -1});

  // The walker's edge is 0.6 away, while the rock's nearest corner is about 0.71 away.
  EXPECT_THAT(Overlapping({0, 0}, 0.65f), ElementsAre("walker"));
  EXPECT_THAT(Overlapping({0, 0}, 1.6f), ElementsAre("rock", "ore", "walker"));
  EXPECT_THAT(Overlapping({0, 0}, 1.6f, 2), ElementsAre("rock", "ore"));

  holder.SetLocalScale({-2, 1, 1});
  RunSteps();
  // The ore now stands at -3 - 2 * 1 = -5, and a hit 0.9 from there needs its radius scaled as
  // well.
  EXPECT_THAT(Overlapping({-5.9f, 0}, 0.01f), ElementsAre("ore"));
  holder.SetActive(false);
  // No step is run from here on: queries must see activation and moves at once.
  EXPECT_THAT(Overlapping({-5, 0}, 1), IsEmpty());
  holder.SetActive(true);
  ore.Object().SetPosition({20, 20, 0});
  EXPECT_THAT(Overlapping({20, 20}, 0.1f), ElementsAre("ore"));
}

}  // namespace
