/*
 * Reads the screen into lists of sightings and turns names, points and keys into input for the
 * host. Look gathers what shows, world first and canvases after, and the searches, checks and taps
 * by name work from a fresh list of it. Each input method feeds its events and then runs frames,
 * and all frames pass through RunFrames, which is where a game that has quit becomes a PlayError.
 * The last finger position is kept between Press, MoveTo and Release, so those three belong
 * together in that order.
 */
#include "support/host/player.h"

#include <fmt/format.h>

#include <algorithm>

#include "base/collections.h"
#include "base/math.h"
#include "base/text.h"
#include "host/draw/camera.h"
#include "host/draw/sprite_renderer.h"
#include "host/host.h"
#include "host/input/input_feed.h"
#include "host/platform/screen.h"
#include "host/scene/scene.h"
#include "host/widgets/canvas.h"
#include "host/widgets/controls.h"
#include "host/widgets/label.h"

namespace {

// Every touch uses this one finger, so a second Press before a Release is not a second finger.
constexpr int kFinger = 0;
// Label colours and canvas opacities below this count as unseen. World text is not held to it.
constexpr float kFaintest = 0.02f;
// How long a tap by name keeps retrying: 1.5 seconds is 90 frames.
constexpr double kSettlingSeconds = 1.5;
// Long enough for a fixed step to see the finger or the key.
constexpr int kHoldFrames = 3;

// Rounds to whole frames: 0.3 seconds gives 18, while 0.005 gives 0 and so runs nothing.
int FramesIn(double seconds) { return RoundToInt(seconds / Player::kFrameSeconds); }

// Lets a text that is broken over several lines equal a name written on one.
std::string OneLine(std::string_view text) { return Text::Join(Text::SplitWords(text), " "); }

// A label that is disabled or too faint does not end the search; the object may still read as
// world text.
std::string TextOf(const SceneObject& object) {
  const Label* label = object.FindComponent<Label>();
  if (label && label->IsEnabled() && label->color.a >= kFaintest) return OneLine(label->Layout().PlainText());
  const WorldText* worldText = object.FindComponent<WorldText>();
  return worldText && worldText->IsEnabled() ? OneLine(TextLayout(worldText->text, {}).PlainText()) : "";
}

// An object of the world is seen wherever a renderer at or below it is.
std::optional<Rect> LookAtWorld(SceneObject& object, const Camera& camera, std::vector<Sighting>& seen) {
  // An inactive object hides all below it. Canvases are left out because Look takes their objects
  // from ShownObjects, and they would be listed twice.
  if (!object.IsActive() || object.FindComponent<Canvas>()) return std::nullopt;

  // Stays empty until something visible is included, which tells "nothing seen" from a rectangle
  // at the origin.
  std::optional<Rect> box;
  const auto include = [&box](const Rect& part) {
    // Grows to hold both: (10, 10)-(20, 20) with (15, 5)-(40, 18) becomes (10, 5)-(40, 20).
    box = box ? Rect::FromCorners(glm::min(box->Min(), part.Min()), glm::max(box->Max(), part.Max())) : part;
  };
  for (const Renderer* renderer : object.GetComponents<Renderer>()) {
    const Rect bounds = renderer->Bounds();
    const Rect onScreen = Rect::FromCorners(camera.WorldToScreenPoint(ToVector3(bounds.Min())),
                                            camera.WorldToScreenPoint(ToVector3(bounds.Max())));
    // A renderer partly off the screen adds its whole rectangle, so a box can reach past the
    // screen's edges.
    if (renderer->IsEnabled() && onScreen.Overlaps({{0, 0}, Screen::Size()})) include(onScreen);
  }

  // The children are added first, since their boxes make up this one, but the parent must stand
  // before them to keep the order from back to front. With 4 entries and two children added at 4
  // and 5, the parent goes in at 4 and they move to 5 and 6.
  const size_t place = seen.size();
  for (SceneObject* child : object.Children()) {
    if (const std::optional<Rect> part = LookAtWorld(*child, camera, seen)) include(*part);
  }
  if (box) seen.insert(seen.begin() + place, {&object, *box, TextOf(object), false});
  return box;
}

// The parts of a figure on a canvas have no rectangles of their own; the figure stands for them.
bool IsPartOfFigure(const ShownObject& shown) {
  return shown.isInSortingGroup && !shown.object->FindComponent<UIRect>() && !shown.object->FindComponent<Widget>();
}

// The added slashes make only whole path parts match: "Advice" fits "MineCue/Advice" but not
// "BadAdvice".
bool HasName(const SceneObject& object, std::string_view name) {
  return ("/" + object.Path()).ends_with("/" + std::string(name));
}

// Switched on itself, yet held back by a canvas group, as during a transition.
bool IsHeldBack(const SceneObject& object) {
  const Control* control = object.GetComponentInParents<Control>();
  return control && control->Interactable() && !control->IsUsable();
}

}  // namespace

