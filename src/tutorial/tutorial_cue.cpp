/*
 * Decides every frame whether the cue's content may show, and places its pointer. OnLateFrame asks
 * IsDue, which chains the authored requirements and refreshes foundTarget and nearestOre on the
 * way; the pointer code reads those two, so the check comes first. SetShown acts only on a change,
 * and enters or exits the step components in the content with the id that Enter stored.
 */
#include "tutorial/tutorial_cue.h"

#include <algorithm>

#include "dungeon/run/dungeon_extensions.h"
#include "ecs/game.h"
#include "framework/ui/ui_control_module.h"
#include "framework/ui/ui_layers.h"
#include "host/draw/camera.h"
#include "host/platform/screen.h"
#include "host/scene/scene.h"
#include "host/time.h"
#include "host/widgets/canvas.h"
#include "host/widgets/image.h"
#include "host/widgets/ui_rect.h"

void TutorialCue::Describe(Description<TutorialCue>& d) {
  d.Base<SceneComponent>();
  d.Field("content", &TutorialCue::content);
  d.Field("place", &TutorialCue::place);
  d.Field("popupId", &TutorialCue::popupId);
  d.Field("target", &TutorialCue::target);
  d.Field("pointer", &TutorialCue::pointer);
  d.Field("pointAt", &TutorialCue::pointAt);
  d.Field("funds", &TutorialCue::funds);
  d.Field("oreInView", &TutorialCue::oreInView);
  d.Field("speech", &TutorialCue::speech);
  d.Field("pointToOre", &TutorialCue::pointToOre);
  d.Field("delay", &TutorialCue::delay);
}

void TutorialCue::OnLateFrame() {
  // One frame that fails the check sets the count back to zero, so the delay measures an unbroken
  // stretch. With a delay of 0.5 and frames of 0.2 seconds the count runs 0.2, 0.4, 0.6, and the
  // content shows on the third frame.
  secondsDue = IsDue() ? secondsDue + Time::UnscaledDelta() : 0;
  // The comparison is strict so that a count of zero hides the content even when the delay is 0.
  SetShown(secondsDue > delay);
  if (!pointer) return;
  if (pointToOre) return TurnPointerToOre();
  if (!foundTarget) return;

  const Rect area = UIRect::AreaOf(*foundTarget);
  // An area at (-50, -20) of size (100, 40) with a pointAt of (1, 0.5) gives (50, 0), which is
  // scaled before it is added to the target's position.
  const Vector2 pivotToPoint = (area.position + area.size * pointAt) * Vector2(foundTarget->WorldScale());
  pointer->SetPosition(foundTarget->Position() + ToVector3(pivotToPoint));
}

bool TutorialCue::IsDue() {
  // Stops at the first requirement that fails, so the searches for the target and the ore are
  // skipped, and their last results kept, while the player is elsewhere.
  return IsPlayerInPlace() && (!funds || funds->IsConditionMet()) && (target.empty() || FindTarget()) &&
         (!oreInView || IsOreInView() == *oreInView) && (!pointToOre || FindNearestOre());
}

bool TutorialCue::IsPlayerInPlace() const {
  const UIPopupLayer& popups = *UIManager::GetModule<UIControlModule>()->popupLayer;
  if (popupId.empty() ? popups.HasActivePopup() : !popups.IsActive(popupId)) return false;

  GameContext& game = Contexts::sharedInstance().game;
  // A dungeon that exists but is not playable satisfies neither place.
  return place == Place::Run ? DungeonExtensions::IsPlayable(game) : !game.hasDungeon();
}

bool TutorialCue::FindTarget() {
  // The search by name is repeated only once the held object is missing or inactive.
  if (!foundTarget || !foundTarget->IsActive()) foundTarget = Scene::Current().FindByName(target);
  if (!foundTarget) return false;

  const Rect screen{{0, 0}, Vector2(Screen::Width(), Screen::Height())};
  const Rect widget = UIRect::Of(*foundTarget).ScreenRect();
  // Only the centre has to be on the screen: a widget that starts at x = -30 and is 100 wide has
  // its centre at 20 and counts.
  return screen.Contains(widget.position + widget.size / 2.0f);
}

namespace {

// Whether a picture of the interface covers the point of the screen, as the bars and the joystick of a
// run cover the rocks below them.
bool IsUnderInterface(Vector2 point, const std::vector<ShownObject>& shown) {
  // Compared with the image's alpha times the opacity of its object: 0.8 * 0.5 = 0.4 does not
  // cover the point, 0.8 * 0.75 = 0.6 does.
  constexpr float kOpaque = 0.5f;
  return std::ranges::any_of(shown, [point](const ShownObject& each) {
    const Image* image = each.object->FindComponent<Image>();
    if (!image || !image->IsEnabled() || image->color.a * each.opacity < kOpaque) return false;
    const std::optional<Rect> rect = each.VisibleScreenRect();
    return rect && rect->Contains(point);
  });
}

}  // namespace

