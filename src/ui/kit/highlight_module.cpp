/*
 * Puts a dark overlay over the screen and lifts chosen UI elements and board pieces above it. UI
 * elements are found by id and get a canvas of their own with a higher sorting order. On the
 * board, either marks are switched on over cells, or pieces move to the UI layer and are drawn
 * from inside the overlay. activeUiHighlights and isBoardHighlighted record what is lit, and
 * UpdateOverlay has to run after every change to them.
 */
#include "ui/kit/highlight_module.h"

#include "dungeon/grid/grid_element_extensions.h"
#include "ecs/entity_link.h"
#include "ecs/game.h"
#include "host/draw/camera.h"
#include "host/draw/draw_list.h"
#include "host/draw/renderer.h"
#include "host/widgets/canvas.h"
#include "host/widgets/image.h"
#include "host/widgets/ui_rect.h"

namespace {

constexpr int kAboveOverlay = 100;
constexpr int kDefaultLayer = 0;
constexpr int kUILayer = 1;

// Removal alone would leave it in force until the end of the frame.
template <class T>
void RemoveAtOnce(Ref<T>& component) {
  if (!component) return;
  component->SetEnabled(false);
  std::exchange(component, nullptr)->Remove();
}

void MoveToLayer(const SceneObject& root, int layer) {
  for (SceneObject* object : root.Subtree()) object->SetLayer(layer);
}

}  // namespace

void UIHighlighter::Describe(Description<UIHighlighter>& d) {
  d.Base<SceneComponent>();
  d.Field("id", &UIHighlighter::id);
}

void UIHighlighter::Highlight(bool raycast) {
  // A repeated call keeps the canvas, while the raycaster follows the latest argument.
  if (!canvas) {
    canvas = Object().AddComponent<Canvas>([](Canvas& added) {
      added.overrideSorting = true;
      added.sortingOrder = kAboveOverlay;
    });
  }
  if (!raycast) return RemoveAtOnce(raycaster);
  if (!raycaster) raycaster = Object().AddComponent<Raycaster>();
}

void UIHighlighter::RemoveHighlight() {
  // Goes in the reverse of the order in which Highlight adds them, so the raycaster is not left
  // without its canvas.
  RemoveAtOnce(raycaster);
  RemoveAtOnce(canvas);
}

void HighlightModule::Describe(Description<HighlightModule>& d) {
  d.Base<UIModule>();
  d.Field("canvas", &HighlightModule::canvas);
  d.Field("parent", &HighlightModule::parent);
  d.Field("dark", &HighlightModule::dark);
  d.Field("image", &HighlightModule::image);
  d.Field("objects", &HighlightModule::objects);
}

void HighlightModule::Initialize() {
  // Inactive elements are included because they may be shown and highlighted later. The search
  // runs only here, so elements added afterwards are not known by id.
  for (UIHighlighter* highlighter : canvas->Object().GetComponentsInChildren<UIHighlighter>(Inactive::Include)) {
    // If two elements have the same id, the first one found keeps it.
    if (!highlighter->ID().empty()) highlighters.try_emplace(highlighter->ID(), highlighter);
  }
  UpdateOverlay();
}

void HighlightModule::AddHighlight(const std::string& id, bool raycast, bool darken) {
  if (const Ref<UIHighlighter>* highlighter = FindValue(highlighters, id)) {
    // Taking out an earlier entry keeps one per element, so a single RemoveHighlight is enough
    // after several calls.
    std::erase(activeUiHighlights, highlighter->Get());
    (*highlighter)->Highlight(raycast);
    activeUiHighlights.push_back(*highlighter);
    // The latest call decides about the dark, except while the board is highlighted: then it stays
    // on even if darken is false.
    dark->SetActive(darken || isBoardHighlighted);
  }
  UpdateOverlay();
}

void HighlightModule::RemoveHighlight(const std::string& id) {
  if (const Ref<UIHighlighter>* highlighter = FindValue(highlighters, id)) {
    // The element may have been destroyed since Initialize. Its entry still has to leave the list,
    // or the overlay would stay on.
    if (*highlighter) (*highlighter)->RemoveHighlight();
    std::erase(activeUiHighlights, highlighter->Get());
  }
  UpdateOverlay();
}

void HighlightModule::HighlightTiles(const std::vector<Vector2Int>& positions) {
  for (const Vector2Int cell : positions) MarkCell(cell);
  ShowBoardHighlight();
}

