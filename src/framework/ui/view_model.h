// A view model reads game state and offers what a screen shows as named properties (see `Describe`
// in base/reflect.h). It announces a change by the property's name, and binders follow.
#pragma once

#include <string_view>

#include "base/event.h"
#include "base/reflect.h"
#include "host/scene/scene_object.h"

struct PropertyChangedEventArgs {
  std::string_view propertyName;
};

class AViewModel : public SceneComponent {
 public:
  void OnPropertyChanged(std::string_view propertyName) { PropertyChanged.Raise(*this, {propertyName}); }

  Event<AViewModel&, const PropertyChangedEventArgs&> PropertyChanged;

 protected:
  // Stores a property's value and announces it, changed or not.
  template <class T, class NewValue>
  void Announce(std::string_view propertyName, T& stored, NewValue&& value) {
    stored = std::forward<NewValue>(value);
    OnPropertyChanged(propertyName);
  }
};

enum class ViewModelInitializationMode {
  // Its owner (a list, a binder, a screen) calls Initialize and Destroy.
  None,
  // It is initialised with nothing while it is shown.
  Visible,
};
BOOST_DESCRIBE_ENUM(ViewModelInitializationMode, None, Visible)

class ViewModelBase : public AViewModel {
 public:
  static void Describe(Description<ViewModelBase>& d);

  virtual void Initialize(const Value& /*arg*/) {}
  // Undoes Initialize.
  virtual void Destroy() {}

  ViewModelInitializationMode initializationMode = ViewModelInitializationMode::Visible;

 private:
  void OnEnable() final;
  void OnDisable() final;
};
