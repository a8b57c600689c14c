/*
 * Gathers raw finger, key, button and wheel reports between frames and shows them to the game as
 * one steady picture per frame. InputFeed queues fingers in order and collects the rest in
 * `coming`; at the Input phase, Poll turns `coming` into `current`, applies finger reports and
 * raises the events. Held keys and the secondary button change at once, while presses, releases
 * and finger changes wait for the next Poll. Both namespaces share the one Devices state.
 */
#include "host/input/input.h"

#include <algorithm>
#include <deque>
#include <set>

#include "base/process_state.h"
#include "host/host.h"
#include "host/input/input_feed.h"
#include "host/log.h"
#include "host/widgets/canvas.h"

namespace {

struct FingerReport {
  enum class Kind { Down, Move, Up };

  Kind kind;
  int id;
  Vector2 position;
};

// What happened between two frames, apart from the fingers.
struct Happenings {
  std::set<Key> pressedKeys;
  std::set<Key> releasedKeys;
  std::set<PointerButton> pressedButtons;
  std::vector<Keystroke> keystrokes;
  Vector2 wheel{};
};

// Each handler is guarded by itself, so that an error in one does not keep the others from
// running.
template <class... Args, class... Given>
void RaiseGuarded(const Event<Args...>& event, const Given&... given) {
  event.ForEachHandler([&](const auto& handler) { Log::Guard([&] { handler(given...); }); });
}

struct Devices {
  Devices() { Host::On(Phase::Input).Add(this, &Devices::Poll); }

  void Poll();
  void ReadFingers();
  bool Apply(const FingerReport& report);

  std::deque<FingerReport> reports;
  // Filled by InputFeed until the next Poll, which moves it to `current`; there it stays unchanged
  // through all the steps of that frame.
  Happenings coming;
  Happenings current;
  std::set<Key> heldKeys;
  bool isSecondaryHeld = false;
  bool isMultiTouch = true;
  bool isEnteringText = false;

  Vector2 pointer{};
  std::vector<Finger> fingers;
  std::vector<Finger> landed;
  std::vector<Finger> lifted;

  Event<const Finger&> fingerDown;
  Event<const Finger&> fingerUpdate;
  Event<const Finger&> fingerUp;
  Event<const std::vector<Finger>&> gesture;
  Event<> polled;
};

Devices& State() { return ProcessState<Devices>(); }

void Devices::Poll() {
  current = std::exchange(coming, {});
  ReadFingers();

  for (const Finger& finger : landed) RaiseGuarded(fingerDown, finger);
  // A finger that landed in this frame gets its update too, right after its down; one that lifted
  // has left `fingers` and gets only its up.
  for (const Finger& finger : fingers) RaiseGuarded(fingerUpdate, finger);
  for (const Finger& finger : lifted) RaiseGuarded(fingerUp, finger);
  if (!fingers.empty()) RaiseGuarded(gesture, fingers);
  RaiseGuarded(polled);
}

void Devices::ReadFingers() {
  landed.clear();
  lifted.clear();
  // Done once before any report is applied, so that several moves in one frame add up to a single
  // change of position since the last frame.
  for (Finger& finger : fingers) finger.lastScreenPosition = finger.screenPosition;
  while (!reports.empty() && Apply(reports.front())) reports.pop_front();
}

// False when the report has to wait for the next frame, so that even the quickest tap shows as a
// down and then an up, each at its own position.
bool Devices::Apply(const FingerReport& report) {
  // A down and an up of finger 1 queued together take two frames: the down lands it, the up is
  // refused here and stays at the front of the queue. Later reports of other fingers wait behind
  // it, which keeps their order.
  if (std::ranges::count(landed, report.id, &Finger::id) > 0) return false;

  const auto finger = std::ranges::find(fingers, report.id, &Finger::id);
  if (finger != fingers.end()) {
    finger->screenPosition = report.position;
    // Only the oldest finger leads the pointer. When it lifts, the next one takes over, but the
    // pointer stays put until that finger reports again.
    if (finger == fingers.begin()) pointer = report.position;
    if (report.kind == FingerReport::Kind::Up) {
      lifted.push_back(*finger);
      fingers.erase(finger);
    }
    return true;
  }

  // Once a finger has lifted, a report of one that is not down waits for the next frame, so that a
  // lift and a new touch never share one.
  if (!lifted.empty()) return false;
  // With nothing touching, the mouse moves the pointer without being pressed.
  if (fingers.empty() && (report.kind == FingerReport::Kind::Down || report.id == InputFeed::kMouseFinger)) {
    pointer = report.position;
  }
  // Without multi-touch, a further finger's down is used up here, and its later reports find no
  // finger to change.
  if (report.kind == FingerReport::Kind::Down && (isMultiTouch || fingers.empty())) {
    if (fingers.empty()) current.pressedButtons.insert(PointerButton::Primary);
    fingers.push_back({report.id, report.position, report.position, report.position});
    landed.push_back(fingers.back());
  }
  return true;
}

// Arrow and letter together still pull by 1, not 2; in Axes, opposite keys cancel out to 0.
float Pull(Key arrow, Key letter) { return Input::IsKeyHeld(arrow) || Input::IsKeyHeld(letter) ? 1 : 0; }

}  // namespace

