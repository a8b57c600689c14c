/*
 * Runs small scenes frame by frame and checks what their objects and components do: the order of
 * hooks, steps and drawing, placement, templates, loading and routines. Hooks and routines write
 * lines into one journal, and a test takes that journal and compares it with the order it expects.
 * Taking empties it, so a test that leaves notes lying meets them in its next check. Scenes are
 * built in code or from JSON, and JSON can name only components that the fixture has registered.
 * Starts, steps and destruction need frames to run before their effects can be checked.
 */
#include "host/scene/scene.h"

#include <nlohmann/json.hpp>

#include "base/process_state.h"
#include "host/assets.h"
#include "host/scene/authored_event.h"
#include "host/scene/component_registry.h"
#include "host/scene/object_template.h"
#include "host/time.h"
#include "support/host/host_test.h"

namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

using Lines = std::vector<std::string>;

struct Journal : Lines {};

void Note(std::string line) { ProcessState<Journal>().push_back(std::move(line)); }
// The exchange hands the lines out and leaves an empty journal behind, so each check sees only
// what was noted since the last take.
Lines TakeNotes() { return std::exchange(ProcessState<Journal>(), {}); }

// Notes its hooks under its object's name, so that one journal shows the order across several
// objects. Steps are not noted, since they come many times a second; a test that needs them sets
// `onStep`.
class Probe : public SceneComponent {
 public:
  static void Describe(Description<Probe>& d) {
    d.Base<SceneComponent>();
    d.Field("other", &Probe::other);
    d.Field("size", &Probe::size);
    d.Field("onPoke", &Probe::onPoke);
    // The name that an authored event gives as its "call". The event's "arg" arrives as `amount`,
    // so "arg": 5 adds 5 to `size`.
    d.Handler("Grow", &Probe::Grow);
  }

  void Grow(int amount) { size += amount; }
  void Validate(Lines& problems) const override { onPoke.Validate(problems); }

  Ref<Probe> other;
  int size = 0;
  AuthoredEvent onPoke;
  Callback onStep;

 private:
  void Tell(const std::string& what) { Note(Object().Name() + " " + what); }
  void OnCreate() override { Tell("create"); }
  void OnEnable() override { Tell("enable"); }
  void OnStart() override { Tell("start"); }
  void OnDisable() override { Tell("disable"); }
  void OnDestroy() override { Tell("destroy"); }
  void OnApplicationPause(bool paused) override { Tell(paused ? "pause" : "resume"); }
  void OnApplicationQuit() override { Tell("quit"); }
  void OnStep() override { CallIfSet(onStep); }
  void OnParentChanged() override { Tell("moved"); }
};

struct Load {
  int weight = 0;
  std::vector<int> marks;
};
// Lists the members for reflection; the empty parentheses stand for no base classes. A member
// added to Load is not described until it is named here too.
BOOST_DESCRIBE_STRUCT(Load, (), (weight, marks))

// A field of each kind that a template's values come in, to tell whether instances share any of them.
class Holder : public SceneComponent {
 public:
  static void Describe(Description<Holder>& d) {
    d.Base<SceneComponent>();
    d.Field("label", &Holder::label);
    d.Field("marks", &Holder::marks);
    d.Field("load", &Holder::load);
    d.Field("maybe", &Holder::maybe);
    d.Field("shared", &Holder::shared);
    d.Field("sharedList", &Holder::sharedList);
    d.Field("byName", &Holder::byName);
    d.Field("boxed", &Holder::boxed);
  }

  std::string label;
  std::vector<int> marks;
  Load load;
  std::optional<Load> maybe;
  std::shared_ptr<Load> shared;
  std::vector<std::shared_ptr<Load>> sharedList;
  std::map<std::string, Load> byName;
  Value boxed;
};

// Interfaces that lie at different places within the components that have them.
class IWeighed {
 public:
  virtual int Weight() const = 0;

 protected:
  // Protected and not virtual, so that a component cannot be deleted through a pointer to the
  // interface.
  ~IWeighed() = default;
};
class ILabelled {
 public:
  virtual std::string Label() const = 0;

 protected:
  ~ILabelled() = default;
};