std::vector<Sighting> Player::Look() const {
  std::vector<Sighting> seen;
  if (const Camera* camera = Camera::Main()) {
    // The world goes in before the canvases, which are drawn over it. Without a main camera only
    // the canvases are seen.
    for (SceneObject* root : Scene::Current().Roots()) LookAtWorld(*root, *camera, seen);
  }
  for (const ShownObject& shown : Canvas::ShownObjects()) {
    const std::optional<Rect> rect = shown.VisibleScreenRect();
    if (!rect || shown.opacity < kFaintest || IsPartOfFigure(shown)) continue;
    seen.push_back({shown.object, *rect, TextOf(*shown.object)});
  }
  return seen;
}

std::vector<Sighting> Player::Find(std::string_view name) const {
  std::vector<Sighting> found = Look();
  std::erase_if(found, [name](const Sighting& sighting) {
    // The label must equal the name in full, unlike in Reads, where a piece is enough.
    const bool isButtonLabel = sighting.text == name && sighting.object->GetComponentInParents<Control>();
    return !isButtonLabel && !HasName(*sighting.object, name);
  });
  // Callers take the first entry as the one nearest the viewer.
  std::ranges::reverse(found);
  return found;
}

bool Player::Reads(std::string_view text) const {
  return std::ranges::any_of(Look(), [text](const Sighting& sighting) { return Text::Contains(sighting.text, text); });
}

// Only the centre is tried. For a label inside a button, a hit anywhere in the button counts.
// Where no canvas object is hit, a world object is reached but a control is not.
std::optional<Vector2> Player::TapPoint(const Sighting& sighting) const {
  const Control* control = sighting.object->GetComponentInParents<Control>();
  const Vector2 point = sighting.rect.Center();
  const SceneObject* hit = Canvas::HitTest(point);
  const bool isReached = hit ? hit->IsBelowOrSame(control ? control->Object() : *sighting.object) : !control;
  return isReached ? std::optional(point) : std::nullopt;
}

std::vector<Sighting> Player::ReachableControls() const {
  std::vector<Sighting> found = Look();
  std::erase_if(found, [this](const Sighting& sighting) {
    // Looks on the object itself and not its parents, so a button's label is not listed as a
    // second control.
    const Control* control = sighting.object->FindComponent<Control>();
    return !control || !control->IsUsable() || !TapPoint(sighting);
  });
  return found;
}

std::string Player::Tree() const {
  const std::vector<Sighting> seen = Look();
  // The world has hundreds of rocks; the first of a kind stands for them all.
  OrderedMap<std::string, int> worldCounts;
  for (const Sighting& sighting : seen) {
    if (!sighting.isWidget) ++worldCounts[sighting.object->Path()];
  }

  std::string tree;
  for (const auto& [object, rect, text, isWidget] : seen) {
    const std::string path = object->Path();
    // The first sighting of a path takes the whole count and leaves 0, so later ones are skipped.
    // Five rocks on one path give one line ending in "and 4 more".
    const int count = isWidget ? 1 : std::exchange(worldCounts[path], 0);
    if (count == 0) continue;

    // Each slash in the path indents by two spaces. The top edge is measured down from the
    // screen's top: on a height of 1200, a rectangle from 100 to 300 prints 900.
    tree += fmt::format("{}{} [{:.0f} {:.0f} {:.0f}x{:.0f}]", std::string(2 * std::ranges::count(path, '/'), ' '),
                        object->Name(), rect.Min().x, Screen::Height() - rect.Max().y, rect.size.x, rect.size.y);
    if (count > 1) tree += fmt::format(" and {} more", count - 1);
    if (const Control* control = object->FindComponent<Control>()) {
      tree += fmt::format(" ({}{})", control->GetType().name, control->IsUsable() ? "" : ", off");
    }
    tree += text.empty() ? "\n" : fmt::format(" \"{}\"\n", text);
  }
  return tree;
}

