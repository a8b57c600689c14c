/*
 * Holds the life cycle of components and the hierarchy, activity and placement of objects. A
 * change of activity first sets the flags of a whole subtree, then runs the hooks of the
 * components it touched, each of which checks its own state again. World placement is worked out
 * from the chain of parents and remembered only while an object is settled, so whatever changes a
 * local value or a parent must call Unsettle first. Positions changed within a step are also kept
 * as they were before it, for drawing in between.
 */
#include "host/scene/scene_object.h"

#include <algorithm>
#include <stdexcept>

#include "base/math.h"
#include "base/text.h"
#include "host/log.h"
#include "host/scene/scene.h"
#include "host/time.h"

namespace {

// A zero divisor leaves the value alone: a collapsed parent says nothing about its child's size.
float DivideScale(float value, float divisor) { return divisor == 0 ? value : value / divisor; }

// Never freed, so that an object that changes during static destruction still finds it.
std::vector<std::vector<SceneComponent*>>& SpareLists() {
  static auto* const spare = new std::vector<std::vector<SceneComponent*>>;
  return *spare;
}

// Hands out an empty list that may still have room from earlier use. The taker clears it and puts
// it back into SpareLists.
std::vector<SceneComponent*> TakeSpareList() {
  std::vector<std::vector<SceneComponent*>>& spare = SpareLists();
  if (spare.empty()) return {};
  std::vector<SceneComponent*> list = std::move(spare.back());
  spare.pop_back();
  return list;
}

}  // namespace

void SceneComponent::Describe(Description<SceneComponent>& d) {
  d.Property("enabled", &SceneComponent::IsEnabled, &SceneComponent::SetEnabled);
}

// Before OnCreate has run, only the wish is stored, and RefreshActivity or Awaken acts on it
// later. Afterwards at most one of the two calls below fits the new state. Routines keep running
// on a disabled component; deactivating its object is what stops them.
void SceneComponent::SetEnabled(bool enabled) {
  isEnabled = enabled;
  if (!wasCreated) return;
  DisableIfDue();
  EnableIfDue();
}

bool SceneComponent::IsActiveAndEnabled() const { return isEnabled && !wasDismantled && Object().IsActive(); }

void SceneComponent::Remove() { Scene::Current().doomedComponents.push_back(this); }

RoutineHandle SceneComponent::StartRoutine(Routine routine) {
  if (!Object().IsActive()) {
    Log::Error("A routine cannot start on the inactive object " + Object().Path());
    return {};
  }
  std::erase_if(runningRoutines, [](const RoutineHandle& handle) { return !handle.IsRunning(); });
  const RoutineHandle handle = std::move(routine).Prepare(Lifetime::Of(this));
  // Listed before its first step runs, so that a step which deactivates the object or calls
  // StopAllRoutines reaches this routine too.
  runningRoutines.push_back(handle);
  Routine::RunFirstStep(handle);
  return handle;
}

void SceneComponent::StopAllRoutines() {
  // The list is emptied before the handles are stopped, so a change to runningRoutines meanwhile
  // does not disturb the loop.
  for (const RoutineHandle& handle : std::exchange(runningRoutines, {})) handle.Stop();
}

// Does not ask whether the component is enabled: a disabled one on an active object is created but
// not enabled. The flag is set before the hook, so a nested call does nothing.
void SceneComponent::CreateIfDue() {
  if (wasCreated || wasDismantled || !Object().IsActive()) return;
  wasCreated = true;
  Log::Guard([this] { OnCreate(); });
}

void SceneComponent::EnableIfDue() {
  if (isLive || !IsActiveAndEnabled()) return;
  // Set before the hook, so that an OnEnable which disables its own component gets the matching
  // OnDisable.
  isLive = true;
  Scene::Current().Enlist(*this);
  Log::Guard([this] { OnEnable(); });
}

void SceneComponent::DisableIfDue() {
  if (!isLive || IsActiveAndEnabled()) return;
  isLive = false;
  Log::Guard([this] { OnDisable(); });
}