class Weighed : public SceneComponent, public IWeighed {
 public:
  static void Describe(Description<Weighed>& d) { d.Base<SceneComponent>(); }
  int Weight() const override { return 1; }
};
// ILabelled comes before IWeighed here, so IWeighed lies further into the object than it does in
// Weighed. An offset found for one of the two classes would be wrong for the other.
class LabelledAndWeighed : public SceneComponent, public ILabelled, public IWeighed {
 public:
  static void Describe(Description<LabelledAndWeighed>& d) { d.Base<SceneComponent>(); }
  std::string Label() const override { return "crate"; }
  int Weight() const override { return 2; }
};

class SceneTest : public HostTest {
 protected:
  // Templates find components by these registered names. Weighed and LabelledAndWeighed are added
  // from code alone and need no entry.
  SceneTest() {
    ComponentRegistry::Current().Add<Probe>();
    ComponentRegistry::Current().Add<Holder>();
  }

  // Gives a probe whose create, enable and start hooks have run, with their notes dropped. One
  // frame has passed by then, which tests that count frames must reckon with.
  Probe& StartedProbe() {
    Probe& probe = SceneObject::Create("A").AddComponent<Probe>();
    RunFrames();
    TakeNotes();
    return probe;
  }
};

TEST_F(SceneTest, HooksRunParentFirstAndDestructionWaitsForTheEndOfTheFrame) {
  // Creation runs through the whole active tree before the first enable. "Off" is inactive and
  // gets no hook at all, not even create.
  const Ref<SceneObject> root = Spawn(R"({"name": "A", "Probe": {}, "children": [
      {"name": "B", "Probe": {}}, {"name": "Off", "active": false, "Probe": {}}]})");
  EXPECT_THAT(TakeNotes(), ElementsAre("A create", "B create", "A enable", "B enable"));

  root->Destroy();
  // The reference holds until the frame ends, so both start hooks still run in that frame, ahead
  // of disable and destroy.
  EXPECT_TRUE(root);
  RunFrames();
  EXPECT_THAT(TakeNotes(), ElementsAre("A start", "B start", "A disable", "B disable", "A destroy", "B destroy"));
  EXPECT_FALSE(root);
}

TEST_F(SceneTest, PauseIsPairedAndPrecedesQuit) {
  StartedProbe();
  // The host is not paused yet, so this must note nothing, and neither must the second of the two
  // pauses that follow.
  host->SetPaused(false);
  host->SetPaused(true);
  host->SetPaused(true);
  RunFrames();
  // Still the one frame that StartedProbe ran: frames asked for during a pause do not count.
  EXPECT_EQ(Time::FrameCount(), 1);
  host->SetPaused(false);
  host->Quit();
  // The second "A pause" comes from Quit, which pauses a running game before it tells of quitting.
  EXPECT_THAT(TakeNotes(), ElementsAre("A pause", "A resume", "A pause", "A quit", "A disable", "A destroy"));
}

TEST_F(SceneTest, StepsFollowScaledTimeAndSurviveErrors) {
  int steps = 0;
  StartedProbe().onStep = [&] {
    EXPECT_EQ(Time::Delta(), 0.02f);
    // The count goes up before the throw, so the broken step is among the 50. The later steps show
    // that an error does not end the stepping.
    if (++steps == 1) throw std::runtime_error("broken");
  };
  RunSeconds(1);
  Time::SetScale(0);
  RunSeconds(1);
  // One second in steps of 0.02 makes 50. The second spent at scale 0 adds none.
  EXPECT_EQ(steps, 50);
  EXPECT_THAT(TakeLog(LogType::Exception), ElementsAre("broken"));
}

TEST_F(SceneTest, MovesMadeInStepsAreDrawnEvenly) {
  Probe& probe = StartedProbe();
  SceneObject& object = probe.Object();
  // Steps of 0.02 s that move 1.2 each make 60 a second, and 1 is expected of each frame, so a
  // frame lasts 1/60 s. Five steps then fall on six frames: the stepped position alone would stand
  // still in one of them, and only a drawn position between steps moves evenly.
  probe.onStep = [&] { object.SetLocalPosition(object.LocalPosition() + Vector3{1.2f, 0, 0}); };
  RunFrames(3);
  for (int frame = 0; frame < 12; ++frame) {
    const float before = object.DrawnPosition().x;
    RunFrames();
    EXPECT_NEAR(object.DrawnPosition().x - before, 1, 0.001);
  }
}