void Player::RunFrames(int count) {
  for (int i = 0; i < count; ++i) {
    // Checked before each frame, so a quit during the last frame is thrown by the next call that
    // runs one.
    if (Application::IsQuitRequested()) throw PlayError(Application::Failure().value_or("the game has quit"));
    runFrame(kFrameSeconds);
  }
}

void Player::Wait(double seconds) { RunFrames(FramesIn(seconds)); }

bool Player::WaitUntil(const std::function<bool()>& condition, double maxSeconds) {
  // The condition is tested before the first frame and again after the last, so a limit of 0 still
  // tests it once.
  for (int left = FramesIn(maxSeconds); !condition(); --left) {
    if (left <= 0) return false;
    RunFrames();
  }
  return true;
}

void Player::Until(std::string_view name, double maxSeconds) {
  if (WaitUntil([&] { return Sees(name); }, maxSeconds)) return;
  throw PlayError(fmt::format("\"{}\" did not appear in {} seconds", name, maxSeconds));
}

void Player::Expect(std::string_view text) const {
  if (!Reads(text)) throw PlayError(fmt::format("no visible text holds \"{}\"", text));
}

void Player::Tap(std::string_view name) {
  // A name that is not visible fails at once; only a visible one is given time to become
  // reachable.
  if (!Sees(name)) throw PlayError(fmt::format("nothing visible is named \"{}\"", name));

  std::optional<Vector2> point;
  const auto findPoint = [&] {
    // Searched anew on each try, because sightings do not outlive a frame.
    std::vector<Sighting> found = Find(name);
    // A page and the tab that opens it may share a name.
    std::ranges::stable_partition(
        found, [](const Sighting& each) { return each.object->GetComponentInParents<Control>() != nullptr; });
    for (const Sighting& sighting : found) {
      // A held back control is passed over even if a touch would land on it, so the wait goes on
      // until its group lets it act.
      if (!IsHeldBack(*sighting.object) && (point = TapPoint(sighting))) return true;
    }
    return false;
  };
  if (WaitUntil(findPoint, kSettlingSeconds)) return Tap(*point);

  const std::vector<Sighting> found = Find(name);
  const SceneObject* cover = found.empty() ? nullptr : Canvas::HitTest(found.front().rect.Center());
  // Also the message when the object has vanished meanwhile, or when a touch lands but the control
  // was held back.
  if (!cover || TapPoint(found.front())) throw PlayError(fmt::format("\"{}\" takes no touches", name));
  throw PlayError(fmt::format("\"{}\" is covered by {}", name, cover->Path()));
}

// Down for 4 frames, one from Press and three held, then 4 more for the game to respond.
void Player::Tap(Vector2 point) {
  Press(point);
  RunFrames(kHoldFrames);
  Release();
  RunFrames(kHoldFrames);
}

void Player::Drag(Vector2 from, Vector2 to, double seconds) {
  // At least one move, so that even a drag of 0 seconds ends at its target.
  const int frames = std::max(1, FramesIn(seconds));
  Press(from);
  for (int frame = 1; frame <= frames; ++frame) MoveTo(Lerp(from, to, static_cast<float>(frame) / frames));
  Release();
}

void Player::Press(Vector2 point) {
  InputFeed::FingerDown(kFinger, finger = point);
  RunFrames();
}

void Player::MoveTo(Vector2 point) {
  InputFeed::FingerMove(kFinger, finger = point);
  RunFrames();
}

void Player::Release() {
  // Lifts where the finger last was, as set by Press or MoveTo.
  InputFeed::FingerUp(kFinger, finger);
  RunFrames();
}

void Player::PressKey(Key key) {
  InputFeed::KeyDown(key);
  RunFrames(kHoldFrames);
  InputFeed::KeyUp(key);
  RunFrames();
}

void Player::Type(std::string_view text) {
  InputFeed::Type(text);
  RunFrames();
}

// Focus is lost before the pause and regained after it. The time is skipped while paused, and the
// game sees its first frame only once all is restored.
void Player::Background(double seconds) {
  Host& host = Host::Current();
  host.SetFocused(false);
  host.SetPaused(true);
  host.SkipVirtualTime(seconds);
  host.SetPaused(false);
  host.SetFocused(true);
  RunFrames();
}
