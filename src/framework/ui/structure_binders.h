// The binders that decide what is on the screen: which state's objects are active, the rows of a
// list, a child instance, and what another view model shows.
#pragma once

#include <string>
#include <vector>

#include "framework/ui/binder.h"
#include "host/scene/authored_event.h"
#include "host/scene/object_template.h"

class ListController;

// A value of a bound int, text, bool or enumeration. It is authored as that value: 2, "gold", true,
// or the enumerator's name.
struct StateID {
  void SetState(const Value& newState, const Type& type);
  // A state of a flags enumeration matches every value that has all its bits.
  bool Equals(const Value& otherId, const Type& type) const;
  bool Equals(const StateID& otherId, const Type& type) const;
  void ReadJson(const Json& json, JsonContext& context);

  int idInt = 0;
  std::optional<std::string> idString;
  bool idBool = false;
  int idEnum = 0;

 private:
  int EnumValue(const Type& type) const;
};

// {"stateId": true, "objects": ["Lock"], "events": {"onEnter": "Shake"}}
struct UIBinderState {
  struct Events {
    AuthoredEvent onEnter;
    AuthoredEvent onExit;
    BOOST_DESCRIBE_CLASS(Events, (), (onEnter, onExit), (), ())
  };

  StateID stateId;
  std::vector<Ref<SceneObject>> objects;
  Events events;
};
BOOST_DESCRIBE_STRUCT(UIBinderState, (), (stateId, objects, events))

// Keeps the objects of the states that match the bound value active, and those of the others not.
class UIStateBinder : public UIBinderBase {
 public:
  static void Describe(Description<UIStateBinder>& d);
  void UpdateState(bool force);
  void Validate(std::vector<std::string>& problems) const override;

 private:
  void OnEnable() override;
  Bindings GetBindings() const override { return {&stateBindingProperty}; }
  void Refresh() override { UpdateState(false); }

  BindingProperty stateBindingProperty;
  std::vector<UIBinderState> states;
  StateID currentState;
};

// Shows one row for each item of the bound list, and initialises the row's view model with the item.
class UIListBinder : public UIBinderBase {
 public:
  // An item whose row comes from another of the list controller's templates.
  struct ListBindingIndexData {
    Value data;
    int index = 0;
  };
  // An item whose row comes from a template of its own.
  struct ListBindingResourceData {
    Value data;
    ObjectTemplate resource;
  };

  static void Describe(Description<UIListBinder>& d);
  void UpdateList();

 private:
  void OnDisable() override;
  Bindings GetBindings() const override { return {&listBindingProperty}; }
  void Refresh() override { UpdateList(); }
  void AddRow(const Value& item);

  BindingProperty listBindingProperty;
  Ref<ListController> listController;
};

// Initialises another view model with the bound value, while there is one.
class UIViewModelBinder : public UIBinderBase {
 public:
  static void Describe(Description<UIViewModelBinder>& d);
  void UpdateTarget();

 private:
  void OnDisable() override;
  Bindings GetBindings() const override { return {&bindingProperty}; }
  void Refresh() override { UpdateTarget(); }
  void DestroyTarget();

  BindingProperty bindingProperty;
  Ref<ViewModelBase> targetViewModel;
  bool isInitialized = false;
};

// Keeps one instance of the bound ObjectTemplate as its child.
class UIPrefabBinder : public UIBinderBase {
 public:
  static void Describe(Description<UIPrefabBinder>& d);

 private:
  Bindings GetBindings() const override { return {&bindingProperty}; }
  void Refresh() override;

  BindingProperty bindingProperty;
  Ref<SceneObject> instance;
};
