/*
 * Decides which context UIs are on screen and lends them pooled views. The work is done in
 * Cleanup, from what the collectors gathered: changed owners, or all of them after a camera move,
 * are projected, and their UIs shown, moved or hidden. Then leaving owners lose their UIs, and
 * last the views of leaving UIs return to the pool. OnScreen records that a UI counts as visible,
 * ActiveContextUIView that it really holds a view.
 */
#include "dungeon/context_ui/context_ui_system.h"

#include "dungeon/context_ui/context_ui_extensions.h"
#include "dungeon/context_ui/context_ui_object.h"
#include "framework/utils/dbg.h"
#include "framework/utils/scene_object_pool.h"
#include "host/draw/camera.h"
#include "ui/kit/ui_modules.h"

namespace {

// A margin of a tenth of the screen on each side, so that a UI whose anchor has just left the
// screen does not vanish while part of it can still be seen.
constexpr float kViewportMin = -0.1f;
constexpr float kViewportMax = 1.1f;

}  // namespace

ContextUISystem::ContextUISystem(Contexts& contexts) : gameContext(contexts.game) {}

void ContextUISystem::Initialize() {
  camera = gameContext.camera().cameraController->Camera();
  contextUIParent = UIManager::GetModule<ContextUIModule>()->Parent();

  const auto owners = GameMatcher::AssignedContextUIs.NoneOf(GameMatcher::Destroyed, GameMatcher::DestroyView);
  const auto leaving = GameMatcher::AnyOf(GameMatcher::Destroyed, GameMatcher::DestroyView);
  contextUIGroup = gameContext.GetGroup(owners);
  positionCollector = gameContext.CreateCollector(owners.AllOf(GameMatcher::Position));
  cameraCollector = gameContext.CreateCollector(GameMatcher::AllOf(GameMatcher::Camera, GameMatcher::Position));
  destroyEntityCollector = gameContext.CreateCollector(leaving.AllOf(GameMatcher::AssignedContextUIs));
  destroyContextUICollector =
      gameContext.CreateCollector(leaving.AllOf(GameMatcher::ContextUIObject, GameMatcher::ActiveContextUIView));
}

void ContextUISystem::Cleanup() {
  // A camera move shifts the viewport point of owners that stand still too, so the whole group is
  // done then.
  const GameEntities moved = cameraCollector.empty() ? positionCollector.Snapshot() : contextUIGroup.Snapshot();
  cameraCollector.Clear();
  positionCollector.Clear();
  for (GameEntity& owner : moved) UpdateEntityContextUI(owner);

  for (GameEntity& owner : destroyEntityCollector.Take()) {
    // The owner may have lost its list since it was collected.
    if (!owner.hasAssignedContextUIs()) continue;
    // This is the very list that RemoveContextUI shortens, which is what ends the loop. The back
    // entry is the last of its template, so it is the one that goes.
    const auto& entries = Require(owner.assignedContextUIs().data);
    while (!entries.empty()) ContextUIExtensions::RemoveContextUI(owner, entries.back().pathToPrefab);
  }

  // Has to follow the loop above: removing a context UI marks its entity Destroyed, and that
  // brings those with a view into this collector in the same step.
  for (GameEntity& contextUI : destroyContextUICollector.Take()) HideView(contextUI);
}

void ContextUISystem::TearDown() {
  positionCollector.Deactivate();
  cameraCollector.Deactivate();
  destroyEntityCollector.Deactivate();
  destroyContextUICollector.Deactivate();
}

void ContextUISystem::UpdateEntityContextUI(GameEntity& owner) {
  if (!owner.hasAssignedContextUIs()) return;

  const auto& entries = Require(owner.assignedContextUIs().data);
  if (!owner.hasPosition()) {
    // An owner with an empty list has nothing to place, so its missing position is no cause for a
    // warning.
    if (!entries.empty()) Dbg::LogWarning("Invalid entity {}", owner.ToString());
    return;
  }

  // Worked out once, since all UIs of an owner hang over the same point.
  const std::optional<Vector2> point = IsOnScreen(owner);
  for (const AssignedContextUI& entry : entries) {
    const GameEntityPtr contextUI = ContextsExtensions::GetEntityWithUniqueId(gameContext, entry.uid);
    if (!contextUI) continue;

    if (!point || contextUI->isHideContextUI()) {
      // Without this the UI would not take the showing branch when it comes back into view.
      if (contextUI->hasOnScreen()) contextUI->RemoveOnScreen();
      HideView(*contextUI);
    } else if (!contextUI->hasOnScreen()) {
      // Set whether or not a view can be made. A template that fails is therefore not tried again
      // in every step, only after the UI has been off screen or hidden.
      contextUI->AddOnScreen(*point);
      ShowView(*contextUI, owner, *point);
    } else if (contextUI->hasActiveContextUIView()) {
      contextUI->ReplaceOnScreen(*point);
      contextUI->activeContextUIView().view->RePosition(*point);
    }
  }
}

// Gives the viewport point, or nothing when it lies outside the margins: an x of 1.05 still counts
// as on screen, 1.2 does not.
std::optional<Vector2> ContextUISystem::IsOnScreen(const GameEntity& owner) const {
  const Vector2 point = camera->WorldToViewportPoint(ContextUIObject::AnchorPoint(owner, owner.position().value));
  const bool isInside =
      point.x > kViewportMin && point.x < kViewportMax && point.y > kViewportMin && point.y < kViewportMax;
  return isInside ? std::optional(point) : std::nullopt;
}

void ContextUISystem::ShowView(GameEntity& contextUI, GameEntity& owner, Vector2 viewportPoint) {
  SceneObjectPool& pool = SceneObjectPool::Instance();
  const Ref<SceneObject> object = pool.GetObject(contextUI.contextUIObject().pathToPrefab);
  if (!object) return;

  const Ref<ContextUIObject> view = object->GetComponent<ContextUIObject>();
  if (!view) {
    Dbg::LogError("{} has no ContextUIObject component", object->Name());
    // Nothing else refers to the object yet, so it has to go back before leaving.
    pool.PoolObject(*object);
    return;
  }

  object->SetParent(contextUIParent);
  // Scale and angles are relative to the parent, so they are set after it; a pooled object may
  // bring others from its last use.
  object->SetLocalScale({1, 1, 1});
  object->SetLocalAngles({});
  view->Show(owner);
  // Placed at once, so that it does not first appear where its last use left it.
  view->RePosition(viewportPoint);
  contextUI.AddActiveContextUIView(view);
}

void ContextUISystem::HideView(GameEntity& contextUI) {
  if (!contextUI.hasActiveContextUIView()) return;

  ContextUIObject& view = *contextUI.activeContextUIView().view;
  // Comes before pooling, so that the view stops listening to this owner before the object can
  // serve another.
  view.OnHide();
  SceneObjectPool::Instance().PoolObject(view.Object());
  contextUI.RemoveActiveContextUIView();
}
