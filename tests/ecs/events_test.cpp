/*
 * Checks how component changes on game entities reach their listeners. Changes are gathered as
 * they happen, and listeners hear of them only when the fixture runs GameEventSystems; Step does
 * that once, then hands over the shared log and leaves it empty. Both spies write to that one log,
 * so the expected lists check the order of calls as well as their content. A spy can also carry an
 * action that runs inside its next callback, which is how the later tests remove, destroy or throw
 * in the middle of a run.
 */
#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ecs/game.h"
#include "ecs/game_systems.h"
#include "ecs/meta.h"
#include "ecs/meta_systems.h"

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// Writes each call as "<listener> <event> <entity>" into a shared log.
struct Spy : Tracked,
             IHealthListener,
             IAnyHealthListener,
             IPositionListener,
             IGameDestroyedListener,
             IGameLockedListener,
             IGameLockedRemovedListener,
             IGameAnyLockedRemovedListener {
  Spy(std::string name, std::vector<std::string>& log) : name(std::move(name)), log(log) {}

  void OnHealth(GameEntity& entity, double current, double) override {
    Note(fmt::format("health={}", current), entity);
  }
  void OnAnyHealth(GameEntity& entity, double, double) override { Note("anyHealth", entity); }
  void OnPosition(GameEntity& entity, Vector3) override { Note("position", entity); }
  void OnDestroyed(GameEntity& entity) override { Note("destroyed", entity); }
  void OnLocked(GameEntity& entity) override { Note("locked", entity); }
  void OnLockedRemoved(GameEntity& entity) override { Note("unlocked", entity); }
  void OnAnyLockedRemoved(GameEntity& entity) override { Note("anyUnlocked", entity); }

  void Note(std::string_view event, GameEntity& entity) {
    log.push_back(fmt::format("{} {} {}", name, event, entity.creationIndex()));
    // The action is taken out before it runs, so it fires once even if it throws. Its line is
    // already in the log by then.
    if (const auto action = std::exchange(onNextCall, nullptr)) action();
  }

  std::string name;
  std::vector<std::string>& log;
  std::function<void()> onNextCall;
};

struct Events : testing::Test {
  std::vector<std::string> Step() {
    systems.Execute();
    return std::exchange(log, {});
  }

  // Members are built in this order: systems and entities need the contexts, and the spies bind to
  // the log. The entities get creation indices 0, 1 and 2, which end the log lines.
  Contexts contexts;
  GameEventSystems systems{contexts};
  GameEntity& first = contexts.game.CreateEntity();
  GameEntity& second = contexts.game.CreateEntity();
  GameEntity& third = contexts.game.CreateEntity();
  std::vector<std::string> log;
  Spy a{"a", log};
  Spy b{"b", log};
};

TEST_F(Events, ComeOnceAStepWithTheLatestValuesInTheOrderOfTheCatalogue) {
  first.AddPosition({});
  first.SetDestroyed(true);
  first.AddHealth(3, 3);
  first.ReplaceHealth(2, 3);
  first.AddPositionListener(&a);
  first.AddGameDestroyedListener(&a);
  second.AddAnyHealthListener(&a);
  first.AddHealthListener(&b);
  first.AddHealthListener(&a);
  // The entity named is the one that changed, not the one that listens: the any-listener sits on
  // second (1) and is told of 0. Health listeners are called in order of registration, b before a,
  // while position comes last although it was added first.
  EXPECT_THAT(Step(), ElementsAre("b health=2 0", "a health=2 0", "a anyHealth 0", "a destroyed 0", "a position 0"));

  // Writing into the component goes past the entity, and setting a flag that is already set
  // changes nothing, so neither raises an event.
  first.health().current = 1;
  first.SetDestroyed(true);
  EXPECT_THAT(Step(), IsEmpty());

  first.ReplacePosition({});
  // Deactivating drops the change gathered just before it and keeps the next one from being
  // gathered.
  systems.DeactivateReactiveSystems();
  first.ReplacePosition({});
  EXPECT_THAT(Step(), IsEmpty());

  EXPECT_EQ(systems.systems().size(), 55u);
  EXPECT_EQ(MetaEventSystems(contexts).systems().size(), 79u);
}

TEST_F(Events, ReportWhatHoldsAtTheRun) {
  first.AddGameLockedListener(&a);
  first.AddGameLockedRemovedListener(&a);
  second.AddGameAnyLockedRemovedListener(&b);

  first.SetLocked(true);
  first.SetLocked(false);
  EXPECT_THAT(Step(), ElementsAre("b anyUnlocked 0", "a unlocked 0"));

  first.SetLocked(true);
  first.SetLocked(false);
  first.SetLocked(true);
  // The entity ends up locked, so the removals in between go untold.
  EXPECT_THAT(Step(), ElementsAre("a locked 0"));

  // Destroying takes Locked away, and first's own listeners with it, so only b on second is told.
  // The entity made next would be number 3; the log must still name 0.
  first.Destroy();
  contexts.game.CreateEntity();
  EXPECT_THAT(Step(), ElementsAre("b anyUnlocked 0"));
}

TEST_F(Events, RegistrationsKeepDuplicatesAndEndWithTheLast) {
  first.AddHealthListener(&a);
  first.AddHealthListener(a);
  // This copies the handle, not the list: the removal of a below shows in it, as its size falls
  // from 2 to 1.
  const ListenerList list = first.healthListener().value;
  first.RemoveHealthListener(&b);
  first.RemoveHealthListener(&a);
  EXPECT_EQ(first.healthListener().value, list);
  EXPECT_EQ(list->size(), 1u);
  EXPECT_THROW(second.AddPositionListener(list), EntityError);

  // With false the component stays although its list is now empty. The next removal takes the
  // component away, and the one after that finds none and throws.
  first.RemoveHealthListener(&a, false);
  EXPECT_TRUE(first.hasHealthListener());
  first.RemoveHealthListener(&a);
  EXPECT_FALSE(first.hasHealthListener());
  EXPECT_THROW(first.RemoveHealthListener(&a), EntityError);
}

