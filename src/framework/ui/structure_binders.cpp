/*
 * Turns bound values into scene structure, with each refresh reading the property anew. The state
 * binder reduces the value to a StateID and matches it against the authored states, while the list
 * and view model binders tear down what the previous value built and initialise view models with
 * the new one. The prefab binder swaps its child instance. Teardown precedes building throughout,
 * so Initialize and Destroy calls on view models stay paired.
 */
#include "framework/ui/structure_binders.h"

#include <nlohmann/json.hpp>

#include "base/json.h"
#include "framework/utils/list_controller.h"

namespace {

using Kind = Type::Kind;

// A text that may be absent binds like a text.
Kind KindOf(const Type& type) { return type.kind == Kind::Nullable ? type.element().kind : type.kind; }

void SetActive(const std::vector<Ref<SceneObject>>& objects, bool active) {
  for (const Ref<SceneObject>& object : objects) object->SetActive(active);
}

}  // namespace

// Writes only the member that the type's kind selects and leaves the others as they were. An
// absent value clears just the text.
void StateID::SetState(const Value& newState, const Type& type) {
  // A lambda, so that the conversion runs only for the integer kinds and never on an absent value.
  const auto integer = [&] { return static_cast<int>(newState.GetType()->toInteger(newState.Data())); };
  if (!newState.HasValue()) {
    idString.reset();
    return;
  }
  switch (KindOf(type)) {
    case Kind::Int: idInt = integer(); break;
    case Kind::Text: idString = newState.Get<std::string>(); break;
    case Kind::Bool: idBool = newState.Get<bool>(); break;
    case Kind::Enum: idEnum = integer(); break;
    default: break;
  }
}

bool StateID::Equals(const Value& otherId, const Type& type) const {
  if (!otherId.HasValue()) return false;

  StateID other;
  other.SetState(otherId, type);
  // This object is the authored state and other the bound value. State 2 matches value 6, since 6
  // & 2 is 2, but not value 4, where the result is 0. A state of 0 matches every value.
  return type.isFlags ? (other.idEnum & EnumValue(type)) == EnumValue(type) : Equals(other, type);
}

bool StateID::Equals(const StateID& otherId, const Type& type) const {
  switch (KindOf(type)) {
    case Kind::Int: return idInt == otherId.idInt;
    case Kind::Text: return idString == otherId.idString;
    case Kind::Bool: return idBool == otherId.idBool;
    // Both sides go through EnumValue, as either may hold a name instead of a number.
    case Kind::Enum: return EnumValue(type) == otherId.EnumValue(type);
    default: return false;
  }
}

// A text, when there is one, takes precedence over idEnum and is looked up as an enumerator's
// name; an unknown name throws.
int StateID::EnumValue(const Type& type) const {
  if (!idString) return idEnum;
  const std::optional<int64_t> value = ParseEnum(type.kind == Kind::Nullable ? type.element() : type, *idString);
  if (!value) throw std::runtime_error(type.name + " has no value \"" + *idString + "\"");
  return static_cast<int>(*value);
}

void StateID::ReadJson(const Json& json, JsonContext& context) {
  if (json.is_boolean()) return ::ReadJson(json, idBool, context);
  if (json.is_string()) return ::ReadJson(json, idString, context);
  ::ReadJson(json, idInt, context);
  // The bound type is not known while reading, so a number such as 2 is kept for both an int and
  // an enumeration.
  idEnum = idInt;
}

void UIStateBinder::Describe(Description<UIStateBinder>& d) {
  d.Base<UIBinderBase>();
  d.Field("stateBindingProperty", &UIStateBinder::stateBindingProperty);
  d.Field("states", &UIStateBinder::states);
}

void UIStateBinder::Validate(std::vector<std::string>& problems) const {
  UIBinderBase::Validate(problems);
  const Ref<AViewModel> viewModel = viewModelBase ? viewModelBase : Object().GetComponentInParents<AViewModel>();
  const bool isBound = viewModel && stateBindingProperty.ExistsOn(*viewModel);
  for (const UIBinderState& state : states) {
    state.events.onEnter.Validate(problems);
    state.events.onExit.Validate(problems);
    // Comparing a state with itself yields false only for a kind that Equals does not handle,
    // which is how an unsupported property type is found.
    if (isBound && !state.stateId.Equals(state.stateId, stateBindingProperty.GetPropertyType(*viewModel))) {
      problems.push_back("no state can match \"" + stateBindingProperty.name + "\"");
    }
  }
}