void SceneComponent::StartIfDue() {
  if (wasStarted || !isLive) return;
  wasStarted = true;
  Log::Guard([this] { OnStart(); });
}

void SceneComponent::Dismantle() {
  if (wasDismantled) return;
  // This flag makes IsActiveAndEnabled false, which is what lets DisableIfDue run OnDisable on a
  // live component before OnDestroy. A component that was never created gets no OnDestroy.
  wasDismantled = true;
  DisableIfDue();
  if (wasCreated) Log::Guard([this] { OnDestroy(); });
  StopAllRoutines();
}

void SceneObject::Describe(Description<SceneObject>& d) {
  d.Property("active", &SceneObject::IsActiveSelf, &SceneObject::SetActive);
  d.Property("position", &SceneObject::LocalPosition, &SceneObject::SetLocalPosition);
  d.Property("rotation", &SceneObject::LocalAngles, &SceneObject::SetLocalAngles);
  d.Property("scale", &SceneObject::LocalScale, &SceneObject::SetLocalScale);
  d.Handler("SetActive", &SceneObject::SetActive);
}

SceneObject& SceneObject::Create(std::string name, SceneObject* parent, bool active) {
  auto* object = new SceneObject();
  object->name = std::move(name);
  object->parent = parent;
  object->layer = parent ? parent->layer : 0;
  // The list of siblings owns the object from here on. The layer above is copied from the parent
  // once, at creation.
  object->Siblings().push_back(object);
  object->SetActive(active);
  return *object;
}

SceneObject::~SceneObject() {
  EndLife();
  // The lives of the object and its components all end before any of them is freed. Children go
  // next, then the components from the last attached to the first; placement is cleared before
  // that because it may point to one of them.
  for (const auto& component : components) component->EndLife();
  for (SceneObject* child : std::exchange(children, {})) delete child;
  placement = nullptr;
  for (auto dying = std::exchange(components, {}); !dying.empty();) dying.pop_back();
}

void SceneObject::Destroy() {
  // The flag lets an object into the queue once, however often it is destroyed.
  if (!std::exchange(isDoomed, true)) Scene::Current().doomedObjects.push_back(this);
}

std::string SceneObject::Path() const { return parent ? parent->Path() + "/" + name : name; }

void SceneObject::SetActive(bool active) {
  isActiveSelf = active;
  RefreshActivity();
}

// The flags change first and the hooks follow. Each hook looks again at its own state, so one that
// switches objects on or off in turn leaves everything consistent.
void SceneObject::RefreshActivity() {
  // An object is active when it and all its ancestors are switched on. Switching on a child of an
  // inactive parent changes nothing yet; its hooks run when the parent becomes active.
  const bool active = isActiveSelf && (!parent || parent->isActive);
  if (active == isActive) return;

  // The list keeps its room for the next change; a hook that changes another object's activity
  // meanwhile takes a list of its own.
  std::vector<SceneComponent*> affected = TakeSpareList();
  SpreadActivity(active, affected);
  if (active) {
    // All are created before any is enabled, so an OnEnable finds the other components of the
    // subtree past their OnCreate.
    for (SceneComponent* component : affected) component->CreateIfDue();
    for (SceneComponent* component : affected) component->EnableIfDue();
  } else {
    for (SceneComponent* component : affected) component->StopAllRoutines();
    for (SceneComponent* component : affected) component->DisableIfDue();
  }
  affected.clear();
  SpareLists().push_back(std::move(affected));
}

void SceneObject::SpreadActivity(bool active, std::vector<SceneComponent*>& affected) {
  isActive = active;
  SkipInterpolation();
  for (const auto& component : components) affected.push_back(component.get());
  for (SceneObject* child : children) {
    // A child that is switched off is inactive already and stays so with all below it, whatever
    // happens above.
    if (child->isActiveSelf) child->SpreadActivity(active, affected);
  }
}

// The result depends on the current parent, so Move asks for it once before and once after the
// change.
std::vector<SceneObject*>& SceneObject::Siblings() const { return parent ? parent->children : Scene::Current().roots; }

