// Runs every flight: finds its anchors, borrows its template from the pool, and tells of its
// creation, its arrival and its end.
#pragma once

#include "base/collections.h"
#include "framework/ui/flying_object.h"
#include "framework/ui/ui_manager.h"

class FlyingObjectModule;

struct FlyingObjectEventArgs {
  FlyingObjectDataPtr data;
};

// A named point that flights start from or aim at. Only those that exist when the UI starts count,
// and of two with one id the later in the hierarchy.
class FlyingObjectTarget : public SceneComponent {
 public:
  static void Describe(Description<FlyingObjectTarget>& d);

  const std::string& ID() const { return id; }
  // Flights follow a dynamic anchor as it moves.
  bool IsDynamic() const { return dynamic; }
  void OnFlyingObjectReached(FlyingObjectModule& sender, const FlyingObjectEventArgs& args);
  void Validate(std::vector<std::string>& problems) const override { onReached.Validate(problems); }

  // With the anchor's id.
  Event<const std::string&> OnPositionChanged;

 private:
  void OnFrame() override;

  std::string id;
  AuthoredEvent onReached;
  bool dynamic = false;
  std::optional<Vector3> lastPosition;
};

class FlyingObjectModule : public UIModule {
 public:
  using Flights = std::vector<FlyingObjectDataPtr>;
  using FlightEvent = Event<FlyingObjectModule&, const FlyingObjectEventArgs&>;

  struct LayerData {
    std::string id;
    Ref<SceneObject> transform;
    BOOST_DESCRIBE_CLASS(LayerData, (), (id, transform), (), ())
  };

  static void Describe(Description<FlyingObjectModule>& d);

  void Initialize() override;
  void Destroy() override {}

  // A paused flight is registered, and so held back from its counter, but has no instance yet.
  void CreateFlyingObject(FlyingObjectDataPtr data, bool createPaused = false);
  // A flight whose template is missing is logged and cancelled.
  void ResumeFlyingObject(FlyingObjectDataPtr data);
  // Unless silent it counts as arrived, though the data's own callback is not called.
  void CancelFlyingObject(FlyingObjectDataPtr data, bool silent);
  void CancelAllFlyingObjects(bool silent);

  bool HasFlyingObject() const;
  // The live lists, by asset path and by target. Null when there never was such a flight.
  const Flights* GetFlyingObjectsWithId(const std::string& id) const { return FindValue(activeObjects, id); }
  const Flights* GetFlyingObjectsWithTarget(const std::string& id) const { return FindValue(objectsByReachTarget, id); }

  void RegisterTarget(const std::string& id, std::function<Vector3()> getWorldPositionFunc);
  // The canvas itself for an unknown layer.
  SceneObject& GetLayerTransform(const std::string& layer) const;

  FlightEvent OnFlyingObjectCreated;
  FlightEvent OnFlyingObjectReached;
  FlightEvent OnFlyingObjectDestroyed;

 private:
  Routine StartFlying(Ref<SceneObject> instance, FlyingObjectDataPtr data);
  void OnTargetPositionChanged(const std::string& id);
  std::optional<Vector3> ViewportPointOf(const std::string& anchorId) const;
  void Release(const FlyingObjectDataPtr& data);

  Ref<SceneObject> targetRoot;
  Ref<Camera> uiCamera;
  std::vector<LayerData> layers{{FlyingObjectData::kDefaultLayer, nullptr}};

  Ref<UIRect> targetRootRect;
  OrderedMap<std::string, Flights> activeObjects;
  OrderedMap<std::string, Flights> objectsByReachTarget;
  // The started flights that start at an anchor or aim at it.
  OrderedMap<std::string, Flights> objectsByTarget;
  OrderedMap<std::string, std::function<Vector3()>> targets;
  OrderedMap<std::string, Ref<SceneObject>> layerMap;
};
