/*
 * Resolves authored names to reflected members, reads their values from a view model, and
 * refreshes a binder when one of its names is announced. Enabling finds the view model, subscribes
 * and then refreshes, so changes made before that are shown too; disabling unsubscribes. Subscribe
 * must have run before anything is read, because Read dereferences viewModelBase.
 */
#include "framework/ui/binder.h"

#include <fmt/format.h>

#include <stdexcept>

#include "base/number_format.h"
#include "base/text.h"
#include "framework/ui/ui_frame.h"

namespace {

// Numbers, dates and spans keep their type for the format to work on; whatever matches none of
// these goes in as text.
NumberFormat::Argument ToArgument(const Value& value) {
  if (const auto* number = value.As<int>()) return int64_t{*number};
  if (const auto* number = value.As<int64_t>()) return *number;
  if (const auto* number = value.As<float>()) return *number;
  if (const auto* number = value.As<double>()) return *number;
  if (const auto* time = value.As<DateTime>()) return *time;
  if (const auto* span = value.As<TimeSpan>()) return *span;
  return value.ToText();
}

}  // namespace

BindingProperty BindingProperty::FromText(std::string_view text) {
  BindingProperty binding;
  binding.name = text;
  return binding;
}

// The first member found is kept and returned whatever view model is passed later, so a binding
// has to stay with one type. A miss is not kept and is looked up again.
const Member* BindingProperty::Find(const AViewModel& viewModel) const {
  if (member) return member;

  if (!name.starts_with(UIBase::kPropertiesPrefix)) {
    member = viewModel.GetType().Find(Member::Kind::Property, name);
  } else if (const auto* frame = dynamic_cast<const UIBase*>(&viewModel)) {
    // "Properties.gold" looks for the field "gold" in the frame's record type.
    member = frame->PropertiesType().Find(Member::Kind::Field, Text::Replace(name, UIBase::kPropertiesPrefix, ""));
  }
  return member;
}

Value BindingProperty::GetPropertyValue(const AViewModel& viewModel) const {
  if (!Find(viewModel)) return {};
  if (member->kind == Member::Kind::Property) return member->Get(viewModel.Address());

  // The cast cannot fail for a field, since Find gives one only for a UIBase. The record itself
  // may be null, and then reads as nothing.
  void* record = dynamic_cast<const UIBase&>(viewModel).PropertiesAddress();
  return record ? member->Get(record) : Value();
}

const Type& BindingProperty::GetPropertyType(const AViewModel& viewModel) const {
  if (!Find(viewModel))
    throw std::runtime_error(fmt::format("{} has no property \"{}\"", viewModel.GetType().name, name));
  return member->type();
}

void UIBinderBase::Describe(Description<UIBinderBase>& d) {
  d.Base<SceneComponent>();
  d.Field("viewModelBase", &UIBinderBase::viewModelBase);
}

void UIBinderBase::Validate(std::vector<std::string>& problems) const {
  // A fragment that has no view model of its own is checked where it is included.
  const Ref<AViewModel> viewModel = viewModelBase ? viewModelBase : Object().GetComponentInParents<AViewModel>();
  if (!viewModel) return;

  for (const BindingProperty* binding : GetBindings()) {
    // An empty name means that the binding is unused, which is no problem.
    if (binding->name.empty() || binding->ExistsOn(*viewModel)) continue;
    problems.push_back(fmt::format("{} has no property \"{}\"", viewModel->GetType().name, binding->name));
  }
}

void UIBinderBase::Subscribe() {
  if (!viewModelBase) viewModelBase = Object().GetComponentInParents<AViewModel>();
  if (!viewModelBase) throw std::runtime_error("There is no view model above the binder on " + Object().Path());
  viewModelBase->PropertyChanged.Add(this, &UIBinderBase::Forward);
}

void UIBinderBase::OnEnable() {
  Subscribe();
  Refresh();
}

void UIBinderBase::OnDisable() {
  // There is nothing to leave if Subscribe found no view model and threw.
  if (viewModelBase) viewModelBase->PropertyChanged.Remove(this, &UIBinderBase::Forward);
}

void UIBinderBase::ViewModelBaseOnPropertyChanged(AViewModel&, const PropertyChangedEventArgs& e) {
  for (const BindingProperty* binding : GetBindings()) {
    // Returns at the first match, so two bindings with the same name cause one refresh, not two.
    if (!binding->name.empty() && binding->name == e.propertyName) return Refresh();
  }
}

// 30 of 120 gives 0.25. The result is not clamped: 5 with a max of 0 gives 5.
float UIBinderBase::ReadRatio(const BindingProperty& current, const BindingProperty& max) const {
  const double whole = Read(max).AsNumber().value_or(0);
  return static_cast<float>(Read(current).AsNumber().value_or(0) / (whole == 0 ? 1 : whole));
}

std::string UIBinderBase::ReadFormatted(const std::string& format, const std::vector<BindingProperty>& bindings) const {
  std::vector<NumberFormat::Argument> arguments;
  for (const BindingProperty& binding : bindings) arguments.push_back(ToArgument(Read(binding)));
  // Replaced after formatting, so the two characters become a line break in the inserted values as
  // well.
  return Text::Replace(NumberFormat::Composite(format, arguments), "\\n", "\n");
}

// The pointers lead into the given vector, so they hold only while it lives and is not resized.
UIBinderBase::Bindings UIBinderBase::AllOf(const std::vector<BindingProperty>& bindings) {
  Bindings all;
  for (const BindingProperty& binding : bindings) all.push_back(&binding);
  return all;
}
