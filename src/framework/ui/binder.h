// A binder reads members of a view model by name and writes them into one element of the screen,
// whenever one of those names is announced. This is what all binders share.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "base/reflect.h"
#include "framework/ui/view_model.h"

// One bound member, authored as its name: a property of the view model, or "Properties." and a field
// of a frame's properties record. A name that matches nothing reads as nothing.
class BindingProperty {
 public:
  static BindingProperty FromText(std::string_view text);
  std::string ToText() const { return name; }

  Value GetPropertyValue(const AViewModel& viewModel) const;
  // Throws when there is no such member.
  const Type& GetPropertyType(const AViewModel& viewModel) const;
  bool ExistsOn(const AViewModel& viewModel) const { return Find(viewModel) != nullptr; }

  std::string name;

 private:
  const Member* Find(const AViewModel& viewModel) const;

  mutable const Member* member = nullptr;
};

class UIBinderBase : public SceneComponent {
 public:
  static void Describe(Description<UIBinderBase>& d);

  // Reports each binding that its view model lacks.
  void Validate(std::vector<std::string>& problems) const override;

 protected:
  using Bindings = std::vector<const BindingProperty*>;

  // Follows the view model, and then refreshes.
  void OnEnable() override;
  void OnDisable() override;
  // Refreshes when the name is that of a binding.
  virtual void ViewModelBaseOnPropertyChanged(AViewModel& sender, const PropertyChangedEventArgs& e);

  virtual Bindings GetBindings() const = 0;
  virtual void Refresh() = 0;
  // For a binder that does not refresh when it is enabled.
  void Subscribe();

  Value Read(const BindingProperty& binding) const { return binding.GetPropertyValue(*viewModelBase); }
  // current / max, where what is not a number counts as 0, and a max of 0 as 1.
  float ReadRatio(const BindingProperty& current, const BindingProperty& max) const;
  // The format with the values in its "{0}" holes, and a backslash followed by n as a line break.
  std::string ReadFormatted(const std::string& format, const std::vector<BindingProperty>& bindings) const;
  static Bindings AllOf(const std::vector<BindingProperty>& bindings);

  // The nearest one on this object or above it, unless authored.
  Ref<AViewModel> viewModelBase;

 private:
  void Forward(AViewModel& sender, const PropertyChangedEventArgs& e) { ViewModelBaseOnPropertyChanged(sender, e); }
};
