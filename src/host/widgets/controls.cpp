/*
 * Gives the controls their shared behaviour: one selection for the whole process, which arrow keys
 * move between neighbours, and one test of whether a control may be used. Input handlers ask
 * IsUsable() before they act, while SetOn() and SetValue() do not, so code can change a control
 * that the player cannot. Both setters store the value, then update the visuals, then tell the
 * listeners, and do nothing if the value stays the same.
 */
#include "host/widgets/controls.h"

#include "base/math.h"
#include "base/process_state.h"
#include "host/input/input.h"
#include "host/scene/scene.h"
#include "host/widgets/canvas.h"
#include "host/widgets/image.h"
#include "host/widgets/ui_rect.h"

namespace {

constexpr float kDisabledOpacity = 0.6f;

struct Selection {
  Ref<Control> control;
};

// Up is positive y. Any other key gives the zero vector, which Neighbour() takes as no move.
Vector2 DirectionOf(Key key) {
  switch (key) {
    case Key::LeftArrow: return {-1, 0};
    case Key::RightArrow: return {1, 0};
    case Key::UpArrow: return {0, 1};
    case Key::DownArrow: return {0, -1};
    default: return {};
  }
}

// In screen pixels, so that controls under different canvases can be compared.
Vector2 MiddleOnScreen(const SceneObject& object) {
  return Canvas::ToScreen(object).Point(UIRect::AreaOf(object).Center());
}

}  // namespace

void Control::Describe(Description<Control>& d) {
  d.Base<SceneComponent>();
  d.Property("interactable", &Control::Interactable, &Control::SetInteractable);
  d.Field("disabledSprite", &Control::disabledSprite);
  d.Field("touchPadding", &Control::touchPadding);
  d.Field("navigation", &Control::navigation);
  d.Field("selectOnUp", &Control::selectOnUp);
  d.Field("selectOnDown", &Control::selectOnDown);
  d.Handler("SetInteractable", &Control::SetInteractable);
}

Control* Control::Selected() { return ProcessState<Selection>().control; }

void Control::ClearSelection() {
  // The selection is emptied before the handlers run, so Selected() is already null inside
  // OnDeselect().
  const Ref<Control> previous = std::exchange(ProcessState<Selection>().control, nullptr);
  if (!previous) return;
  for (ISelectHandler* handler : previous->Object().GetComponents<ISelectHandler>()) handler->OnDeselect();
}

// The previous control hears OnDeselect() before this one is recorded and hears OnSelect(). An
// inactive or disabled control leaves the old selection alone; one that is merely not interactable
// can still be selected.
void Control::Select() {
  if (Selected() == this || !IsActiveAndEnabled()) return;
  ClearSelection();
  ProcessState<Selection>().control = this;
  for (ISelectHandler* handler : Object().GetComponents<ISelectHandler>()) handler->OnSelect();
}

void Control::SetInteractable(bool value) {
  interactable = value;
  ShowState();
}

bool Control::IsUsable() const {
  // One enabled group that is not interactable, here or at any ancestor, is enough to block the
  // control. A group further in cannot lift that.
  for (const SceneObject* object = &Object(); object; object = object->Parent()) {
    const CanvasGroup* group = object->FindComponent<CanvasGroup>();
    if (group && group->IsEnabled() && !group->interactable) return false;
  }
  return interactable && IsActiveAndEnabled();
}

void Control::OnKeystroke(const Keystroke& keystroke) {
  if (Control* next = Neighbour(DirectionOf(keystroke.key))) next->Select();
}

Control* Control::Neighbour(Vector2 direction) const {
  if (navigation == Navigation::None || direction == Vector2{}) return nullptr;
  // Only Automatic moves sideways.
  if (navigation != Navigation::Automatic && direction.y == 0) return nullptr;
  if (navigation == Navigation::Explicit) return direction.y > 0 ? selectOnUp : selectOnDown;

  Control* best = nullptr;
  // The score falls with distance and with the angle off the direction. Going right, an offset of
  // (100, 0) scores 100 / 10000 = 0.01, while (200, 0) and (100, 100) both score 0.005. Controls
  // behind or exactly to the side score 0 or less, as does this control itself, and so cannot beat
  // the starting 0. On a tie the first one found stays.
  float bestScore = 0;
  for (Control* other : Scene::Current().FindComponents<Control>()) {
    if (other->navigation == Navigation::None || !other->IsUsable()) continue;
    const Vector2 offset = MiddleOnScreen(other->Object()) - MiddleOnScreen(Object());
    // Near and straight ahead both count.
    const float score = offset == Vector2{} ? 0 : glm::dot(direction, offset) / SquaredLength(offset);
    if (score <= bestScore) continue;
    best = other;
    bestScore = score;
  }
  return best;
}

void Control::Affect(ShownObject& shown) const {
  // Fading stands in where no sprite shows the disabled state. Opacity carries on to the objects
  // below, so a disabled control inside another is drawn at 0.6 * 0.6 = 0.36. A blocking
  // CanvasGroup does not fade anything here.
  if (!interactable && !disabledSprite) shown.opacity *= kDisabledOpacity;
}