TEST_F(SceneTest, WhatIsDrawnBelowAMoveGlidesWithIt) {
  Probe& probe = StartedProbe();
  SceneObject& object = probe.Object();
  SceneObject& child = Spawn(R"({"position": [0, 2]})", &object);
  probe.onStep = [&] { object.SetLocalPosition(object.LocalPosition() + Vector3{1.2f, 0, 0}); };
  RunFrames(3);
  for (int frame = 0; frame < 12; ++frame) {
    const float before = child.DrawnWorldMatrix().origin.x;
    RunFrames();
    EXPECT_NEAR(child.DrawnWorldMatrix().origin.x - before, 1, 0.001);
    // The child's own position follows the steps, not the drawing. The child sits at x 0 below a
    // root, so the two x values agree exactly.
    EXPECT_EQ(child.Position().x, object.LocalPosition().x);
  }
}

// Whatever was asked of an object's place before, it is asked again after each kind of change above it.
TEST_F(SceneTest, PlacesFollowEveryChangeAbove) {
  // A placement that holds a bare point and tells nobody when it changes. The point is taken
  // relative to the parent, as a local position is: (3, 5, 0) below a top at x 10 puts the leaf at
  // 10 + 3 + 1 = 14.
  struct Pin : IPlacement {
    Vector3 PlacedPosition() const override { return at; }
    void Place(Vector3 position) override { at = position; }
    Vector3 at{0, 5, 0};
  };
  struct Case {
    std::string change;
    // `ask` reads the leaf's place in every way there is.
    std::function<void(SceneObject& top, SceneObject& middle, SceneObject& elsewhere, Pin& pin,
                       const std::function<void()>& ask)>
        make;
    // Where the leaf must be in the world after the change. Unchanged, it is the sum of the three
    // local positions: (10, 0, 1) + (0, 5, 0) + (1, 1, 1) = (11, 6, 2).
    Vector3 place;
  };
  const std::vector<Case> cases = {
      {"nothing", [](auto&, auto&, auto&, auto&, auto&) {}, {11, 6, 2}},
      {"the top moves",
       [](SceneObject& top, auto&, auto&, auto&, auto&) {
         top.SetLocalPosition({20, 0, 3});
       },
       {21, 6, 4}},
      {"the middle turns",
       [](auto&, SceneObject& middle, auto&, auto&, auto&) {
         // A quarter turn takes the leaf's offset (1, 1) to (-1, 1), so it ends at (10 - 1, 5 +
         // 1). The top is not turned, so the same angles set in the world give the same place.
         middle.SetLocalAngles({0, 0, 90});
       },
       {9, 6, 2}},
      {"the middle turns in the world",
       [](auto&, SceneObject& middle, auto&, auto&, auto&) {
         middle.SetAngles({0, 0, 90});
       },
       {9, 6, 2}},
      {"the top grows",
       [](SceneObject& top, auto&, auto&, auto&, auto&) {
         // The scale reaches everything below: x is 10 + 2 * 1 = 12 and y is 3 * (5 + 1) = 18.
         top.SetLocalScale({2, 3, 1});
       },
       {12, 18, 2}},
      {"the middle changes parents",
       [](auto&, SceneObject& middle, SceneObject& elsewhere, auto&, auto&) { middle.SetParent(&elsewhere); },
       {101, 106, 1}},
      {"the middle is placed",
       [](auto&, SceneObject& middle, auto&, Pin& pin, auto&) {
         pin.at = {3, 5, 0};
         middle.SetPlacement(&pin);
       },
       {14, 6, 2}},
      {"the middle's placement moves on its own",
       [](auto&, SceneObject& middle, auto&, Pin& pin, const auto& ask) {
         middle.SetPlacement(&pin);
         // Reads the leaf with the pin in its first place. The pin then moves without a call to
         // the scene, so a place remembered from this reading would be out of date.
         ask();
         pin.at = {-4, 5, 0};
       },
       {7, 6, 2}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.change);
    Pin pin;
    SceneObject& top = Spawn(R"({"position": [10, 0, 1]})");
    SceneObject& middle = Spawn(R"({"position": [0, 5]})", &top);
    SceneObject& leaf = Spawn(R"({"position": [1, 1, 1]})", &middle);
    SceneObject& elsewhere = Spawn(R"({"position": [100, 100]})");
    const std::function<void()> ask = [&] {
      leaf.Position();
      leaf.WorldMatrix();
      leaf.DrawnWorldMatrix();
    };
    // The results are thrown away; reading is the point. Without it the checks would only see
    // places worked out for the first time, and a change that fails to reach the leaf would go
    // unnoticed.
    ask();
    test.make(top, middle, elsewhere, pin, ask);
    const Vector3 expected = test.place;
    EXPECT_LT(glm::distance(leaf.Position(), expected), 0.001);
    // The matrices hold only x and y, so z is checked by Position alone.
    EXPECT_LT(glm::distance(leaf.WorldMatrix().origin, Vector2(expected)), 0.001);
    EXPECT_LT(glm::distance(leaf.DrawnWorldMatrix().origin, Vector2(expected)), 0.001);
    ask();
    // The pin goes at the end of this round while the middle stays in the scene, so the middle
    // must let go of it first.
    middle.SetPlacement(nullptr);
  }
}

