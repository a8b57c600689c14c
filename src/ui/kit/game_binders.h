// The game's additions to the binders of framework/ui/. Unless it names a target, each writes to the
// widget on its own object.
#pragma once

#include <string>
#include <vector>

#include "base/collections.h"
#include "framework/ui/value_binders.h"

// Initialises another view model with a SharedList<Value> of several members, whenever one of the
// triggers is announced and any of those members has a value.
class UIComplexViewModelBinder : public UIBinderBase {
 public:
  static void Describe(Description<UIComplexViewModelBinder>& d);

 private:
  void OnDisable() override;
  void ViewModelBaseOnPropertyChanged(AViewModel& sender, const PropertyChangedEventArgs& e) override;
  Bindings GetBindings() const override { return AllOf(parameterProperties); }
  void Refresh() override;
  void DestroyTarget();

  std::vector<BindingProperty> bindingProperties;
  std::vector<BindingProperty> parameterProperties;
  Ref<ViewModelBase> targetViewModel;
  bool isInitialized = false;
  SharedList<Value> parameterBuffer = MakeList<Value>();
};

// Keeps one pooled instance of the bound ObjectTemplate, or asset path, as its child.
class UIPooledPrefabBinder : public UIBinderBase {
 public:
  static void Describe(Description<UIPooledPrefabBinder>& d);

 private:
  Bindings GetBindings() const override { return {&prefabResourceBindingProperty}; }
  void Refresh() override;

  BindingProperty prefabResourceBindingProperty;
  Ref<SceneObject> instance;
};

// An Image fills the same way whether or not it is nine-sliced.
class UISlicedFilledImageNormalizedFillBinder : public UIImageNormalizedFillBinder {};
class UISlicedFilledImageFillBinder : public UIImageFillBinder {};

// What is not a number gives 0.
class UINormalizedSliderBinder : public UIBinderBase {
 public:
  static void Describe(Description<UINormalizedSliderBinder>& d);

 private:
  Bindings GetBindings() const override { return {&bindingProperty}; }
  void Refresh() override;

  BindingProperty bindingProperty;
};

// Like UITextBinder, for a TextInput.
class UIInputFieldBinder : public UIBinderBase {
 public:
  static void Describe(Description<UIInputFieldBinder>& d);

 private:
  Bindings GetBindings() const override { return AllOf(bindProperties); }
  void Refresh() override;

  std::vector<BindingProperty> bindProperties;
  std::string format = "{0}";
};

// What is not a text leaves the preview.
class UIObjectPreviewBinder : public UIBinderBase {
 public:
  static void Describe(Description<UIObjectPreviewBinder>& d);

 private:
  Bindings GetBindings() const override { return {&objectIdBindingProperty}; }
  void Refresh() override;

  BindingProperty objectIdBindingProperty;
};

// Keeps one of its objects active, always the same one for the same int.
class UIRandomObjectBinder : public UIBinderBase {
 public:
  static void Describe(Description<UIRandomObjectBinder>& d);

 private:
  Bindings GetBindings() const override { return {&seedProperty}; }
  void Refresh() override;

  BindingProperty seedProperty;
  std::vector<Ref<SceneObject>> objects;
};
