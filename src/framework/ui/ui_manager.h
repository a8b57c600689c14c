// The entry to the UI. The manager at the root of the scene "UI" initialises its modules in the
// authored order, and any code fetches one by its class.
#pragma once

#include <typeindex>
#include <vector>

#include "base/collections.h"
#include "host/scene/scene_object.h"

class Camera;

class UIModule : public SceneComponent {
 public:
  // May fetch only the modules that come before this one.
  virtual void Initialize() = 0;
  virtual void Destroy() = 0;
};

class UIManager : public SceneComponent {
 public:
  static void Describe(Description<UIManager>& d);

  // By its exact class. A missing module is logged and reads null.
  template <class T>
  static Ref<T> GetModule() {
    return static_cast<T*>(FindModule(typeid(T)));
  }
  static void AddModule(UIModule& module);
  // Null before the scene "UI" is loaded.
  static Ref<UIManager> GetInstance();
  bool IsInitialized() const { return isInitialized; }

 private:
  static UIModule* FindModule(const std::type_info& moduleClass);

  void OnCreate() override;
  void OnDestroy() override;

  std::vector<Ref<UIModule>> modules;
  OrderedMap<std::type_index, Ref<UIModule>> modulesMap;
  bool isInitialized = false;
};

class UICameraModule : public UIModule {
 public:
  static void Describe(Description<UICameraModule>& d);

  void Initialize() override {}
  void Destroy() override {}
  // The camera that draws the UI canvas.
  ::Camera& Camera() const { return *camera; }

 private:
  Ref<::Camera> camera;
};