TEST_F(SceneTest, ComponentsAreFoundByClassAndByInterfaceAlike) {
  SceneObject& mixed = SceneObject::Create("Mixed");
  mixed.AddComponent<Probe>();
  mixed.AddComponent<LabelledAndWeighed>();
  mixed.AddComponent<Weighed>();
  SceneObject& plain = SceneObject::Create("Plain", &mixed);
  plain.AddComponent<Weighed>();

  const auto weights = [](const std::vector<IWeighed*>& found) {
    std::vector<int> result;
    for (const IWeighed* each : found) result.push_back(each->Weight());
    return result;
  };
  // The second time round, every class has been seen before.
  for (int round = 0; round < 2; ++round) {
    // Components come in the order they were added, 2 before 1. The search through children puts
    // the object's own first, then the 1 of "Plain".
    EXPECT_THAT(weights(mixed.GetComponents<IWeighed>()), ElementsAre(2, 1));
    EXPECT_THAT(weights(mixed.GetComponentsInChildren<IWeighed>()), ElementsAre(2, 1, 1));
    EXPECT_EQ(mixed.FindComponent<IWeighed>()->Weight(), 2);
    EXPECT_EQ(mixed.FindComponent<ILabelled>()->Label(), "crate");
    // Compares addresses, as a pointer with the wrong offset could still be non-null.
    EXPECT_EQ(mixed.FindComponent<ILabelled>(), dynamic_cast<ILabelled*>(mixed.FindComponent<LabelledAndWeighed>()));
    EXPECT_EQ(plain.FindComponent<ILabelled>(), nullptr);
    EXPECT_EQ(plain.FindComponent<Probe>(), nullptr);
    // "Plain" has no label of its own, and a plain search does not look upwards; this one climbs
    // to "Mixed".
    EXPECT_EQ(plain.GetComponentInParents<ILabelled>()->Label(), "crate");
  }
}

TEST_F(SceneTest, ReparentingCanKeepTheWorldPlacement) {
  SceneObject& parent = Spawn(R"({"position": [3, 1], "scale": [-2, 4], "rotation": 90})");
  SceneObject& child = Spawn(R"({"position": [5, 7]})");
  child.SetParent(&parent, Keep::WorldPlacement);
  EXPECT_LT(glm::distance(child.Position(), Vector3(5, 7, 0)), 0.001);
  // The parent's turn, mirroring and uneven scale must all be undone in the child's local
  // placement for its world scale to stay exactly 1.
  EXPECT_EQ(child.WorldScale(), Vector3(1, 1, 1));
  // The child is already below the parent, so this would close a loop.
  EXPECT_THROW(parent.SetParent(&child), std::logic_error);

  // By default the local placement stays as it was.
  SceneObject& other = Spawn(R"({"position": [2, 2]})");
  other.SetParent(&parent);
  EXPECT_EQ(other.LocalPosition(), Vector3(2, 2, 0));
  EXPECT_NE(other.Position(), Vector3(2, 2, 0));
}

