// Plays one-shot visual effects. An effect is a pooled object whose view runs it and says when it is
// over.
//
//   GameServices::VFX().Play(VFXData(Constants::PREFAB::ENEMY_DEATH_VFX, position, Vector3(2)));
#pragma once

#include <string>
#include <unordered_map>

#include "base/lifetime.h"
#include "base/vector.h"
#include "ecs/records/damage_data.h"
#include "framework/services/service.h"

class SceneObject;
class SceneObjectPool;
class VFXView;

// The placement is local to the parent; without one, to the world.
struct VFXData {
  explicit VFXData(std::string path, Vector3 pos = {}, Vector3 scale = Vector3(1))
      : path(std::move(path)), pos(pos), scale(scale) {}
  virtual ~VFXData() = default;

  std::string path;
  Vector3 pos;
  Vector3 scale;
  Vector3 angles{};
  Ref<SceneObject> parent;
};

struct DamageVFXData : VFXData {
  using VFXData::VFXData;

  DamageData damageData;
};

class VFXService : public AbstractService {
 public:
  static constexpr int kNoEffect = -1;

  void OnInit() override;
  void OnDestroy() override;

  // The effect's id, or kNoEffect when its template is missing or has no view.
  int Play(const VFXData& data) { return AddVFX(data); }
  int AddVFX(const VFXData& data);
  bool IsCompleted(int id) const { return !vfxMap.contains(id); }
  void Cancel(int id);

 private:
  void ViewOnCompleted(VFXView& view);

  int counter = 0;
  std::unordered_map<int, Ref<VFXView>> vfxMap;
  SceneObjectPool* pool = nullptr;
};
