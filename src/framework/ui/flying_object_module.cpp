/*
 * Carries each flight from creation to release. CreateFlyingObject lists the flight,
 * ResumeFlyingObject resolves its anchors and borrows an instance, and the StartFlying routine
 * then waits for the instance to finish. A flight ends either in that routine or in
 * CancelFlyingObject; the data's isDestroyed flag decides which of the two comes first, and both
 * finish in Release, which undoes the listing and returns the instance. Initialize has to run
 * before a flight is resumed, since it fills the anchors, the layers and the canvas rectangle that
 * resuming reads.
 */
#include "framework/ui/flying_object_module.h"

#include <ranges>

#include "framework/ui/new_entry.h"
#include "framework/utils/dbg.h"
#include "framework/utils/scene_object_pool.h"
#include "host/draw/camera.h"
#include "host/widgets/ui_rect.h"

namespace {

using Registry = OrderedMap<std::string, FlyingObjectModule::Flights>;

// Removes one occurrence only, and does nothing for an unknown key or an unlisted flight. An
// emptied list stays under its key.
void Unlist(Registry& registry, const std::string& key, const FlyingObjectDataPtr& data) {
  FlyingObjectModule::Flights* flights = FindValue(registry, key);
  if (!flights) return;
  if (const auto found = std::ranges::find(*flights, data); found != flights->end()) flights->erase(found);
}

}  // namespace

void FlyingObjectTarget::Describe(Description<FlyingObjectTarget>& d) {
  d.Base<SceneComponent>();
  d.Field("id", &FlyingObjectTarget::id);
  d.Field("onReached", &FlyingObjectTarget::onReached);
  d.Field("dynamic", &FlyingObjectTarget::dynamic);
}

// The module raises its event to every registered target, so each one picks out its own arrivals
// by id; a target without an id never reacts.
void FlyingObjectTarget::OnFlyingObjectReached(FlyingObjectModule&, const FlyingObjectEventArgs& args) {
  if (!id.empty() && args.data->targetId == id) onReached.Invoke();
}

void FlyingObjectTarget::OnFrame() {
  if (!dynamic) return;
  const Vector3 position = Object().Position();
  // lastPosition is empty at first and so differs from any position, which makes the first frame
  // count as a move.
  if (std::exchange(lastPosition, position) != position) OnPositionChanged.Raise(id);
}

void FlyingObjectModule::Describe(Description<FlyingObjectModule>& d) {
  d.Base<UIModule>();
  d.Field("targetRoot", &FlyingObjectModule::targetRoot);
  d.Field("uiCamera", &FlyingObjectModule::uiCamera);
  d.Field("layers", &FlyingObjectModule::layers);
}

void FlyingObjectModule::Initialize() {
  targetRootRect = UIRect::Of(*targetRoot);

  for (FlyingObjectTarget* target : targetRoot->GetComponentsInChildren<FlyingObjectTarget>(Inactive::Include)) {
    // The function reads the position when it is called, so the anchor may move after
    // registration.
    RegisterTarget(target->ID(), [anchor = Ref(target->Object())] { return anchor->Position(); });
    OnFlyingObjectReached.Add(target, &FlyingObjectTarget::OnFlyingObjectReached);
    if (target->IsDynamic()) target->OnPositionChanged.Add(this, &FlyingObjectModule::OnTargetPositionChanged);
  }
  // Throws when two layers share an id.
  for (const LayerData& layer : layers) AddNewEntry(layerMap, layer.id, layer.transform, layer.id);
}

// The flight is listed before it is resumed, because resuming may cancel it at once and Release
// then has to find it in the lists.
void FlyingObjectModule::CreateFlyingObject(FlyingObjectDataPtr data, bool createPaused) {
  activeObjects[Require(data, "The flight's data").assetPath].push_back(data);
  if (!data->targetId.empty()) objectsByReachTarget[data->targetId].push_back(data);
  if (!createPaused) ResumeFlyingObject(data);
  OnFlyingObjectCreated.Raise(*this, {data});
}

// Does nothing for a flight that has ended or already has an instance, so a second call cannot
// start it twice.
void FlyingObjectModule::ResumeFlyingObject(FlyingObjectDataPtr data) {
  if (Require(data, "The flight's data").isDestroyed || data->instance) return;

  // With an empty or unknown id the viewport position already in the data stands. A flight whose
  // start and target are the same anchor is listed twice under that id, and Release removes both
  // entries.
  if (const auto point = ViewportPointOf(data->targetId)) {
    data->endViewportPosition = *point;
    objectsByTarget[data->targetId].push_back(data);
  }
  if (const auto point = ViewportPointOf(data->startId)) {
    data->startViewportPosition = *point;
    objectsByTarget[data->startId].push_back(data);
  }
  data->UpdateCanvasPositions(*targetRootRect);

  // What the data gives no picture to fly, such as a currency without one, arrives at once, and quietly.
  if (data->assetPath.empty()) return CancelFlyingObject(data, /*silent=*/false);
  Log::Guard([&] { data->instance = SceneObjectPool::Instance().GetObject(data->assetPath); });
  if (!data->instance) {
    Dbg::LogError("There is no flying object \"{}\"", data->assetPath);
    return CancelFlyingObject(data, /*silent=*/false);
  }

  data->instance->SetParent(&GetLayerTransform(data->layer), Keep::WorldPlacement);
  // Scale and angles are reset after the reparenting, since keeping the world placement can change
  // the local values.
  data->instance->SetLocalScale({1, 1, 1});
  data->instance->SetLocalAngles({});
  StartRoutine(StartFlying(data->instance, data));
}