TEST_F(SceneTest, AMoveIsToldToTheComponentsBelowWhoseHooksHaveBegun) {
  SceneObject& home = SceneObject::Create("Home");
  SceneObject& mover = SceneObject::Create("Mover");
  mover.AddComponent<Probe>();
  SceneObject::Create("Child", &mover).AddComponent<Probe>();
  SceneObject& asleep = SceneObject::Create("Asleep", &mover, false);
  asleep.AddComponent<Probe>();
  TakeNotes();

  mover.SetParent(&home);
  EXPECT_THAT(TakeNotes(), ElementsAre("Mover moved", "Child moved"));
  asleep.SetParent(&home);
  // "Asleep" has never been active, so its hooks have not begun and the move is not told. Once it
  // has been activated, the next move is.
  EXPECT_THAT(TakeNotes(), IsEmpty());
  asleep.SetActive(true);
  TakeNotes();
  asleep.SetParent(&mover);
  EXPECT_THAT(TakeNotes(), ElementsAre("Asleep moved"));
}

TEST_F(SceneTest, TemplatesIncludeOverrideAndResolveTheNearestReference) {
  // "other" names an object and ".." is the parent of the object that holds the event, so poking
  // "Inner" grows the probe at the root of its own pair.
  WriteAsset("Prefabs/Pair.json", R"({"Probe": {"size": 1, "other": "Inner"}, "children": [
      {"name": "Inner", "Probe": {"size": 2, "onPoke": {"target": "..", "call": "Grow", "arg": 5}}}]})");
  SceneObject& root = Spawn(R"({"children": [{"include": "Prefabs/Pair"},
      {"name": "Second", "include": "Prefabs/Pair", "overrides": {"Inner": {"Probe": {"size": 9}}}}]})");

  const Ref<Probe> second = root.Find("Second")->GetComponent<Probe>();
  // Without a name of its own, the including object is called after the file. Both pairs hold an
  // "Inner", and each reference must take the one in its own pair: 2 here, the overridden 9 in the
  // other.
  EXPECT_EQ(root.Find("Pair")->GetComponent<Probe>()->other->size, 2);
  EXPECT_EQ(second->other->size, 9);
  second->other->onPoke.Invoke();
  // The template's size 1 plus the argument 5.
  EXPECT_EQ(second->size, 6);

  // What the call reaches, without making it.
  const std::vector<AuthoredEvent::Reach> reaches = second->other->onPoke.Reaches();
  ASSERT_EQ(reaches.size(), 1u);
  EXPECT_EQ(reaches[0].object, &second->Object());
  EXPECT_EQ(reaches[0].handler, TypeOf<Probe>().Find(Member::Kind::Handler, "Grow"));
  // The argument is given as text, not as the number that the handler receives.
  EXPECT_EQ(reaches[0].argument, "5");
  EXPECT_EQ(second->size, 6);
}

// An object that includes a template removes components of it with null, changes others in place and
// adds its own after them: the components stand in the order written, whatever was taken out between.
TEST_F(SceneTest, ComponentsOfAnIncludedTemplateKeepTheirOrderThroughRemovalsAndChanges) {
  WriteAsset("Prefabs/Three.json", R"({"Probe#a": {"size": 1}, "Probe#b": {"size": 2}, "Probe#c": {"size": 3}})");
  // The part after # tells components of one class apart. Here a goes, b turns from 2 to 5 where
  // it stands, c keeps 3, and d comes last although it is written before b.
  SceneObject& object = Spawn(R"({"include": "Prefabs/Three", "Probe#a": null, "Probe#d": {"size": 4},
      "Probe#b": {"size": 5}})");

  std::vector<int> sizes;
  for (const Probe* probe : object.GetComponents<Probe>()) sizes.push_back(probe->size);
  EXPECT_THAT(sizes, ElementsAre(5, 3, 4));
}