void SceneObject::SetParent(SceneObject* newParent, Keep keep) {
  if (newParent == parent) return;
  // IsBelowOrSame counts the object itself, so making it its own parent throws too. A cycle would
  // make every walk up the parents endless.
  if (newParent && newParent->IsBelowOrSame(*this)) throw std::logic_error(Path() + " cannot be its own ancestor");

  Move(newParent, keep);
  // Only a component whose hooks have begun hears of the move; none of a fresh instance's have.
  if (!HasCreatedComponents()) return;
  for (SceneComponent* component : GetComponentsInChildren<SceneComponent>(Inactive::Include)) {
    if (component->wasCreated) Log::Guard([component] { component->OnParentChanged(); });
  }
}

// Leaves out the check for cycles and OnParentChanged, so the caller must pass a parent from
// outside this object's subtree. The move can still activate the object and so run its OnCreate
// and OnEnable.
void SceneObject::MoveFresh(SceneObject* newParent) {
  if (newParent != parent) Move(newParent, Keep::LocalPlacement);
}

void SceneObject::Move(SceneObject* newParent, Keep keep) {
  const bool keepsWorld = keep == Keep::WorldPlacement;
  // World values must be read while the old parent is still in place.
  const Vector3 position = keepsWorld ? Position() : Vector3{};
  const Vector3 angles = keepsWorld ? Angles() : Vector3{};
  const Vector3 scale = keepsWorld ? WorldScale() : Vector3{};
  Unsettle();
  // Objects are mostly taken from the end of a long list of siblings, as instances made ahead are.
  std::vector<SceneObject*>& siblings = Siblings();
  if (const auto at = std::ranges::find(siblings.rbegin(), siblings.rend(), this); at != siblings.rend()) {
    // Turns the reverse iterator into a forward one to the same element. Among A, B, C, finding C
    // gives rbegin, whose base is the end; one step further, the base points to C.
    siblings.erase(std::next(at).base());
  }
  parent = newParent;
  Siblings().push_back(this);

  if (keepsWorld) {
    const Vector3 parentScale = parent ? parent->WorldScale() : Vector3{1, 1, 1};
    // A world scale of 6 under a parent scale of 2 becomes a local 3; under a parent scale of 0 it
    // stays 6.
    for (int axis = 0; axis < 3; ++axis) localScale[axis] = DivideScale(scale[axis], parentScale[axis]);
    SetAngles(angles);
    SetPosition(position);
  }
  SkipInterpolation();
  RefreshActivity();
}

bool SceneObject::HasCreatedComponents() const {
  return std::ranges::any_of(components, [](const auto& component) { return component->wasCreated; }) ||
         std::ranges::any_of(children, &SceneObject::HasCreatedComponents);
}

int SceneObject::SiblingIndex() const {
  return static_cast<int>(std::ranges::find(Siblings(), this) - Siblings().begin());
}

// The index counts places in the list without this object: in A, B, C, moving A to 1 gives B, A,
// C. An index out of range is clamped, so 9 puts it last.
void SceneObject::SetSiblingIndex(int index) {
  std::vector<SceneObject*>& siblings = Siblings();
  std::erase(siblings, this);
  siblings.insert(siblings.begin() + Clamp(index, 0, static_cast<int>(siblings.size())), this);
}

// The size still counts this object, so it is one too many once that is taken out; the clamp
// corrects it.
void SceneObject::SetAsLastSibling() { SetSiblingIndex(static_cast<int>(Siblings().size())); }

bool SceneObject::IsBelowOrSame(const SceneObject& ancestor) const {
  return this == &ancestor || (parent && parent->IsBelowOrSame(ancestor));
}

// Walks one step at a time, inactive children included: "../Lamp" is a sibling named Lamp. Of
// several children with the same name only the first is followed, and ".." from a root gives null.
Ref<SceneObject> SceneObject::Find(std::string_view path) const {
  auto* object = const_cast<SceneObject*>(this);
  for (const std::string& step : Text::SplitWords(path, "/")) {
    if (step == "..") {
      object = object->parent;
    } else if (step != ".") {
      const auto child = std::ranges::find(object->children, step, &SceneObject::name);
      object = child == object->children.end() ? nullptr : *child;
    }
    if (!object) return nullptr;
  }
  return object;
}

