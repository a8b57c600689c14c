// How touches reach components. A touch goes to the object that the hit test finds, or to its
// nearest ancestor with an enabled component that implements the interface; there, every such
// component gets it. All of this goes on at time scale 0.
#pragma once

#include "base/vector.h"

// In screen pixels.
struct PointerEvent {
  Vector2 position{};
  // Since the last frame.
  Vector2 delta{};
  Vector2 pressPosition{};
};

class IPointerDownHandler {
 public:
  virtual void OnPointerDown(const PointerEvent& event) = 0;

 protected:
  ~IPointerDownHandler() = default;
};

// For the object that was pressed, wherever the finger lifts, and also when a drag takes the finger over.
class IPointerUpHandler {
 public:
  virtual void OnPointerUp(const PointerEvent& event) = 0;

 protected:
  ~IPointerUpHandler() = default;
};

// The finger lifted from the object that it pressed, and dragged nothing.
class IPointerClickHandler {
 public:
  virtual void OnPointerClick(const PointerEvent& event) = 0;

 protected:
  ~IPointerClickHandler() = default;
};

// The pointer came over the object or anything below it.
class IPointerEnterHandler {
 public:
  virtual void OnPointerEnter(const PointerEvent& event) = 0;

 protected:
  ~IPointerEnterHandler() = default;
};

class IPointerExitHandler {
 public:
  virtual void OnPointerExit(const PointerEvent& event) = 0;

 protected:
  ~IPointerExitHandler() = default;
};

// A drag goes to the nearest one above the pressed object that takes its direction, so a list that
// scrolls up and down can lie on a page that is swiped sideways.
class IDragHandler {
 public:
  virtual bool TakesDrag(Vector2 /*direction*/) const { return true; }
  // A finger landed on it; a drag may follow.
  virtual void OnTouched() {}
  virtual void OnBeginDrag(const PointerEvent& /*event*/) {}
  // In every frame of the drag, also while the finger rests.
  virtual void OnDrag(const PointerEvent& event) = 0;
  virtual void OnEndDrag(const PointerEvent& /*event*/) {}

 protected:
  ~IDragHandler() = default;
};

class IWheelHandler {
 public:
  // False passes the turn on upward.
  virtual bool OnWheel(Vector2 notches) = 0;

 protected:
  ~IWheelHandler() = default;
};

// For the components beside a control that gains or loses the keyboard's selection.
class ISelectHandler {
 public:
  virtual void OnSelect() = 0;
  virtual void OnDeselect() = 0;

 protected:
  ~ISelectHandler() = default;
};

// Starts handing input to widgets, if that has not begun. Every canvas calls it.
void StartPointerRouting();