void HighlightModule::HighlightPieces(const std::vector<std::string>& pieceIds, bool useSortingOrder) {
  for (const std::string& id : pieceIds) {
    for (GameEntity& piece : ContextsExtensions::GetEntitiesWithConfigId(Contexts::sharedInstance().game, id)) {
      if (!piece.hasGridElementPosition()) continue;

      // A piece that has no view to lift falls through to marks on its cells.
      if (useSortingOrder && piece.hasView() && piece.view().controller) {
        Lift(piece.view().controller->Object());
        continue;
      }
      const Vector2Int origin = GridElementExtensions::GetGridPosition(piece.gridElementPosition());
      const Vector2Int size = piece.hasGridElementSize() ? piece.gridElementSize().size : Vector2Int{1, 1};
      for (const Vector2Int cell : GridElementExtensions::GetGridPositions(origin, size)) MarkCell(cell);
    }
  }
  // Runs even if no piece was found, so the screen is darkened until RemoveBoardHighlight.
  ShowBoardHighlight();
}

void HighlightModule::RemoveBoardHighlight() {
  for (const auto& [cell, mark] : objects) mark->SetActive(false);
  for (LiftedPiece& piece : std::exchange(sortingGroups, {})) {
    // Only a group that Lift added is removed here; a piece that came with its own keeps it.
    RemoveAtOnce(piece.addedGroup);
    // Every object of the view ends on the default layer, whatever layer it was on before.
    if (piece.view) MoveToLayer(*piece.view, kDefaultLayer);
  }
  isBoardHighlighted = false;
  UpdateOverlay();
}

// Decides where the overlay catches the pointer. Over an active mark the answer is false, which
// lets the touch through to the board. Lifted pieces open no such gap, since only marks are
// tested.
bool HighlightModule::IsRaycastLocationValid(Vector2 screenPoint, const Camera*) const {
  if (!Object().IsActive()) return true;

  for (const auto& [cell, mark] : objects) {
    if (mark->IsActive() && UIRect::Of(*mark).ContainsScreenPoint(screenPoint)) return false;
  }
  return true;
}

void HighlightModule::DrawLiftedPieces(DrawList& list) const {
  const Ref<Camera> world = Camera::Main();
  const Ref<Camera> ui = canvas->camera;
  if (sortingGroups.empty() || !world || !ui) return;

  // The pieces lie in world space, so they need the main camera's view. The canvas view is
  // restored afterwards, or whatever the overlay draws next would be misplaced.
  list.SetView(world->WorldView(list.Size()));
  for (const LiftedPiece& piece : sortingGroups) {
    if (!piece.view || !piece.view->IsActive()) continue;
    if (const Ref<SortingGroup> group = piece.view->GetComponent<SortingGroup>()) group->Draw(list);
  }
  list.SetView(ui->CanvasView(list.Size()));
}

void HighlightModule::Lift(SceneObject& view) {
  LiftedPiece& piece = sortingGroups.emplace_back(LiftedPiece{view, nullptr});
  // An enabled group already keeps the piece together, so none is added. This also covers a piece
  // lifted twice: the second entry finds the group of the first and records none of its own.
  if (std::ranges::none_of(view.GetComponents<SortingGroup>(), &SortingGroup::IsEnabled)) {
    piece.addedGroup = view.AddComponent<SortingGroup>();
    piece.addedGroup->SetSortingOrder(kAboveOverlay);
  }
  MoveToLayer(view, kUILayer);
}

void HighlightModule::MarkCell(Vector2Int cell) {
  // Marks are keyed by the cell written as text, so cell 3, 4 is looked up as "(3, 4)", including
  // the space. A cell without a mark is skipped.
  if (const Ref<SceneObject>* mark = FindValue(objects, fmt::format("({}, {})", cell.x, cell.y))) {
    (*mark)->SetActive(true);
  }
}

void HighlightModule::ShowBoardHighlight() {
  isBoardHighlighted = true;
  dark->SetActive(true);
  UpdateOverlay();
}

void HighlightModule::UpdateOverlay() {
  const bool isAnythingLit = isBoardHighlighted || !activeUiHighlights.empty();
  parent->SetActive(isAnythingLit);
  // Looks at dark's own switch, not at its parents. A UI highlight without darkening therefore
  // leaves the parent active and the image off.
  image->SetEnabled(isAnythingLit && dark->IsActiveSelf());
}

void HighlightedPieces::Draw(DrawList& list, const Affine&, const Rect&) {
  // Needs a HighlightModule on its own object or above it, and gives that module's lifted pieces
  // their turn while the canvas is drawn.
  Object().GetComponentInParents<HighlightModule>()->DrawLiftedPieces(list);
}