// Searches level by level, so the nearest match wins, and the object itself is not considered. The
// queue grows while it is read, hence the index.
Ref<SceneObject> SceneObject::FindDescendant(std::string_view descendantName) const {
  std::vector<SceneObject*> queue = children;
  for (size_t i = 0; i < queue.size(); ++i) {
    SceneObject* object = queue[i];
    if (object->name == descendantName) return object;
    queue.insert(queue.end(), object->children.begin(), object->children.end());
  }
  return nullptr;
}

void SceneObject::SetLocalPosition(Vector3 position) {
  Unsettle();
  // The first move in a step records where the object stood, and later ones keep that. Moved from
  // x 0 to 2 and then to 5 in one step, it is drawn between 0 and 5. A move outside a step forgets
  // the record, so it shows at once.
  if (!Time::IsInStep()) {
    movedInStep = -1;
  } else if (movedInStep != Time::StepCount()) {
    movedInStep = Time::StepCount();
    positionBeforeStep = LocalPosition();
  }

  if (placement) {
    placement->Place(position);
  } else {
    localPosition = position;
  }
}

Vector3 SceneObject::Position() const {
  const Vector3 local = LocalPosition();
  if (!parent) return local;
  if (knowsPosition) return knownPosition;
  // Depth is a plain sum, untouched by the parents' scale and rotation: local z values of 1, 2 and
  // 3 up the chain give 6. Only x and y go through the matrix.
  float depth = local.z;
  for (const SceneObject* ancestor = parent; ancestor; ancestor = ancestor->parent)
    depth += ancestor->LocalPosition().z;
  const Vector3 position = ToVector3(parent->WorldMatrix().Point(local), depth);
  if (Settle()) {
    knownPosition = position;
    knowsPosition = true;
  }
  return position;
}

void SceneObject::SetPosition(Vector3 position) {
  if (!parent) return SetLocalPosition(position);
  // Undoes Position: x and y go back through the parent's matrix, and depth is a difference, so a
  // world z of 6 under a parent at 5 becomes 1.
  SetLocalPosition(ToVector3(parent->WorldMatrix().Inverse().Point(position), position.z - parent->Position().z));
}

Vector3 SceneObject::Angles() const { return parent ? parent->Angles() + localAngles : localAngles; }

void SceneObject::SetAngles(Vector3 angles) { SetLocalAngles(parent ? angles - parent->Angles() : angles); }

// Scales multiply up the chain and ignore rotation, which Move relies on when it divides by the
// parent's.
Vector3 SceneObject::WorldScale() const { return parent ? parent->WorldScale() * localScale : localScale; }

Affine SceneObject::LocalMatrix() const { return Affine::From(LocalPosition(), localAngles, localScale); }

void SceneObject::SetLocalScale(Vector3 scale) {
  Unsettle();
  localScale = scale;
}

void SceneObject::SetLocalAngles(Vector3 angles) {
  Unsettle();
  localAngles = angles;
}

// The pointer is not owned. Whoever frees the placement must clear it here first, as DestroyDoomed
// does for a removed component.
void SceneObject::SetPlacement(IPlacement* newPlacement) {
  Unsettle();
  placement = newPlacement;
}

Affine SceneObject::WorldMatrix() const {
  if (knowsWorldMatrix) return knownWorldMatrix;
  const Affine matrix = parent ? parent->WorldMatrix() * LocalMatrix() : LocalMatrix();
  if (Settle()) {
    knownWorldMatrix = matrix;
    knowsWorldMatrix = true;
  }
  return matrix;
}

