/*
 * Carries view model values into widgets and scene objects. Each binder names the properties it is
 * bound to, and its Refresh reads them and applies the result. Two of them hold something from one
 * Refresh to the next, the initialised target view model and the pooled instance, and give it up
 * before taking the new one.
 */
#include "ui/kit/game_binders.h"

#include "framework/utils/scene_object_pool.h"
#include "host/random.h"
#include "host/widgets/controls.h"
#include "host/widgets/text_input.h"
#include "ui/kit/object_preview.h"

void UIComplexViewModelBinder::Describe(Description<UIComplexViewModelBinder>& d) {
  d.Base<UIBinderBase>();
  d.Field("bindingProperties", &UIComplexViewModelBinder::bindingProperties);
  d.Field("parameterProperties", &UIComplexViewModelBinder::parameterProperties);
  d.Field("targetViewModel", &UIComplexViewModelBinder::targetViewModel);
}

// Replaces the base's handling without calling it, so only the triggers in bindingProperties lead
// to a Refresh here. A parameter whose own change should count has to be listed there too.
void UIComplexViewModelBinder::ViewModelBaseOnPropertyChanged(AViewModel&, const PropertyChangedEventArgs& e) {
  for (const BindingProperty& trigger : bindingProperties) {
    if (trigger.name == e.propertyName) Refresh();
  }
}

void UIComplexViewModelBinder::Refresh() {
  parameterBuffer->clear();
  // The one buffer is refilled on each Refresh, so a target that keeps the list instead of its
  // values would see them change.
  for (const BindingProperty& parameter : parameterProperties) parameterBuffer->push_back(Read(parameter));
  // One value is enough to go on: of two parameters with only the second set, both are passed, so
  // positions still match parameterProperties. If none has a value, the list is emptied and the
  // target stays uninitialised.
  if (std::ranges::none_of(*parameterBuffer, &Value::HasValue)) parameterBuffer->clear();

  // The target gets its Destroy before any further Initialize, and also when there is nothing new
  // to give it.
  DestroyTarget();
  if (parameterBuffer->empty()) return;
  targetViewModel->Initialize(parameterBuffer);
  isInitialized = true;
}

void UIComplexViewModelBinder::OnDisable() {
  UIBinderBase::OnDisable();
  DestroyTarget();
}

void UIComplexViewModelBinder::DestroyTarget() {
  // The flag is cleared as it is read, so a disable after a Refresh without values does not
  // destroy the target twice.
  if (std::exchange(isInitialized, false) && targetViewModel) targetViewModel->Destroy();
}

void UIPooledPrefabBinder::Describe(Description<UIPooledPrefabBinder>& d) {
  d.Base<UIBinderBase>();
  d.Field("prefabResourceBindingProperty", &UIPooledPrefabBinder::prefabResourceBindingProperty);
}

void UIPooledPrefabBinder::Refresh() {
  SceneObjectPool& pool = SceneObjectPool::Instance();
  // The old instance goes back before the new value is read, so a value that names nothing leaves
  // no child behind.
  pool.PoolObject(std::exchange(instance, nullptr).Get());

  const Value value = Read(prefabResourceBindingProperty);
  if (const auto* source = value.As<ObjectTemplate>(); source && *source) instance = pool.GetObject(*source);
  if (const auto* path = value.As<std::string>(); path && !path->empty()) instance = pool.GetObject(*path);
  if (!instance) return;

  // A pooled object can still have the parent, state and transform of its last use, so all are set
  // again. The parent comes first because the transform is relative to it.
  instance->SetParent(&Object());
  instance->SetActive(true);
  instance->SetLocalPosition({});
  instance->SetLocalScale({1, 1, 1});
  instance->SetAngles({});
}

void UINormalizedSliderBinder::Describe(Description<UINormalizedSliderBinder>& d) {
  d.Base<UIBinderBase>();
  d.Field("bindingProperty", &UINormalizedSliderBinder::bindingProperty);
}

void UINormalizedSliderBinder::Refresh() {
  GetComponent<Slider>()->SetValue(static_cast<float>(Read(bindingProperty).AsNumber().value_or(0)));
}

void UIInputFieldBinder::Describe(Description<UIInputFieldBinder>& d) {
  d.Base<UIBinderBase>();
  d.Field("bindProperties", &UIInputFieldBinder::bindProperties);
  d.Field("format", &UIInputFieldBinder::format);
}

void UIInputFieldBinder::Refresh() { GetComponent<TextInput>()->SetText(ReadFormatted(format, bindProperties)); }

void UIObjectPreviewBinder::Describe(Description<UIObjectPreviewBinder>& d) {
  d.Base<UIBinderBase>();
  d.Field("objectIdBindingProperty", &UIObjectPreviewBinder::objectIdBindingProperty);
}

void UIObjectPreviewBinder::Refresh() {
  const Value value = Read(objectIdBindingProperty);
  if (const auto* id = value.As<std::string>()) GetComponent<ObjectPreview>()->SetObjectID(*id);
}

void UIRandomObjectBinder::Describe(Description<UIRandomObjectBinder>& d) {
  d.Base<UIBinderBase>();
  d.Field("seedProperty", &UIRandomObjectBinder::seedProperty);
  d.Field("objects", &UIRandomObjectBinder::objects);
}

void UIRandomObjectBinder::Refresh() {
  const Value value = Read(seedProperty);
  const int* seed = value.As<int>();
  // Without an int the objects stay as they were.
  if (!seed) return;

  const int count = static_cast<int>(objects.size());
  // A generator seeded here makes the choice depend only on the seed and the number of objects.
  // Adding an object can therefore change the choice for a known seed.
  const int chosen = RandomGenerator(*seed).Range(0, count);
  for (int i = 0; i < count; ++i) objects[i]->SetActive(i == chosen);
}