// Both parameters are taken by value so that the routine's frame owns them while it is suspended.
Routine FlyingObjectModule::StartFlying(Ref<SceneObject> instance, FlyingObjectDataPtr data) {
  // Arrival is reported from within the flight, so an instance may go on animating after it; the
  // end is announced once the awaited routine returns.
  const Callback arrive = [this, data] {
    data->isReached = true;
    OnFlyingObjectReached.Raise(*this, {data});
  };
  try {
    co_await instance->GetComponent<IFlyingObject>()->StartFlying(data, arrive);
  } catch (const std::exception& error) {
    Log::Exception(error);
  }
  // A cancel during the wait has already raised its events and released the instance.
  if (data->isDestroyed) co_return;

  if (!data->isReached) {
    // The flight broke off, and its counter must not wait for it.
    CancelFlyingObject(data, /*silent=*/false);
    co_return;
  }
  // Set before the event, so that a listener that cancels this flight returns early instead of
  // releasing it a second time.
  data->isDestroyed = true;
  OnFlyingObjectDestroyed.Raise(*this, {data});
  // Comes last, so listeners still find the flight in the lists and its instance in the data.
  Release(data);
}

void FlyingObjectModule::CancelFlyingObject(FlyingObjectDataPtr data, bool silent) {
  // The flag is set and tested in one step, so repeated or nested cancels do nothing.
  if (std::exchange(Require(data, "The flight's data").isDestroyed, true)) return;

  data->isReached = true;
  if (!silent) {
    OnFlyingObjectReached.Raise(*this, {data});
    OnFlyingObjectDestroyed.Raise(*this, {data});
  }
  Release(data);
}

void FlyingObjectModule::CancelAllFlyingObjects(bool silent) {
  // Walks a copy, because each cancel erases from the live lists. Flights that listeners create
  // meanwhile are not in the copy and survive. Within one asset path the newest goes first.
  for (const auto& [assetPath, flights] : Registry(activeObjects)) {
    for (const FlyingObjectDataPtr& data : std::views::reverse(flights)) CancelFlyingObject(data, silent);
  }
}

bool FlyingObjectModule::HasFlyingObject() const {
  // Looks into the lists, as emptied ones remain in the map. Paused flights count too.
  return std::any_of(activeObjects.begin(), activeObjects.end(),
                     [](const auto& entry) { return !entry.second.empty(); });
}

void FlyingObjectModule::RegisterTarget(const std::string& id, std::function<Vector3()> getWorldPositionFunc) {
  targets[id] = std::move(getWorldPositionFunc);
}

SceneObject& FlyingObjectModule::GetLayerTransform(const std::string& layer) const {
  const Ref<SceneObject>* parent = FindValue(layerMap, layer.empty() ? FlyingObjectData::kDefaultLayer : layer);
  // A layer listed without a transform, like the default one in the initial layers, also falls
  // back to the canvas.
  return parent && *parent ? **parent : *targetRoot;
}

void FlyingObjectModule::OnTargetPositionChanged(const std::string& id) {
  const Flights* flights = FindValue(objectsByTarget, id);
  const std::optional<Vector3> point = ViewportPointOf(id);
  if (!flights || !point) return;

  for (const FlyingObjectDataPtr& data : *flights) {
    // The list also holds flights that merely start here; their start stays where it was when they
    // were resumed.
    if (data->targetId != id) continue;
    data->endViewportPosition = *point;
    data->UpdateCanvasPositions(*targetRootRect);
  }
}

std::optional<Vector3> FlyingObjectModule::ViewportPointOf(const std::string& anchorId) const {
  const auto* worldPosition = anchorId.empty() ? nullptr : FindValue(targets, anchorId);
  if (!worldPosition) return std::nullopt;
  return uiCamera->WorldToViewportPoint((*worldPosition)());
}

// The ids and the asset path serve as keys here, so they must not change between creation and end.
void FlyingObjectModule::Release(const FlyingObjectDataPtr& data) {
  Unlist(activeObjects, data->assetPath, data);
  Unlist(objectsByTarget, data->targetId, data);
  Unlist(objectsByTarget, data->startId, data);
  Unlist(objectsByReachTarget, data->targetId, data);
  // Clears the data's reference before the object goes back, so the ended flight no longer points
  // at an instance another may borrow.
  SceneObjectPool::Instance().PoolObject(std::exchange(data->instance, nullptr).Get());
}
