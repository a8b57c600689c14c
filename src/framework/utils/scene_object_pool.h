// The program-wide pool of scene objects, one stack for each template. Instances come out inactive, wherever they were
// last parented: the caller places and activates them.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "base/collections.h"
#include "base/lifetime.h"
#include "framework/utils/object_pool.h"
#include "host/scene/object_template.h"

class SceneObject;

using InstancePool = ObjectPool<Ref<SceneObject>>;

// Passes over instances that were destroyed while idle, as happens when their parent goes.
SceneObject& TakeLivingInstance(InstancePool& pool);

class SceneObjectPool {
 public:
  static SceneObjectPool& Instance();

  // Null when the path names no template.
  Ref<SceneObject> GetObject(const std::string& path);
  Ref<SceneObject> GetObject(const ObjectTemplate& resource);
  // Deactivates the instance and keeps it. Does nothing to an object that is not out of this pool.
  void PoolObject(SceneObject* instance);
  void PoolObject(SceneObject& instance) { PoolObject(&instance); }

  void Warm(const std::string& path, int amount);
  // Each template that it has made instances of, in the order of the first.
  std::vector<ObjectTemplate> Templates() const;
  // Forgets every instance, and destroys none.
  void Reset();

 private:
  struct Loan {
    // Tells the instance from a later object at the same address.
    Ref<SceneObject> instance;
    InstancePool* pool = nullptr;
  };

  ObjectTemplate FindResource(const std::string& path);
  InstancePool& PoolOf(const ObjectTemplate& resource);

  OrderedMap<std::string, ObjectTemplate> pathResourceCache;
  OrderedMap<ObjectTemplate, InstancePool> pools;
  std::unordered_map<const SceneObject*, Loan> instanceResourceMap;
};
