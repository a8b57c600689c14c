#include "host/widgets/pointer.h"

#include <algorithm>

#include "base/process_state.h"
#include "host/input/input.h"
#include "host/log.h"
#include "host/platform/screen.h"
#include "host/widgets/canvas.h"
#include "host/widgets/controls.h"

namespace {

// How far a finger may stray and still be tapping, as a fraction of the screen's width.
constexpr float kTapSlack = 0.02f;

template <class Receiver>
std::vector<Ref<Receiver>> ReceiversOn(const SceneObject* object) {
  std::vector<Ref<Receiver>> found;
  if (!object) return found;
  for (const auto& component : object->Components()) {
    auto* receiver = dynamic_cast<Receiver*>(component.get());
    if (receiver && component->IsActiveAndEnabled()) found.push_back(receiver);
  }
  return found;
}

// The nearest object, from this one up, that has any of the interfaces.
template <class... Receivers>
SceneObject* Nearest(SceneObject* object) {
  while (object && (ReceiversOn<Receivers>(object).empty() && ...)) object = object->Parent();
  return object;
}

template <class Receiver, class... Args>
void Send(const SceneObject* object, void (Receiver::*call)(const Args&...), const Args&... args) {
  for (const Ref<Receiver>& receiver : ReceiversOn<Receiver>(object)) {
    Log::Guard([&] { (receiver.Get()->*call)(args...); });
  }
}

// One finger, from landing to lifting.
struct Press {
  int fingerId = 0;
  Ref<SceneObject> hit;
  Ref<SceneObject> pressed;
  Ref<SceneObject> dragged;
  bool hasStrayed = false;
};

PointerEvent EventOf(const Finger& finger) {
  return {finger.screenPosition, finger.screenPosition - finger.lastScreenPosition, finger.startScreenPosition};
}

class Router {
 public:
  Router() {
    Input::OnFingerDown().Add(this, &Router::OnFingerDown);
    Input::OnFingerUpdate().Add(this, &Router::OnFingerUpdate);
    Input::OnFingerUp().Add(this, &Router::OnFingerUp);
    Input::OnPolled().Add(this, &Router::OnPolled);
  }

 private:
  // Widgets answer one finger at a time, so that two buttons are never pressed at once.
  void OnFingerDown(const Finger& finger) {
    if (press) return;
    SceneObject* hit = Canvas::HitTest(finger.screenPosition);
    press = Press{finger.id, hit, Nearest<IPointerDownHandler, IPointerUpHandler, IPointerClickHandler>(hit)};

    Hover(hit, EventOf(finger));
    for (SceneObject* object = hit; object; object = object->Parent()) Send(object, &IDragHandler::OnTouched);
    Send(press->pressed, &IPointerDownHandler::OnPointerDown, EventOf(finger));
  }

  void OnFingerUpdate(const Finger& finger) {
    if (!press || press->fingerId != finger.id) return;
    const PointerEvent event = EventOf(finger);
    press->hasStrayed |= glm::distance(event.position, event.pressPosition) > kTapSlack * Screen::Width();
    if (press->hasStrayed && !press->dragged) OfferDrag(event);
    Send(press->dragged, &IDragHandler::OnDrag, event);
  }

  void OfferDrag(const PointerEvent& event) {
    const auto takesIt = [&event](const Ref<IDragHandler>& handler) {
      return handler->TakesDrag(event.position - event.pressPosition);
    };
    SceneObject* taker = press->hit;
    while (taker && std::ranges::none_of(ReceiversOn<IDragHandler>(taker), takesIt)) taker = taker->Parent();
    if (!taker) return;

    press->dragged = taker;
    if (press->pressed != taker) Send(std::exchange(press->pressed, nullptr), &IPointerUpHandler::OnPointerUp, event);
    Send(taker, &IDragHandler::OnBeginDrag, event);
  }

  void OnFingerUp(const Finger& finger) {
    if (!press || press->fingerId != finger.id) return;
    OnFingerUpdate(finger);
    const Press ended = *std::exchange(press, std::nullopt);
    const PointerEvent event = EventOf(finger);
    const Ref<Control> selectedBefore = Control::Selected();

    Send(ended.pressed, &IPointerUpHandler::OnPointerUp, event);
    if (ended.dragged) return Send(ended.dragged, &IDragHandler::OnEndDrag, event);

    // A button shrinks under the finger, so a still finger clicks even where the button no longer reaches,
    // unless something has come up in front of it meanwhile, such as a popup that opened by itself. That
    // is asked where the finger went down, which the button held then: where it lifts may lie on the
    // button beside it, within the slack.
    SceneObject* clicked = Nearest<IPointerClickHandler>(ended.pressed);
    const bool isReached = ended.hasStrayed ? clicked == Nearest<IPointerClickHandler>(Canvas::HitTest(event.position))
                                            : clicked && !Canvas::IsCoveredAt(*clicked, event.pressPosition);
    if (isReached) Send(clicked, &IPointerClickHandler::OnPointerClick, event);
    if (!selectedBefore || selectedBefore != Control::Selected()) return;
    // A button inside a text input, such as the one that empties it, leaves it the focus.
    if (!clicked || !clicked->IsBelowOrSame(selectedBefore->Object())) Control::ClearSelection();
  }

  void OnPolled() {
    const Vector2 position = Input::PointerPosition();
    if (position != hoverPosition) Hover(Canvas::HitTest(position), {position, position - hoverPosition, position});
    if (Input::Wheel() != Vector2{}) TurnWheel(Canvas::HitTest(position));

    for (const Keystroke& keystroke : Input::Keystrokes()) {
      Control* selected = Control::Selected();
      if (selected && selected->IsUsable()) selected->OnKeystroke(keystroke);
    }
  }

  void Hover(SceneObject* hit, const PointerEvent& event) {
    hoverPosition = event.position;
    std::vector<Ref<SceneObject>> now;
    for (SceneObject* object = hit; object; object = object->Parent()) now.push_back(object);

    const std::vector<Ref<SceneObject>> before = std::exchange(hovered, now);
    for (SceneObject* object : before) {
      if (std::ranges::count(now, object, &Ref<SceneObject>::Get) == 0) {
        Send(object, &IPointerExitHandler::OnPointerExit, event);
      }
    }
    for (SceneObject* object : now) {
      if (std::ranges::count(before, object, &Ref<SceneObject>::Get) == 0) {
        Send(object, &IPointerEnterHandler::OnPointerEnter, event);
      }
    }
  }

  static void TurnWheel(SceneObject* hit) {
    for (SceneObject* object = hit; object; object = object->Parent()) {
      for (const Ref<IWheelHandler>& handler : ReceiversOn<IWheelHandler>(object)) {
        if (handler->OnWheel(Input::Wheel())) return;
      }
    }
  }

  std::optional<Press> press;
  Vector2 hoverPosition{};
  std::vector<Ref<SceneObject>> hovered;
};

}  // namespace

void StartPointerRouting() { ProcessState<Router>(); }
