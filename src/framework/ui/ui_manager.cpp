/*
 * Keeps one process-wide reference to the manager and, inside the manager, a map from module class
 * to module. OnCreate sets the reference and fills the map from the authored list; lookups then go
 * through both, so a manager must have been created first.
 */
#include "framework/ui/ui_manager.h"

#include <fmt/format.h>

#include "base/process_state.h"
#include "framework/ui/new_entry.h"
#include "host/draw/camera.h"
#include "host/log.h"

namespace {

ProcessStatic<Ref<UIManager>> instance;

}  // namespace

void UIManager::Describe(Description<UIManager>& d) {
  d.Base<SceneComponent>();
  d.Field("modules", &UIManager::modules);
}

Ref<UIManager> UIManager::GetInstance() { return instance.Get(); }

void UIManager::AddModule(UIModule& module) {
  AddNewEntry(instance->modulesMap, std::type_index(typeid(module)), module, module.GetType().name);
  // The map entry comes first, so a module can already be found by its class while it initialises.
  module.Initialize();
}

UIModule* UIManager::FindModule(const std::type_info& moduleClass) {
  if (const Ref<UIModule>* module = FindValue(instance->modulesMap, moduleClass)) return *module;
  Log::Error(fmt::format("Module '{}' not found", TypeName(moduleClass)));
  return nullptr;
}

void UIManager::OnCreate() {
  instance = Ref<UIManager>(this);
  // AddModule reaches the map through the instance, which must therefore be set before this loop.
  for (const Ref<UIModule>& module : modules) AddModule(*module);
  isInitialized = true;
}

void UIManager::OnDestroy() {
  for (const auto& [moduleClass, module] : modulesMap) {
    if (module) module->Destroy();
  }
}

void UICameraModule::Describe(Description<UICameraModule>& d) {
  d.Base<UIModule>();
  d.Field("camera", &UICameraModule::camera);
}
