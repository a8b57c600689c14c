// How the game tells the tutorial what the player has done:
//   TutorialEvents::OrderCompleted.SendEvent();
// A flow waits for an event with a pattern of the event's own payload class.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "base/event.h"

struct TutorialEventData {
  virtual ~TutorialEventData() = default;
  // Called on a pattern with the payload that was sent. An empty id in a pattern matches any.
  virtual bool DataEqual(const TutorialEventData& other) const = 0;
};

struct EmptyTutorialEventData : TutorialEventData {
  bool DataEqual(const TutorialEventData& other) const override;
};

struct PopupOpenedTutorialEventData : TutorialEventData {
  explicit PopupOpenedTutorialEventData(std::string popup) : popupId(std::move(popup)) {}
  bool DataEqual(const TutorialEventData& other) const override;

  std::string popupId;
};

struct PopupClosedTutorialEventData : TutorialEventData {
  explicit PopupClosedTutorialEventData(std::string popup) : popupId(std::move(popup)) {}
  bool DataEqual(const TutorialEventData& other) const override;
  bool operator==(const PopupClosedTutorialEventData& other) const { return DataEqual(other); }

  std::string popupId;
};

struct NextButtonClickedTutorialEventData : TutorialEventData {
  explicit NextButtonClickedTutorialEventData(std::string button = "") : id(std::move(button)) {}
  bool DataEqual(const TutorialEventData& other) const override;

  std::string id;
};

// The listeners of an event are called first, then those of all events, each list from its newest to its
// oldest. One that is removed meanwhile is skipped; one that is added waits for the next event.
namespace TutorialEventDispatcher {

using EventDispatchAction = Handler<const std::string&, const TutorialEventData&>;

void AddEventListener(std::string_view type, EventDispatchAction callback);
void RemoveEventListener(std::string_view type, const EventDispatchAction& callback);
void AddAnyEventListener(EventDispatchAction callback);
void RemoveAnyEventListener(const EventDispatchAction& callback);
void DispatchEvent(std::string_view type, const TutorialEventData& payload);

}  // namespace TutorialEventDispatcher

template <class Data = EmptyTutorialEventData>
struct TutorialEvent {
  using Listener = TutorialEventDispatcher::EventDispatchAction;

  void SendEvent(const Data& data) const { TutorialEventDispatcher::DispatchEvent(id, data); }
  // Only for events without a payload.
  void SendEvent() const;
  void AddListener(Listener callback) const { TutorialEventDispatcher::AddEventListener(id, std::move(callback)); }
  void RemoveListener(const Listener& callback) const { TutorialEventDispatcher::RemoveEventListener(id, callback); }

  std::string_view id;
};

template <>
void TutorialEvent<>::SendEvent() const;

namespace TutorialEvents {

inline constexpr TutorialEvent<> DungeonStarted{"DungeonStarted"};
inline constexpr TutorialEvent<PopupOpenedTutorialEventData> PopupOpened{"PopupOpened"};
inline constexpr TutorialEvent<PopupClosedTutorialEventData> PopupClosed{"PopupClosed"};
inline constexpr TutorialEvent<NextButtonClickedTutorialEventData> NextButtonClicked{"NextButtonClicked"};
inline constexpr TutorialEvent<> MainMetaPanelOpened{"MainMetaPanelOpened"};
inline constexpr TutorialEvent<> DungeonUnlocked{"DungeonUnlocked"};
// Also sent for a request that could not be filled.
inline constexpr TutorialEvent<> OrderCompleted{"OrderCompleted"};
inline constexpr TutorialEvent<> StatUpgraded{"StatUpgraded"};

}  // namespace TutorialEvents
