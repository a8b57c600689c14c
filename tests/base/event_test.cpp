/*
 * Exercises events whose handlers are bound to tracked objects, and references that notice when
 * such an object dies. Both rest on the lifetime that Counter inherits from Tracked: destroying a
 * counter silences its handlers and empties its references. The pool of spare tokens is reached
 * through static functions, so the last test measures against the count it finds, not against
 * zero.
 */
#include "base/event.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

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
  // The same function on another object is a different handler, so second stays and gets 1 + 10 =
  // 11, while first keeps the single 1 that its doubled AddUnique allowed.
  event.Remove(&first, &Counter::Count);
  event(10);
  EXPECT_EQ(first.total, 1);
  EXPECT_EQ(second.total, 11);
}

TEST(Event, CallsASnapshotButNeverADeadReceiver) {
  auto event = std::make_unique<Event<int>>();
  auto doomed = std::make_unique<Counter>();
  Counter removed;
  // While the event is being raised, this handler drops a later one, kills another's receiver and
  // destroys the event itself. The raise goes on with its snapshot: the removed handler still gets
  // its 1, but the dead receiver is skipped.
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

// The tokens that tell a life are used again once their object and every reference to it are gone:
// a new object must start alive and count its own holders, whatever the token told before.
TEST(Ref, OutlivesTheReferencesOfEarlierObjects) {
  std::vector<Ref<Counter>> dead;
  for (int round = 0; round < 3; ++round) {
    auto gone = std::make_unique<Counter>();
    dead.emplace_back(gone.get());
    gone.reset();
  }
  dead.clear();

  auto first = std::make_unique<Counter>();
  auto second = std::make_unique<Counter>();
  Ref<Counter> toFirst = first.get();
  const Ref<Counter> toSecond = second.get();
  const Ref<Counter> again = toFirst;
  EXPECT_TRUE(toFirst && toSecond && again);
  // Clearing one reference must not release the token while another still holds it.
  toFirst = nullptr;
  EXPECT_EQ(again.Get(), first.get());

  first.reset();
  EXPECT_FALSE(again);
  EXPECT_EQ(toSecond.Get(), second.get());
  // The token of the dead first object is still held by again. If third took it over, again would
  // seem alive once more.
  auto third = std::make_unique<Counter>();
  const Ref<Counter> toThird = third.get();
  EXPECT_EQ(toThird.Get(), third.get());
  EXPECT_FALSE(again);
}

TEST(Ref, TakesTheTokensMadeAheadOfABurst) {
  using Clock = std::chrono::steady_clock;
  constexpr int kBurst = 50;
  const int before = Lifetime::spareCount();
  // A deadline already past makes nothing and returns false.
  EXPECT_FALSE(Lifetime::PrepareSpare(before + kBurst, Clock::now() - std::chrono::seconds(1)));
  EXPECT_EQ(Lifetime::spareCount(), before);
  ASSERT_TRUE(Lifetime::PrepareSpare(before + kBurst, Clock::now() + std::chrono::hours(1)));
  EXPECT_EQ(Lifetime::spareCount(), before + kBurst);

  std::vector<std::unique_ptr<Counter>> burst(kBurst);
  std::vector<Ref<Counter>> refs;
  // Fifty counters with a reference each use up exactly the fifty spares.
  for (auto& counter : burst) refs.emplace_back((counter = std::make_unique<Counter>()).get());
  EXPECT_EQ(Lifetime::spareCount(), before);
  EXPECT_TRUE(std::ranges::all_of(refs, [](const Ref<Counter>& ref) { return ref.Get() != nullptr; }));
  burst.front().reset();
  EXPECT_FALSE(refs.front());
  EXPECT_TRUE(refs.back());
}

}  // namespace