TEST_F(Events, ComponentsAndListsMadeAheadServeAsNewOnes) {
  GameContext& game = contexts.game;
  game.KeepSpare(GameComponentsLookup::Health, 3);
  game.KeepSpare(GameComponentsLookup::HealthListener, 2);
  game.KeepSpare(GameComponentsLookup::Destroyed, 4);
  // A deadline that has already passed stops the work before anything is made; true means that the
  // stock is full.
  EXPECT_FALSE(game.PrepareSpare(std::chrono::steady_clock::now() - std::chrono::seconds(1)));
  EXPECT_EQ(game.spareCount(GameComponentsLookup::Health), 0);
  const auto later = std::chrono::steady_clock::now() + std::chrono::hours(1);
  EXPECT_TRUE(game.PrepareSpare(later));
  EXPECT_EQ(game.spareCount(GameComponentsLookup::Health), 3);
  EXPECT_EQ(game.spareCount(GameComponentsLookup::HealthListener), 2);
  // A flag's entities share one instance, so none is kept spare.
  EXPECT_EQ(game.spareCount(GameComponentsLookup::Destroyed), 0);

  first.AddHealth(2, 3);
  EXPECT_EQ(game.spareCount(GameComponentsLookup::Health), 2);
  EXPECT_TRUE(game.PrepareSpare(later));
  EXPECT_EQ(game.spareCount(GameComponentsLookup::Health), 3);

  // Each entity's first listener starts a list of its own, spare or not.
  for (GameEntity* entity : {&first, &second, &third}) entity->AddHealthListener(&a);
  // Two lists were made ahead for three entities, so one entity gets its list on the spot. If any
  // two shared a list, b would be heard for more than entity 1.
  second.AddHealthListener(&b);
  EXPECT_NE(first.healthListener().value, second.healthListener().value);
  EXPECT_NE(second.healthListener().value, third.healthListener().value);
  EXPECT_NE(first.healthListener().value, third.healthListener().value);
  for (GameEntity* entity : {&first, &second, &third}) entity->ReplaceHealth(1, 3);
  EXPECT_THAT(Step(), ElementsAre("a health=1 0", "a health=1 1", "b health=1 1", "a health=1 2"));
}

TEST_F(Events, APassKeepsItsListenersAndValuesWhateverACallbackChanges) {
  first.AddHealthListener(&a);
  first.AddHealthListener(&b);
  first.AddHealth(2, 2);
  // The action runs between the calls to a and b. b is still called, and with the old value 2; the
  // removal and the new value 1 show only in the next step.
  a.onNextCall = [&] {
    first.RemoveHealthListener(&b);
    first.ReplaceHealth(1, 2);
  };
  EXPECT_THAT(Step(), ElementsAre("a health=2 0", "b health=2 0"));
  EXPECT_THAT(Step(), ElementsAre("a health=1 0"));
}

TEST_F(Events, SkipWhatAnEarlierCallbackTookAway) {
  const std::function<void()> removals[] = {[&] { second.RemoveHealthListener(&a); }, [&] { second.RemoveHealth(); },
                                            [&] { second.Destroy(); }};
  // Each round first gives back what the last one took: the listener if it is gone, and health
  // through ReplaceHealth, which adds it when missing. Destroying second must stay the last
  // removal, since a destroyed entity takes no components.
  for (const auto& removal : removals) {
    for (GameEntity* entity : {&first, &second, &third}) {
      if (!entity->hasHealthListener()) entity->AddHealthListener(&a);
      entity->ReplaceHealth(1, 1);
    }
    a.onNextCall = removal;
    EXPECT_THAT(Step(), ElementsAre("a health=1 0", "a health=1 2"));
  }
}

TEST_F(Events, SkipAListeningEntityThatAnEarlierCallbackEmptied) {
  first.AddAnyHealthListener(&a);
  second.AddAnyHealthListener(&a);
  third.AddAnyHealthListener(&b);
  // Only second's list is emptied; the run must go on to third, so b is still heard.
  a.onNextCall = [&] { second.RemoveAnyHealthListener(&a); };
  first.AddHealth(1, 1);
  EXPECT_THAT(Step(), ElementsAre("a anyHealth 0", "b anyHealth 0"));
}

TEST_F(Events, NeverCallAListenerThatIsGone) {
  auto doomed = std::make_unique<Spy>("doomed", log);
  first.AddHealthListener(&a);
  first.AddHealthListener(*doomed);
  second.AddHealthListener(*doomed);
  // The spy dies while first's pass is under way, with one call to it due in that pass and another
  // for second. Both must be dropped.
  a.onNextCall = [&] { doomed.reset(); };
  first.AddHealth(1, 1);
  second.AddHealth(1, 1);
  EXPECT_THAT(Step(), ElementsAre("a health=1 0"));
}

TEST_F(Events, AThrowingListenerLosesItsOwnRunButNotTheLaterSystems) {
  first.AddHealthListener(&a);
  first.AddHealthListener(&b);
  first.AddPositionListener(&b);
  first.AddHealth(1, 1);
  first.AddPosition({});
  a.onNextCall = [] { throw std::runtime_error("broken view"); };
  // Execute is called directly so that the log is kept, and Step then returns the lines of both
  // runs together. b's health line is in neither: the pass that threw is not taken up again.
  EXPECT_THROW(systems.Execute(), std::runtime_error);
  EXPECT_THAT(Step(), ElementsAre("a health=1 0", "b position 0"));
}

}  // namespace