Vector3 SceneObject::DrawnLocalPosition() const {
  // Without a move in the current step, or with a jump in it, the object is drawn where it stands.
  // Otherwise, with a step fraction of 0.25, a move from 0 to 10 is drawn at 2.5.
  if (movedInStep == jumpedInStep || movedInStep != Time::StepCount()) return LocalPosition();
  return Lerp(positionBeforeStep, LocalPosition(), Time::StepFraction());
}

// Depth is not interpolated; it comes from the position proper.
Vector3 SceneObject::DrawnPosition() const { return ToVector3(DrawnWorldMatrix().origin, Position().z); }

Affine SceneObject::DrawnLocalMatrix() const { return Affine::From(DrawnLocalPosition(), localAngles, localScale); }

Affine SceneObject::DrawnWorldMatrix() const {
  if (knowsDrawnWorldMatrix) return knownDrawnWorldMatrix;
  // Most objects above a sprite only stand somewhere.
  Affine matrix = DrawnLocalMatrix();
  for (const SceneObject* above = parent; above; above = above->parent) {
    // Without rotation or scale the ancestor's matrix is a mere shift, so adding its position to
    // the origin gives the same result as the product.
    if (above->localAngles == Vector3{} && above->localScale == Vector3{1, 1, 1}) {
      matrix.origin += Vector2(above->DrawnLocalPosition());
    } else {
      matrix = above->DrawnLocalMatrix() * matrix;
    }
  }
  if (Settle()) {
    knownDrawnWorldMatrix = matrix;
    knowsDrawnWorldMatrix = true;
  }
  return matrix;
}

// A settled object is not on its way anywhere, so it is drawn where it stands either way.
void SceneObject::SkipInterpolation() { jumpedInStep = Time::StepCount(); }

// Tells whether remembered world values may be kept. A settled object has settled ancestors all
// the way up, so one that is placed or gliding keeps everything below it from settling.
bool SceneObject::Settle() const {
  if (isSettled) return true;
  // A placed object follows its rectangle, and one that moved in this step is drawn on its way.
  const bool isGliding = movedInStep == Time::StepCount() && movedInStep != jumpedInStep;
  if (placement || isGliding || (parent && !parent->Settle())) return false;
  isSettled = true;
  return true;
}

void SceneObject::Unsettle() {
  // Stopping here is enough: below an unsettled object nothing is settled, so nothing there is
  // remembered.
  if (!isSettled) return;
  isSettled = knowsPosition = knowsWorldMatrix = knowsDrawnWorldMatrix = false;
  for (SceneObject* child : children) child->Unsettle();
}

// Takes ownership but runs no hooks; those wait for Awaken or for the next change of activity.
SceneComponent& SceneObject::Attach(std::unique_ptr<SceneComponent> component, const Type& type) {
  component->sceneObject = this;
  component->componentType = &type;
  return *components.emplace_back(std::move(component));
}

void SceneObject::Awaken(SceneComponent& component) {
  component.CreateIfDue();
  component.EnableIfDue();
}

std::vector<SceneObject*> SceneObject::Subtree(Inactive inactive) const {
  // Counted first, so that the list is made once: a rock view has a few dozen objects, and a new
  // mine asks this of each of hundreds.
  std::vector<SceneObject*> found;
  found.reserve(CountSubtree(inactive));
  CollectSubtree(inactive, found);
  return found;
}

// Must choose children by the same test as CollectSubtree, or the reserved room is wrong. With one
// child on and one off that has three children, Skip counts 2 and Include 6.
size_t SceneObject::CountSubtree(Inactive inactive) const {
  size_t count = 1;
  for (const SceneObject* child : children) {
    if (child->isActiveSelf || inactive == Inactive::Include) count += child->CountSubtree(inactive);
  }
  return count;
}

void SceneObject::CollectSubtree(Inactive inactive, std::vector<SceneObject*>& found) const {
  // The starting object comes first and is listed whatever its own state, with each parent before
  // its children.
  found.push_back(const_cast<SceneObject*>(this));
  for (const SceneObject* child : children) {
    if (child->isActiveSelf || inactive == Inactive::Include) child->CollectSubtree(inactive, found);
  }
}