void UIStateBinder::OnEnable() {
  Subscribe();
  const Value value = Read(stateBindingProperty);
  // Pretends that the opposite flag was current, so enabling with true enters the true state and
  // exits the false one. If both were equal, the forced update would run both events of the same
  // state.
  if (const bool* flag = value.As<bool>()) currentState.idBool = !*flag;
  UpdateState(true);
}

void UIStateBinder::UpdateState(bool force) {
  const Type& type = stateBindingProperty.GetPropertyType(*viewModelBase);
  const Value value = Read(stateBindingProperty);
  // Starts as a copy because SetState fills in one member at most.
  StateID newState = currentState;
  newState.SetState(value, type);
  if (!force && newState.Equals(currentState, type)) return;

  // Everything is switched off before any match is switched on, so an object shared by two states
  // stays active when either matches.
  for (const UIBinderState& state : states) SetActive(state.objects, false);
  for (const UIBinderState& state : states) {
    if (state.stateId.Equals(value, type)) {
      SetActive(state.objects, true);
      state.events.onEnter.Invoke();
    }
    if (state.stateId.Equals(currentState, type)) state.events.onExit.Invoke();
  }
  // Assigned last, since the loop above needs the old state to find the one being left.
  currentState = newState;
}

void UIListBinder::Describe(Description<UIListBinder>& d) {
  d.Base<UIBinderBase>();
  d.Field("listBindingProperty", &UIListBinder::listBindingProperty);
  d.Field("listController", &UIListBinder::listController);
}

void UIListBinder::UpdateList() {
  const std::optional<std::vector<Value>> items = Read(listBindingProperty).AsList();
  // A value that is no list leaves the present rows alone, whereas an empty list clears them.
  if (!items) return;

  listController->ClearList();
  for (const Value& item : *items) AddRow(item);
}

void UIListBinder::AddRow(const Value& item) {
  const auto* indexed = item.As<ListBindingIndexData>();
  const auto* templated = item.As<ListBindingResourceData>();
  // A plain item gets the template at index 0.
  auto& row = templated ? listController->AddElementWithResource(templated->resource)
                        : listController->AddElementWithIndex(indexed ? indexed->index : 0);

  const Ref<ViewModelBase> viewModel = row.SceneObject().GetComponent<ViewModelBase>();
  if (!viewModel) return;
  // Ties the view model's end to the row's, so clearing the list also destroys what was
  // initialised here.
  row.OnDestroy([viewModel](SceneObject&) { viewModel->Destroy(); });
  // The wrappers only choose the template; the view model receives the data inside them.
  viewModel->Initialize(indexed ? indexed->data : templated ? templated->data : item);
}

void UIListBinder::OnDisable() {
  // The controller may already be gone when the scene is torn down.
  if (listController) listController->ClearList();
  UIBinderBase::OnDisable();
}

void UIViewModelBinder::Describe(Description<UIViewModelBinder>& d) {
  d.Base<UIBinderBase>();
  d.Field("bindingProperty", &UIViewModelBinder::bindingProperty);
  d.Field("targetViewModel", &UIViewModelBinder::targetViewModel);
}

void UIViewModelBinder::UpdateTarget() {
  const Value value = Read(bindingProperty);
  DestroyTarget();
  if (!value.HasValue()) return;
  targetViewModel->Initialize(value);
  isInitialized = true;
}

void UIViewModelBinder::OnDisable() {
  UIBinderBase::OnDisable();
  DestroyTarget();
}

void UIViewModelBinder::DestroyTarget() {
  // The flag lets Destroy run only after an Initialize, and once for each.
  if (std::exchange(isInitialized, false) && targetViewModel) targetViewModel->Destroy();
}

void UIPrefabBinder::Describe(Description<UIPrefabBinder>& d) {
  d.Base<UIBinderBase>();
  d.Field("bindingProperty", &UIPrefabBinder::bindingProperty);
}

void UIPrefabBinder::Refresh() {
  const Value value = Read(bindingProperty);
  const auto* source = value.As<ObjectTemplate>();
  // Without a usable template the previous instance stays.
  if (!source || !*source) return;

  if (instance) instance->Destroy();
  instance = source->Instantiate(&Object());
  instance->SetLocalPosition({});
  instance->SetLocalScale({1, 1, 1});
  instance->SetAngles({});
}
