// The component classes that templates may name. Each layer fills it from an explicit list:
//   registry.Add<Image, Label, Button>();
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "base/collections.h"
#include "host/scene/scene_object.h"

class ComponentRegistry {
 public:
  struct Entry {
    TypeGetter type;
    std::unique_ptr<SceneComponent> (*create)();
  };

  static ComponentRegistry& Current();

  // Under their class names.
  template <class... Classes>
  void Add() {
    (AddAs<Classes>(TypeName(typeid(Classes))), ...);
  }
  template <class T>
  void AddAs(const std::string& name) {
    entries[name] = {&TypeOf<T>, []() -> std::unique_ptr<SceneComponent> { return std::make_unique<T>(); }};
  }

  const Entry* Find(const std::string& name) const { return FindValue(entries, name); }

 private:
  OrderedMap<std::string, Entry> entries;
};

// The host's own components; every Host starts with them.
void RegisterHostComponents(ComponentRegistry& registry);