// The speech counts as covering even while it is hidden, or it would cover the ore it appeared for.
bool TutorialCue::IsOreInView() const {
  // A rock counts once it shows whole: its middle a cell inside the edge of the view.
  constexpr float kInside = 1;
  const Ref<Camera> camera = Camera::Main();
  // Without a camera no ore is in view, which satisfies a cue whose oreInView is false.
  if (!camera) return false;

  const Vector2 eye(camera->Object().Position());
  // Half extents of (8, 5) leave a reach of (7, 4), so the rectangle searched starts at eye - (7,
  // 4) and measures 14 by 8.
  const Vector2 reach = camera->HalfExtents() - kInside;
  const std::vector<Vector2Int> ores =
      DungeonExtensions::OreRocksWithin(Contexts::sharedInstance().game, {eye - reach, 2.0f * reach});
  if (ores.empty()) return false;

  const std::optional<Rect> spoken = speech ? std::optional(UIRect::Of(*speech).ScreenRect()) : std::nullopt;
  const std::vector<ShownObject> shown = Canvas::ShownObjects();
  // One uncovered rock is enough.
  return std::ranges::any_of(ores, [&](Vector2Int cell) {
    const Vector2 point(camera->WorldToScreenPoint(ToVector3(Vector2(cell))));
    return !(spoken && spoken->Contains(point)) && !IsUnderInterface(point, shown);
  });
}

// Searched again only when the hero reaches another cell or the ore found is dug out: nothing else
// brings ore nearer.
bool TutorialCue::FindNearestOre() {
  GameContext& game = Contexts::sharedInstance().game;
  const GameEntityPtr hero = game.heroEntity();
  const GameEntityPtr dungeon = game.dungeonEntity();
  if (!hero || !dungeon || !dungeon->hasDungeonMap()) return false;

  const Vector2 from(hero->position().value);
  const Vector2Int heroCell = DungeonExtensions::CellAt(from);
  const DungeonMapComponent& map = dungeon->dungeonMap();
  // The rectangle of zero size at the remembered cell asks whether that one cell still holds ore.
  const bool isStillThere = nearestOre && !DungeonExtensions::OreRocksWithin(game, {Vector2(*nearestOre), {}}).empty();
  if (isStillThere && heroCell == searchedFrom) return true;

  searchedFrom = heroCell;
  const std::vector<Vector2Int> ores = DungeonExtensions::OreRocksWithin(game, {{}, Vector2(map.size - 1)});
  const auto distance = [from](Vector2Int cell) { return glm::distance(from, Vector2(cell)); };
  const auto nearest = std::ranges::min_element(ores, {}, distance);
  // With no ore on the map the remembered cell is cleared, so the next call searches again even if
  // the hero has not moved.
  nearestOre = nearest == ores.end() ? std::nullopt : std::optional(*nearest);
  return nearestOre.has_value();
}

// The pointer stands on the hero and turns so that its arrow, which points down at rest, points at the ore.
void TutorialCue::TurnPointerToOre() {
  constexpr float kQuarterTurn = 90;
  const Ref<Camera> camera = Camera::Main();
  const GameEntityPtr hero = Contexts::sharedInstance().game.heroEntity();
  SceneObject* parent = pointer->Parent();
  if (!camera || !hero || !nearestOre || !parent) return;

  const Vector2 heroPoint(camera->WorldToScreenPoint(hero->position().value));
  const Vector2 orePoint(camera->WorldToScreenPoint(ToVector3(Vector2(*nearestOre))));
  // Goes from the screen into the parent's own coordinates, and on the next line from there to the
  // world, where the pointer is placed.
  const Vector2 local = Canvas::ToScreen(*parent).Inverse().Point(heroPoint);
  pointer->SetPosition(ToVector3(parent->WorldMatrix().Point(local)));

  const Vector2 direction = orePoint - heroPoint;
  // The added quarter turn makes straight down the zero: a direction of (0, -1) gives -90 + 90 =
  // 0, and (1, 0) gives 0 + 90 = 90.
  const float angle = glm::degrees(std::atan2(direction.y, direction.x)) + kQuarterTurn;
  pointer->SetAngles({0, 0, angle});
}

void TutorialCue::SetShown(bool shown) {
  // OnLateFrame calls this every frame; without the early return the components inside would be
  // entered again each time.
  if (shown == content->IsActiveSelf()) return;

  content->SetActive(shown);
  if (shown) {
    stepObjects.Enter(*content, stepId);
  } else {
    stepObjects.Exit();
  }
}
