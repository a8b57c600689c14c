// Widgets that the player operates. A control catches touches over its whole rectangle, with or
// without a picture. Each has its events twice: one to author, and one for code.
#pragma once

#include "base/event.h"
#include "host/draw/sprite.h"
#include "host/scene/authored_event.h"
#include "host/widgets/pointer.h"
#include "host/widgets/widget.h"

class Image;
class UIRect;
struct Keystroke;

class Control : public Widget {
 public:
  // Where the arrow keys lead from it: to the nearest control that way, or to the named neighbours.
  enum class Navigation { None, Automatic, Vertical, Explicit };
  BOOST_DESCRIBE_NESTED_ENUM(Navigation, None, Automatic, Vertical, Explicit)

  static void Describe(Description<Control>& d);

  // The control that has the keyboard, or null. Only `Select` and the arrow keys give it to a button.
  static Control* Selected();
  static void ClearSelection();
  void Select();

  // Its own flag. Switched off, it shows its disabled sprite, or fades if it has none.
  bool Interactable() const { return interactable; }
  void SetInteractable(bool value);
  // Enabled and interactable, and no canvas group above it says otherwise.
  bool IsUsable() const;

  // While selected.
  virtual void OnKeystroke(const Keystroke& keystroke);

  void Affect(ShownObject& shown) const override;
  bool Catches(Vector2 point, const Rect& area) const override;
  void Validate(std::vector<std::string>& problems) const override;

  // For the first image at or below its object.
  SpriteRef disabledSprite;
  // How far outside its rectangle it still catches touches.
  float touchPadding = 0;
  Navigation navigation = Navigation::None;
  Ref<Control> selectOnUp;
  Ref<Control> selectOnDown;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  Control* Neighbour(Vector2 direction) const;
  void ShowState();

  bool interactable = true;
};

class Button final : public Control, public IPointerClickHandler {
 public:
  static void Describe(Description<Button>& d);

  // Raises `onClick` and then `clicked`, if the button is usable.
  void Click();

  void OnPointerClick(const PointerEvent&) override { Click(); }
  void OnKeystroke(const Keystroke& keystroke) override;
  void Validate(std::vector<std::string>& problems) const override;

  AuthoredEvent onClick;
  Event<> clicked;
};

class Toggle final : public Control, public IPointerClickHandler {
 public:
  static void Describe(Description<Toggle>& d);

  bool IsOn() const { return isOn; }
  // Raises the events when the value changes.
  void SetOn(bool on);

  void OnPointerClick(const PointerEvent& event) override;
  void Validate(std::vector<std::string>& problems) const override;

  // Active only while it is on, and only while it is off.
  Ref<SceneObject> onObject;
  Ref<SceneObject> offObject;
  AuthoredEvent onValueChanged;
  Event<bool> valueChanged;

 private:
  void OnEnable() override;
  void ShowValue();

  bool isOn = false;
};

// A value from left to right. Without a handle it only shows the value, and catches no touches.
class Slider final : public Control, public IPointerDownHandler, public IDragHandler {
 public:
  static void Describe(Description<Slider>& d);

  float Value() const { return value; }
  // Keeps it within the limits, and raises the events when it changes.
  void SetValue(float newValue);
  float NormalizedValue() const;

  bool Catches(Vector2 point, const Rect& area) const override;
  void OnPointerDown(const PointerEvent& event) override;
  bool TakesDrag(Vector2 direction) const override;
  void OnDrag(const PointerEvent& event) override { OnPointerDown(event); }
  void Validate(std::vector<std::string>& problems) const override;

  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  Ref<Image> fill;
  // Travels across the rectangle of its parent.
  Ref<UIRect> handle;
  AuthoredEvent onValueChanged;
  Event<float> valueChanged;

 private:
  void OnEnable() override;
  void ShowValue();

  float value = 0;
};
