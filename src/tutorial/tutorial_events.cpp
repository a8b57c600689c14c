/*
 * Routes each tutorial event to its listeners, and decides whether a sent payload fits a pattern.
 * DispatchEvent calls the listeners directly, so a sender continues only after they have all
 * returned. The listeners of single events and those of all events share one state and one lock,
 * which stays held while the callbacks run.
 */
#include "tutorial/tutorial_events.h"

#include <map>
#include <mutex>
#include <ranges>

#include "base/process_state.h"
#include "framework/utils/dbg.h"

namespace {

using Listeners = std::vector<TutorialEventDispatcher::EventDispatchAction>;

struct Binders {
  // Recursive because a listener may add or remove listeners or send another event while the
  // dispatch holds the lock. A plain mutex would deadlock there.
  std::recursive_mutex lock;
  std::map<std::string, Listeners> eventBinderMap;
  Listeners eventAnyBinderList;
};

template <class Data>
bool Matches(const std::string& wanted, const TutorialEventData& other, std::string Data::*field) {
  // The cast keeps the payload classes apart: a pattern for an opened popup does not fit a closed
  // one with the same id, and an empty id matches only within its own class.
  const auto* sent = dynamic_cast<const Data*>(&other);
  return sent && (wanted.empty() || wanted == sent->*field);
}

// Erases one entry at most, so a callback added twice must be removed twice. An absent one is
// ignored.
void RemoveFirst(Listeners& listeners, const Listeners::value_type& callback) {
  const auto found = std::ranges::find(listeners, callback);
  if (found != listeners.end()) listeners.erase(found);
}

void Notify(const Listeners& live, const std::string& type, const TutorialEventData& payload) {
  // The copy keeps the loop valid when a listener changes the live list. With A, B and C
  // registered in that order, C runs first; if it removes A, B still runs and A is skipped.
  const Listeners snapshot = live;
  for (const auto& listener : std::views::reverse(snapshot)) {
    if (std::ranges::find(live, listener) != live.end()) listener(type, payload);
  }
}

}  // namespace

bool EmptyTutorialEventData::DataEqual(const TutorialEventData& other) const {
  return dynamic_cast<const EmptyTutorialEventData*>(&other) != nullptr;
}

bool PopupOpenedTutorialEventData::DataEqual(const TutorialEventData& other) const {
  return Matches(popupId, other, &PopupOpenedTutorialEventData::popupId);
}

bool PopupClosedTutorialEventData::DataEqual(const TutorialEventData& other) const {
  return Matches(popupId, other, &PopupClosedTutorialEventData::popupId);
}

bool NextButtonClickedTutorialEventData::DataEqual(const TutorialEventData& other) const {
  return Matches(id, other, &NextButtonClickedTutorialEventData::id);
}

void TutorialEventDispatcher::AddEventListener(std::string_view type, EventDispatchAction callback) {
  // An empty type registers nothing.
  if (type.empty()) return;

  Binders& binders = ProcessState<Binders>();
  const std::scoped_lock guard(binders.lock);
  binders.eventBinderMap[std::string(type)].push_back(std::move(callback));
}

void TutorialEventDispatcher::RemoveEventListener(std::string_view type, const EventDispatchAction& callback) {
  Binders& binders = ProcessState<Binders>();
  const std::scoped_lock guard(binders.lock);
  const auto found = binders.eventBinderMap.find(std::string(type));
  if (found != binders.eventBinderMap.end()) RemoveFirst(found->second, callback);
}

void TutorialEventDispatcher::AddAnyEventListener(EventDispatchAction callback) {
  Binders& binders = ProcessState<Binders>();
  const std::scoped_lock guard(binders.lock);
  binders.eventAnyBinderList.push_back(std::move(callback));
}

void TutorialEventDispatcher::RemoveAnyEventListener(const EventDispatchAction& callback) {
  Binders& binders = ProcessState<Binders>();
  const std::scoped_lock guard(binders.lock);
  RemoveFirst(binders.eventAnyBinderList, callback);
}

void TutorialEventDispatcher::DispatchEvent(std::string_view type, const TutorialEventData& payload) {
  Binders& binders = ProcessState<Binders>();
  const std::scoped_lock guard(binders.lock);
  const std::string id(type);
  const auto found = binders.eventBinderMap.find(id);
  // The reference to this list survives a listener that registers for a new type, since std::map
  // does not move its elements on insertion.
  if (found != binders.eventBinderMap.end()) Notify(found->second, id, payload);
  Notify(binders.eventAnyBinderList, id, payload);
}

template <>
void TutorialEvent<>::SendEvent() const {
  SendEvent(EmptyTutorialEventData());
  // Logged after the listeners have run, so an event without a payload that one of them sends
  // appears before the event that caused it.
  Dbg::Log("TutorialEvent {} sent", LogColor::CYAN, id);
}