TEST_F(SceneTest, EachInstanceOfATemplateRefersToItsOwnObjects) {
  WriteAsset("Prefabs/Pair.json", R"({"Probe": {"size": 1, "other": "Inner"}, "children": [
      {"name": "Inner", "Probe": {"size": 2, "onPoke": {"target": "..", "call": "Grow", "arg": 5}}}]})");
  const ObjectTemplate pair = ObjectTemplate::Load("Prefabs/Pair");
  std::vector<Ref<Probe>> made;
  for (int i = 0; i < 3; ++i) made.push_back(pair.Instantiate().GetComponent<Probe>());

  for (const Ref<Probe>& probe : made) {
    EXPECT_EQ(&probe->other->Object(), probe->Object().FindDescendant("Inner"));
    probe->other->onPoke.Invoke();
  }
  // Each root is grown once, 1 + 5. Were all events bound to the first instance, it would have 16
  // and the others 1.
  for (const Ref<Probe>& probe : made) EXPECT_EQ(probe->size, 6);
}

TEST_F(SceneTest, InstancesOfATemplateShareNoneOfTheirValues) {
  WriteAsset("Prefabs/Holder.json", R"({"Holder": {"label": "ore", "marks": [1, 2], "load": {"weight": 3,
      "marks": [4]}, "maybe": {"weight": 5}, "shared": {"weight": 6, "marks": [7]}, "sharedList": [{"weight": 8}],
      "byName": {"a": {"weight": 9}}, "boxed": {"weight": 10}}})");
  const ObjectTemplate holder = ObjectTemplate::Load("Prefabs/Holder");
  const Ref<Holder> first = holder.Instantiate().GetComponent<Holder>();
  const Ref<Holder> second = holder.Instantiate().GetComponent<Holder>();

  // Changed in place, as a game changes its views' data.
  first->label += "s";
  first->marks.push_back(0);
  first->load.marks.push_back(0);
  first->maybe->weight = 0;
  first->shared->weight = 0;
  first->shared->marks.clear();
  first->sharedList.front()->weight = 0;
  first->byName["a"].weight = 0;
  // Get gives access to the held JSON itself, so this writes into the box and not into a copy.
  first->boxed.Get<Json>()["weight"] = 0;

  // `second` was made before the changes and the other one after them, so this shows sharing
  // between instances as well as changes that leak back into the template.
  for (const Ref<Holder>& later : {second, holder.Instantiate().GetComponent<Holder>()}) {
    EXPECT_EQ(later->label, "ore");
    EXPECT_EQ(later->marks, (std::vector{1, 2}));
    EXPECT_EQ(later->load.marks, std::vector{4});
    EXPECT_EQ(later->maybe->weight, 5);
    EXPECT_EQ(later->shared->weight, 6);
    EXPECT_EQ(later->shared->marks, std::vector{7});
    EXPECT_EQ(later->sharedList.front()->weight, 8);
    EXPECT_EQ(later->byName["a"].weight, 9);
    EXPECT_EQ(later->boxed.Get<Json>()["weight"], 10);
  }
}

