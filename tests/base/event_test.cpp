#include "base/event.h"

#include <gmock/gmock.h>

namespace {

struct Counter : Tracked {
  void Count(int amount) { total += amount; }
  int total = 0;
};

TEST(Event, KnowsAHandlerByObjectAndFunction) {
  Event<int> event;
  Counter first, second;
  event.AddUnique(&first, &Counter::Count);
  event.AddUnique(&first, &Counter::Count);
  event.Add(&second, &Counter::Count);
  event(1);
  event.Remove(&first, &Counter::Count);
  event(10);
  EXPECT_EQ(first.total, 1);
  EXPECT_EQ(second.total, 11);
}

TEST(Event, CallsASnapshotButNeverADeadReceiver) {
  auto event = std::make_unique<Event<int>>();
  auto doomed = std::make_unique<Counter>();
  Counter removed;
  event->Add([&](int) {
    event->Remove(&removed, &Counter::Count);
    doomed.reset();
    event.reset();
  });
  event->Add(doomed.get(), [](int) { FAIL(); });
  event->Add(&removed, &Counter::Count);
  event->Raise(1);
  EXPECT_EQ(removed.total, 1);
}

TEST(Ref, ReadsNullAndThrowsOnceItsTargetIsGone) {
  auto counter = std::make_unique<Counter>();
  const Ref<Counter> kept = counter.get();
  EXPECT_TRUE(kept);
  counter.reset();
  EXPECT_FALSE(kept);
  EXPECT_THROW(kept->Count(1), std::runtime_error);
}

}  // namespace
