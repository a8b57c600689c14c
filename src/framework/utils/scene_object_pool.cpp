/*
 * Lends scene objects out of one stack per template and takes them back. A path is resolved to a
 * template, the template to its stack, and each object handed out is noted as a loan that
 * remembers its stack. PoolObject needs that note to find the way back, so an object can only
 * return through the pool that lent it.
 */
#include "framework/utils/scene_object_pool.h"

#include "base/process_state.h"
#include "framework/utils/dbg.h"
#include "host/scene/scene_object.h"

SceneObject& TakeLivingInstance(InstancePool& pool) {
  while (pool.HasIdle()) {
    SceneObject* instance = pool.Get();
    if (instance && !instance->IsDoomed()) return *instance;
  }
  // Nothing idle is left here, so Get makes a new instance.
  return *pool.Get();
}

SceneObjectPool& SceneObjectPool::Instance() { return ProcessState<SceneObjectPool>(); }

Ref<SceneObject> SceneObjectPool::GetObject(const std::string& path) {
  const ObjectTemplate resource = FindResource(path);
  return resource ? GetObject(resource) : nullptr;
}

Ref<SceneObject> SceneObjectPool::GetObject(const ObjectTemplate& resource) {
  InstancePool& pool = PoolOf(resource);
  SceneObject& instance = TakeLivingInstance(pool);
  // Assignment also replaces a stale loan, left by a destroyed object that had the same address.
  instanceResourceMap[&instance] = {instance, &pool};
  return instance;
}

void SceneObjectPool::PoolObject(SceneObject* instance) {
  // The loan is taken out before anything else, so returning an instance twice finds nothing the
  // second time and cannot put it on the stack twice.
  const auto loan = instanceResourceMap.extract(instance);
  if (loan && loan.mapped().instance) loan.mapped().pool->Pool(instance);
}

void SceneObjectPool::Warm(const std::string& path, int amount) {
  if (const ObjectTemplate resource = FindResource(path)) PoolOf(resource).Warm(amount);
}

std::vector<ObjectTemplate> SceneObjectPool::Templates() const {
  std::vector<ObjectTemplate> templates;
  for (auto entry = pools.begin(); entry != pools.end(); ++entry) templates.push_back(entry.key());
  return templates;
}

void SceneObjectPool::Reset() {
  // Loans point at the stacks in `pools`, so both are cleared together.
  pools.clear();
  instanceResourceMap.clear();
}

ObjectTemplate SceneObjectPool::FindResource(const std::string& path) {
  if (const ObjectTemplate* cached = FindValue(pathResourceCache, path)) return *cached;

  const ObjectTemplate resource = ObjectTemplate::Load(path);
  // Only a template that loaded is cached; a bad path is looked up and logged again on each
  // request.
  if (resource) {
    pathResourceCache[path] = resource;
  } else {
    Dbg::Log("Resource can not found. Path: {}", LogColor::RED, path);
  }
  return resource;
}

InstancePool& SceneObjectPool::PoolOf(const ObjectTemplate& resource) {
  if (InstancePool* pool = FindValue(pools, resource)) return *pool;

  // Captures the template by value, because the stack keeps this function after the call ends.
  const auto create = [resource] {
    SceneObject& instance = resource.Instantiate();
    instance.SetActive(false);
    return Ref(instance);
  };
  return pools.try_emplace(resource, create, [](Ref<SceneObject>& instance) { instance->SetActive(false); })
      .first.value();
}