TEST_F(SceneTest, InstancesMadeAheadAreHandedOutAsIfMadeThen) {
  WriteAsset("Prefabs/Pair.json", R"({"Probe": {"size": 1, "other": "Inner"}, "children": [
      {"name": "Inner", "Probe": {"size": 2, "onPoke": {"target": "..", "call": "Grow", "arg": 5}}}]})");
  const ObjectTemplate pair = ObjectTemplate::Load("Prefabs/Pair");
  pair.KeepReady(2);
  // The time given is a deadline. An hour ahead is far more than the work takes, so the reserve is
  // filled completely.
  ObjectTemplate::PrepareReady(std::chrono::steady_clock::now() + std::chrono::hours(1));
  // Instances in reserve have run no hooks and are not found by searches of the scene, though they
  // already hang below a root of their own.
  EXPECT_THAT(TakeNotes(), IsEmpty());
  EXPECT_THAT(Scene::Current().FindComponents<Probe>(), IsEmpty());
  const SceneObject& readyRoot = *Scene::Current().Roots().back();
  EXPECT_EQ(readyRoot.Children().size(), 2u);

  SceneObject& mount = SceneObject::Create("Mount");
  const Ref<SceneObject> mounted = pair.Instantiate(&mount);
  const Lines freshNotes = TakeNotes();
  EXPECT_THAT(freshNotes, ElementsAre("Pair create", "Inner create", "Pair enable", "Inner enable"));
  std::vector<Ref<SceneObject>> made;
  // With the mounted one this makes four instances from a reserve of two, so the later ones are
  // made on the spot. Their notes must not differ from those of the ones handed out.
  for (int i = 0; i < 3; ++i) {
    made.push_back(pair.Instantiate());
    EXPECT_EQ(TakeNotes(), freshNotes);
  }
  EXPECT_EQ(mounted->Parent(), &mount);
  EXPECT_THAT(readyRoot.Children(), IsEmpty());
  for (const Ref<SceneObject>& object : made) {
    EXPECT_EQ(object->Parent(), nullptr);
    // The newest instance is the last root, just as a new object would be.
    EXPECT_EQ(Scene::Current().Roots().back(), &*made.back());
    const Ref<Probe> probe = object->GetComponent<Probe>();
    EXPECT_EQ(&probe->other->Object(), object->FindDescendant("Inner"));
    probe->other->onPoke.Invoke();
    EXPECT_EQ(probe->size, 6);
  }

  // The reserve is filled again, also after one of its instances is destroyed where it waits.
  ObjectTemplate::PrepareReady(std::chrono::steady_clock::now() + std::chrono::hours(1));
  ASSERT_EQ(readyRoot.Children().size(), 2u);
  readyRoot.Children().front()->Destroy();
  // Destruction waits for the end of the frame; only then is there a gap in the reserve to fill.
  RunFrames();
  ObjectTemplate::PrepareReady(std::chrono::steady_clock::now() + std::chrono::hours(1));
  EXPECT_EQ(readyRoot.Children().size(), 2u);

  // What was made of an earlier form of the template is not handed out.
  ObjectTemplate::PrepareReady(std::chrono::steady_clock::now() + std::chrono::hours(1));
  // Defines the template anew under the same name while two instances of the old form wait. The
  // existing `pair` must give the new form.
  ObjectTemplate::Define("Prefabs/Pair", R"({"name": "Changed"})");
  EXPECT_EQ(pair.Instantiate().Name(), "Changed");
}

TEST_F(SceneTest, TemplateMistakesNameTheFileAndTheObject) {
  const std::pair<std::string, std::string> cases[] = {
      {R"("Prob": {})", "unknown component Prob"},        {R"("Probe": {"sise": 1})", "sise"},
      {R"("Probe": {"other": "Nobody"})", "Nobody"},      {R"("Probe": {"onPoke": "Shrink"})", "Shrink"},
      {R"("include": "Prefabs/Bad")", "includes itself"},
  };
  for (const auto& [member, complaint] : cases) {
    // The member is spliced into "Leaf", and each round defines the same template again. In the
    // last case the leaf includes the very template it belongs to.
    const auto bad = ObjectTemplate::Define("Prefabs/Bad", R"({"children": [{"name": "Leaf", )" + member + "}]}");
    // ElementsAre with one matcher also asks for exactly one problem, so a mistake may not be
    // reported twice.
    EXPECT_THAT(bad.Validate(), ElementsAre(AllOf(HasSubstr("Prefabs/Bad"), HasSubstr("Leaf"), HasSubstr(complaint))));
  }
}

TEST_F(SceneTest, ScenesLoadBesideWhatIsThereAndUnloadAlone) {
  const Ref<SceneObject> earlier = SceneObject::Create("Earlier");
  WriteAsset("Scenes/Cave.json", R"({"children": [{"name": "Lamp", "tag": "Light"}]})");
  const SceneOperation loading = Scene::Current().LoadAsync("Cave");
  ASSERT_TRUE(RunUntil([&] { return loading.IsDone(); }));
  const Ref<SceneObject> lamp = Scene::Current().FindWithTag("Light");
  // The children of a scene file become roots of the scene and do not hang below an object for the
  // file.
  EXPECT_EQ(lamp->Parent(), nullptr);

  const SceneOperation unloading = Scene::Current().UnloadAsync("Cave");
  ASSERT_TRUE(RunUntil([&] { return unloading.IsDone(); }));
  EXPECT_FALSE(lamp);
  EXPECT_TRUE(earlier);
  // A path with .. in it finds nothing, even where it would lead to the file written above.
  EXPECT_FALSE(Assets::LoadText("Scenes/../Scenes/Cave"));
}

Routine Inner(bool fails) {
  co_await Wait::Seconds(0.5);
  if (fails) throw std::runtime_error("inner");
  Note("inner");
}

Routine Outer(bool fails) {
  Note("first");
  co_await Inner(fails);
  Note("last");
}