bool Control::Catches(Vector2 point, const Rect& area) const {
  // The position moves by one padding and the size grows by two, which widens the area equally on
  // both sides: with a padding of 10, 100 by 40 becomes 120 by 60.
  return Rect{area.position - touchPadding, area.size + 2 * touchPadding}.Contains(point);
}

void Control::Validate(std::vector<std::string>& problems) const { disabledSprite.Validate(problems); }

void Control::OnEnable() { ShowState(); }

void Control::OnDisable() {
  // Keeps a disabled control from staying selected.
  if (Selected() == this) ClearSelection();
}

void Control::ShowState() {
  if (!disabledSprite) return;
  if (Image* image = Object().GetComponentInChildren<Image>(Inactive::Include)) {
    image->overrideSprite = interactable ? SpriteRef() : disabledSprite;
  }
}

void Button::Describe(Description<Button>& d) {
  d.Base<Control>();
  d.Field("onClick", &Button::onClick);
}

void Button::Click() {
  // Tested here rather than by the callers, so that the Return key passes the same check.
  if (!IsUsable()) return;
  onClick.Invoke();
  clicked.Raise();
}

void Button::OnKeystroke(const Keystroke& keystroke) {
  keystroke.key == Key::Return ? Click() : Control::OnKeystroke(keystroke);
}

void Button::Validate(std::vector<std::string>& problems) const {
  Control::Validate(problems);
  onClick.Validate(problems);
}

void Toggle::Describe(Description<Toggle>& d) {
  d.Base<Control>();
  d.Field("isOn", &Toggle::isOn);
  d.Field("onObject", &Toggle::onObject);
  d.Field("offObject", &Toggle::offObject);
  d.Field("onValueChanged", &Toggle::onValueChanged);
}

void Toggle::SetOn(bool on) {
  // A listener that sets the same value again ends here, instead of starting another round.
  if (std::exchange(isOn, on) == on) return;
  ShowValue();
  onValueChanged.Invoke(on);
  valueChanged.Raise(on);
}

void Toggle::OnPointerClick(const PointerEvent&) {
  if (IsUsable()) SetOn(!isOn);
}

void Toggle::Validate(std::vector<std::string>& problems) const {
  Control::Validate(problems);
  onValueChanged.Validate(problems);
}

void Toggle::OnEnable() {
  Control::OnEnable();
  // The value may have been loaded without SetOn(), so the objects are matched to it here, and no
  // listener is told.
  ShowValue();
}

void Toggle::ShowValue() {
  if (onObject) onObject->SetActive(isOn);
  if (offObject) offObject->SetActive(!isOn);
}

void Slider::Describe(Description<Slider>& d) {
  d.Base<Control>();
  d.Field("value", &Slider::value);
  d.Field("minValue", &Slider::minValue);
  d.Field("maxValue", &Slider::maxValue);
  d.Field("wholeNumbers", &Slider::wholeNumbers);
  d.Field("fill", &Slider::fill);
  d.Field("handle", &Slider::handle);
  d.Field("onValueChanged", &Slider::onValueChanged);
}

void Slider::SetValue(float newValue) {
  // NaN equals nothing, not even itself, so it would count as a change on every call.
  if (std::isnan(newValue)) newValue = minValue;
  // Rounding comes first, so the limits win over whole numbers: in a range of 0 to 2.5, 2.6 rounds
  // to 3 and ends as 2.5. Halves go to the even neighbour, 4.5 to 4.
  newValue = Clamp(wholeNumbers ? RoundHalfToEven(newValue) : newValue, minValue, maxValue);
  if (std::exchange(value, newValue) == newValue) return;
  ShowValue();
  onValueChanged.Invoke(newValue);
  valueChanged.Raise(newValue);
}

float Slider::NormalizedValue() const { return InverseLerp(minValue, maxValue, value); }

// Without a handle the slider only displays its value and lets touches through.
bool Slider::Catches(Vector2 point, const Rect& area) const { return handle && Control::Catches(point, area); }

void Slider::OnPointerDown(const PointerEvent& event) {
  if (!handle || !IsUsable()) return;
  // The track is the handle's parent, which must exist. The touch is converted to the track's own
  // coordinates, so the canvas scale does not matter. On a track from -200 to 200, a touch at 100
  // lies at 0.75, which in a range of 0 to 10 gives 7.5. Touches beyond the ends are held to the
  // limits by SetValue().
  const SceneObject& track = *handle->Object().Parent();
  const Rect area = UIRect::AreaOf(track);
  const float x = Canvas::ToScreen(track).Inverse().Point(event.position).x;
  SetValue(Lerp(minValue, maxValue, InverseLerp(area.Min().x, area.Max().x, x)));
}

bool Slider::TakesDrag(Vector2) const { return handle && IsUsable(); }

void Slider::Validate(std::vector<std::string>& problems) const {
  Control::Validate(problems);
  onValueChanged.Validate(problems);
}

void Slider::OnEnable() {
  Control::OnEnable();
  ShowValue();
}

void Slider::ShowValue() {
  const float share = NormalizedValue();
  if (fill) fill->SetFillAmount(share);
  // Both horizontal anchors go to the same share, so at 0.75 the handle is anchored three quarters
  // of the way along its parent. Its vertical anchors stay as they were.
  if (handle) handle->SetAnchors({share, handle->AnchorMin().y}, {share, handle->AnchorMax().y});
}