bool Finger::IsOverUI() const { return Input::IsOverUI(screenPosition); }

namespace Input {

Event<const Finger&>& OnFingerDown() { return State().fingerDown; }
Event<const Finger&>& OnFingerUpdate() { return State().fingerUpdate; }
Event<const Finger&>& OnFingerUp() { return State().fingerUp; }
Event<const std::vector<Finger>&>& OnGesture() { return State().gesture; }
Event<>& OnPolled() { return State().polled; }
const std::vector<Finger>& Fingers() { return State().fingers; }
void SetMultiTouch(bool enabled) { State().isMultiTouch = enabled; }
bool IsMultiTouch() { return State().isMultiTouch; }

Vector2 PointerPosition() { return State().pointer; }

bool IsPointerHeld(PointerButton button) {
  return button == PointerButton::Primary ? !Fingers().empty() : State().isSecondaryHeld;
}

bool WasPointerPressed(PointerButton button) { return State().current.pressedButtons.contains(button); }
Vector2 Wheel() { return State().current.wheel; }
bool IsOverUI(Vector2 screenPoint) { return Canvas::HitTest(screenPoint) != nullptr; }

bool IsKeyHeld(Key key) { return State().heldKeys.contains(key); }
bool WasKeyPressed(Key key) { return State().current.pressedKeys.contains(key); }
bool WasKeyReleased(Key key) { return State().current.releasedKeys.contains(key); }

Vector2 Axes() {
  if (IsEnteringText()) return {};
  return {Pull(Key::RightArrow, Key::D) - Pull(Key::LeftArrow, Key::A),
          Pull(Key::UpArrow, Key::W) - Pull(Key::DownArrow, Key::S)};
}

const std::vector<Keystroke>& Keystrokes() { return State().current.keystrokes; }
void SetEnteringText(bool entering) { State().isEnteringText = entering; }
bool IsEnteringText() { return State().isEnteringText; }

}  // namespace Input

namespace InputFeed {

void FingerDown(int id, Vector2 position) { State().reports.push_back({FingerReport::Kind::Down, id, position}); }
void FingerMove(int id, Vector2 position) { State().reports.push_back({FingerReport::Kind::Move, id, position}); }
void FingerUp(int id, Vector2 position) { State().reports.push_back({FingerReport::Kind::Up, id, position}); }

void SecondaryButton(bool isDown) {
  State().isSecondaryHeld = isDown;
  if (isDown) State().coming.pressedButtons.insert(PointerButton::Secondary);
}

void Wheel(Vector2 notches) { State().coming.wheel += notches; }

void KeyDown(Key key) {
  if (key == Key::None) return;
  // A repeated down of a held key adds a keystroke but no new press. A key tapped between two
  // frames counts as both pressed and released in the next, though it is never seen as held.
  if (State().heldKeys.insert(key).second) State().coming.pressedKeys.insert(key);
  State().coming.keystrokes.push_back({key, ""});
}

void KeyUp(Key key) {
  if (State().heldKeys.erase(key) > 0) State().coming.releasedKeys.insert(key);
}

void Type(std::string_view text) { State().coming.keystrokes.push_back({Key::None, std::string(text)}); }

void ReleaseAll() {
  Devices& devices = State();
  // Downs still waiting are dropped, or they would land fingers after the release; the fingers
  // already down get an up at their present position.
  std::erase_if(devices.reports, [](const FingerReport& report) { return report.kind == FingerReport::Kind::Down; });
  for (const Finger& finger : devices.fingers) FingerUp(finger.id, finger.screenPosition);
  devices.coming.releasedKeys.merge(devices.heldKeys);
  // Needed after the merge, which leaves behind any key that `releasedKeys` already has, such as
  // one released and pressed again since the last Poll.
  devices.heldKeys.clear();
  devices.isSecondaryHeld = false;
}

}  // namespace InputFeed
