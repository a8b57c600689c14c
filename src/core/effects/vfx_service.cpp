/*
 * Takes objects from the pool to play effects and keeps the running ones by id. When a view raises
 * Completed, at its end or through Cancel, its entry is dropped and the object goes back to the
 * pool.
 */
#include "core/effects/vfx_service.h"

#include "core/effects/vfx_views.h"
#include "framework/utils/dbg.h"
#include "framework/utils/scene_object_pool.h"

void VFXService::OnInit() {
  pool = &SceneObjectPool::Instance();
  Status = ServiceStatus::INITIALIZED;
}

void VFXService::OnDestroy() { Status = ServiceStatus::DESTROYED; }

int VFXService::AddVFX(const VFXData& data) {
  const Ref<SceneObject> object = Require(pool).GetObject(data.path);
  if (!object) return kNoEffect;

  const Ref<VFXView> view = object->GetComponent<VFXView>();
  if (!view) {
    Dbg::LogError("{} has no VFXView component", object->Name());
    pool->PoolObject(*object);
    return kNoEffect;
  }

  // The subscription and the map entry come before Show, so that a view which completes during
  // Show is still taken back.
  view->Completed.Add(this, &VFXService::ViewOnCompleted);
  const int id = counter++;
  vfxMap[id] = view;

  object->SetParent(data.parent);
  object->SetLocalPosition(data.pos);
  object->SetLocalScale(data.scale);
  object->SetLocalAngles(data.angles);
  view->Show(id, data);
  return id;
}

void VFXService::Cancel(int id) {
  const Ref<VFXView>* view = FindValue(vfxMap, id);
  // An effect that is over has left the map, so its id is ignored here, as is kNoEffect.
  if (view && *view) (*view)->Cancel();
}

void VFXService::ViewOnCompleted(VFXView& view) {
  vfxMap.erase(view.ID());
  // AddVFX subscribes anew each time the pooled view is used, so the subscription must end with
  // the effect.
  view.Completed.Remove(this, &VFXService::ViewOnCompleted);
  pool->PoolObject(view.Object());
}
