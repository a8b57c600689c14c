// The binders that write a value into a widget. Unless it names a target, each writes to the widget
// on its own object.
#pragma once

#include <string>
#include <vector>

#include "framework/ui/binder.h"
#include "host/scene/authored_event.h"

class UIRect;

// {"bindProperties": ["Current", "Max"], "format": "{0}/{1}"}
class UITextBinder : public UIBinderBase {
 public:
  static void Describe(Description<UITextBinder>& d);
  void UpdateText();

 private:
  Bindings GetBindings() const override { return AllOf(bindProperties); }
  void Refresh() override { UpdateText(); }

  std::vector<BindingProperty> bindProperties;
  std::string format = "{0}";
};

// The base of the binders whose one binding is authored as "spriteBindingProperty".
class UILookBinder : public UIBinderBase {
 public:
  static void Describe(Description<UILookBinder>& d);

 protected:
  Bindings GetBindings() const override { return {&spriteBindingProperty}; }

  BindingProperty spriteBindingProperty;
};

// What is not a Color gives white.
class UITextColorBinder : public UILookBinder {
  void Refresh() override;
};

class UIImageColorBinder : public UILookBinder {
  void Refresh() override;
};

// What is not a SpriteRef or a sprite pointer clears the image.
class UIImageSpriteBinder : public UILookBinder {
  void Refresh() override;
};

// The base of the binders that show one number as a share of another.
class UIRatioBinder : public UIBinderBase {
 public:
  static void Describe(Description<UIRatioBinder>& d);

 protected:
  Bindings GetBindings() const override { return {&currentBindingProperty, &maxBindingProperty}; }
  float Ratio() const { return ReadRatio(currentBindingProperty, maxBindingProperty); }

  BindingProperty currentBindingProperty;
  BindingProperty maxBindingProperty;
};

class UIImageFillBinder : public UIRatioBinder {
  void Refresh() override;
};

class UISliderBinder : public UIRatioBinder {
  void Refresh() override;
};

// What is not a float or a double leaves the fill.
class UIImageNormalizedFillBinder : public UIBinderBase {
 public:
  static void Describe(Description<UIImageNormalizedFillBinder>& d);

 private:
  Bindings GetBindings() const override { return {&normalizedBindingProperty}; }
  void Refresh() override;

  BindingProperty normalizedBindingProperty;
};

// Takes a Color, or a list of them from which each particle draws one.
class UIParticleColorBinder : public UIBinderBase {
 public:
  static void Describe(Description<UIParticleColorBinder>& d);

 private:
  Bindings GetBindings() const override { return {&colorBindingProperty}; }
  void Refresh() override;

  BindingProperty colorBindingProperty;
};

// The three below act on announcements only, not when they are enabled.

class UIValueChangedBinder : public UIBinderBase {
 public:
  static void Describe(Description<UIValueChangedBinder>& d);
  void Validate(std::vector<std::string>& problems) const override;

 private:
  void OnEnable() override { Subscribe(); }
  Bindings GetBindings() const override { return {&valueBindingProperty}; }
  void Refresh() override;

  BindingProperty valueBindingProperty;
  AuthoredEvent onChanged;
};

class UIEulerAngleBinder : public UIBinderBase {
 public:
  static void Describe(Description<UIEulerAngleBinder>& d);

 private:
  void OnEnable() override { Subscribe(); }
  Bindings GetBindings() const override { return {&zProperty}; }
  void Refresh() override;

  Ref<SceneObject> target;
  BindingProperty zProperty;
};

// Places the target at a fraction of its parent's size, each axis by a float property of its own.
class UINormalizedPositionBinder : public UIBinderBase {
 public:
  static void Describe(Description<UINormalizedPositionBinder>& d);

 private:
  void OnEnable() override { Subscribe(); }
  void ViewModelBaseOnPropertyChanged(AViewModel& sender, const PropertyChangedEventArgs& e) override;
  Bindings GetBindings() const override { return {&xProperty, &yProperty}; }
  void Refresh() override;
  void Place(int axis);

  Ref<UIRect> target;
  BindingProperty xProperty;
  BindingProperty yProperty;
};