TEST_F(SceneTest, RoutinesStartAtOnceNestAndWaitInScaledTime) {
  StartedProbe().StartRoutine(Outer(false));
  // "first" is there before any frame has run: a routine runs up to its first wait within
  // StartRoutine.
  EXPECT_THAT(TakeNotes(), ElementsAre("first"));
  Time::SetScale(0);
  CallAfter(Wait::RealSeconds(0.5), [] { Note("real"); }).Start({});
  RunSeconds(1);
  // At scale 0 the scaled wait of 0.5 in Inner stands still, while the wait in real seconds runs
  // out.
  EXPECT_THAT(TakeNotes(), ElementsAre("real"));
  Time::SetScale(1);
  RunSeconds(0.6);
  EXPECT_THAT(TakeNotes(), ElementsAre("inner", "last"));
}

TEST_F(SceneTest, RoutinesEndOnErrorsAndWithTheirObject) {
  Probe& probe = StartedProbe();
  probe.StartRoutine(Outer(true));
  RunSeconds(1);
  // The error passes from Inner through Outer, which ends without reaching "last", and is logged
  // once.
  EXPECT_THAT(TakeLog(LogType::Exception), ElementsAre("inner"));

  probe.StartRoutine(Outer(false));
  probe.Object().SetActive(false);
  probe.Object().SetActive(true);
  RunSeconds(1);
  // The first "first" is left from the run that failed. Disabling ends the second run for good:
  // enabling the object again brings neither "inner" nor "last".
  EXPECT_THAT(TakeNotes(), ElementsAre("first", "first", "A disable", "A enable"));
}

TEST_F(SceneTest, ARoutineMayStopItself) {
  RoutineHandle handle;
  // The handle's address is passed as a parameter because parameters are copied into the
  // coroutine, while captures would go with the temporary lambda. The routine first waits for the
  // end of the frame, so the handle has been assigned by the time it is used.
  handle = StartedProbe().StartRoutine([](RoutineHandle* self) -> Routine {
    co_await Wait::EndOfFrame();
    self->Stop();
    // Stop does not cut off the code that calls it; the routine gets as far as this wait and is
    // not resumed.
    co_await Wait::NextFrame();
    Note("too far");
  }(&handle));
  RunFrames(3);
  EXPECT_FALSE(handle.IsRunning());
  EXPECT_THAT(TakeNotes(), IsEmpty());
}

// Many classes of component, each holding the interface at a place of its own.
struct Face {
  virtual ~Face() = default;
};
template <int N>
struct Padded {
  virtual ~Padded() = default;
  // Pushes Face 8 bytes further into the object with each N, from 8 bytes at N = 0 to 16 at N = 1,
  // so that a remembered offset fits one class only.
  char padding[8 * N + 8] = {};
};
template <int N>
class Varied : public SceneComponent, public Padded<N>, public Face {};

template <int... N>
std::vector<std::unique_ptr<SceneComponent>> OneOfEach(std::integer_sequence<int, N...>) {
  std::vector<std::unique_ptr<SceneComponent>> made;
  (made.push_back(std::make_unique<Varied<N>>()), ...);
  // Probe has no Face, so its answer is null, which must not be mixed up with the others' answers
  // either.
  made.push_back(std::make_unique<Probe>());
  return made;
}

// What a cast found is remembered by class. With more classes than it keeps at hand, asked in turns
// and in another order each round, none takes the answer that another class was given.
TEST_F(SceneTest, ComponentCastsAnswerForEachClassAsADynamicCastWould) {
  std::vector<std::unique_ptr<SceneComponent>> components = OneOfEach(std::make_integer_sequence<int, 80>());
  for (int round = 0; round < 3; ++round) {
    for (const auto& component : components) {
      EXPECT_EQ(ComponentAs<Face>(component.get()), dynamic_cast<Face*>(component.get()));
      EXPECT_EQ(ComponentAs<SceneComponent>(component.get()), component.get());
    }
    // Round 1 runs backwards. Reversing again and rotating by 7 makes round 2 run forwards from
    // the eighth component.
    std::ranges::reverse(components);
    if (round == 1) std::ranges::rotate(components, components.begin() + 7);
  }
}

}  // namespace
