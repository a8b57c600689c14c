// The tutorial's spotlight. It darkens the screen, lifts chosen widgets or pieces of the world above
// the darkness, and decides which touches get through.
#pragma once

#include <string>
#include <vector>

#include "base/collections.h"
#include "framework/ui/ui_manager.h"
#include "host/widgets/widget.h"

class Image;
class Raycaster;
class SortingGroup;

// Marks a widget that can be highlighted. Only those that exist when the UI starts count, and of two
// with one id the earlier in the hierarchy.
class UIHighlighter : public SceneComponent {
 public:
  static void Describe(Description<UIHighlighter>& d);

  const std::string& ID() const { return id; }
  // With `raycast` it still takes touches.
  void Highlight(bool raycast);
  void RemoveHighlight();

 private:
  std::string id;
  Ref<Canvas> canvas;
  Ref<Raycaster> raycaster;
};

class HighlightModule : public UIModule, public IRaycastFilter {
 public:
  static void Describe(Description<HighlightModule>& d);

  void Initialize() override;
  void Destroy() override {}

  // An unknown id changes nothing.
  void AddHighlight(const std::string& id, bool raycast, bool darken);
  void RemoveHighlight(const std::string& id);

  void HighlightTiles(const std::vector<Vector2Int>& positions);
  // Lifts the views of the entities with these config ids, or else marks the cells they stand on.
  void HighlightPieces(const std::vector<std::string>& pieceIds, bool useSortingOrder);
  void RemoveBoardHighlight();

  // Touches pass only through the marks of highlighted cells.
  bool IsRaycastLocationValid(Vector2 screenPoint, const Camera* eventCamera) const override;

  void DrawLiftedPieces(DrawList& list) const;

 private:
  struct LiftedPiece {
    Ref<SceneObject> view;
    // Null when the view has a group of its own.
    Ref<SortingGroup> addedGroup;
  };

  void Lift(SceneObject& view);
  void MarkCell(Vector2Int cell);
  void ShowBoardHighlight();
  void UpdateOverlay();

  Ref<Canvas> canvas;
  Ref<SceneObject> parent;
  Ref<SceneObject> dark;
  Ref<Image> image;
  // The marks of cells, under keys such as "(3, 4)".
  OrderedMap<std::string, Ref<SceneObject>> objects;

  OrderedMap<std::string, Ref<UIHighlighter>> highlighters;
  std::vector<Ref<UIHighlighter>> activeUiHighlights;
  std::vector<LiftedPiece> sortingGroups;
  bool isBoardHighlighted = false;
};

// The world is drawn before any canvas, so the lifted pieces are drawn a second time where this stands.
class HighlightedPieces : public Widget {
 public:
  void Draw(DrawList& list, const Affine& toWorld, const Rect& area) override;
};
