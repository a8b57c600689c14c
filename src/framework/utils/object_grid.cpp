/*
 * Keeps one listener list for each cell in a flat vector, laid out in the same order as the
 * contents in ObjectGrid, plus one list for the whole board. ObjectGrid checks a block here,
 * writes a cell, then dispatches to that cell's listeners and after them to the board's. Cell
 * access goes through IndexOf, which does the bounds check.
 */
#include "framework/utils/object_grid.h"

#include <stdexcept>

#include "framework/utils/grid_view.h"
#include "host/random.h"

ObjectGridBase::ObjectGridBase(int layers, Vector2Int gridSize, std::shared_ptr<IObjectGridView> view)
    : layers(layers), gridSize(gridSize), view(std::move(view)) {
  // Must come before the resize, where a negative size would turn into a huge unsigned one.
  if (layers < 0 || gridSize.x < 0 || gridSize.y < 0) throw std::invalid_argument("A grid's size cannot be negative");
  listenerGrid.resize(static_cast<size_t>(layers) * gridSize.x * gridSize.y);
}

// Position (2,1) with size (2,2) gives (2,1), (3,1), (2,2), (3,2). A size of zero or less gives no
// cells.
std::vector<Vector2Int> ObjectGridBase::GetGridPositions(Vector2Int position, Vector2Int size) {
  std::vector<Vector2Int> cells;
  for (int y = 0; y < size.y; ++y) {
    for (int x = 0; x < size.x; ++x) cells.push_back(position + Vector2Int{x, y});
  }
  return cells;
}

bool ObjectGridBase::ValidatePosition(Vector2Int position) const { return GridUtils::IsInBounds(gridSize, position); }

std::string ObjectGridBase::AddAnyListener(CellChangedDelegate callbackAction) {
  return anyListeners.Add(std::move(callbackAction));
}

void ObjectGridBase::RemoveAnyListener(const std::string& id) { anyListeners.Remove(id); }

std::string ObjectGridBase::AddListener(int layer, Vector2Int position, CellChangedDelegate callbackAction) {
  return listenerGrid[IndexOf(layer, position)].Add(std::move(callbackAction));
}

void ObjectGridBase::RemoveListener(int layer, Vector2Int position, const std::string& id) {
  listenerGrid[IndexOf(layer, position)].Remove(id);
}

void ObjectGridBase::DispatchCellChanged(int layer, Vector2Int position) {
  listenerGrid[IndexOf(layer, position)].Call(layer, position);
}

void ObjectGridBase::DispatchAnyCellChanged(int layer, Vector2Int position) { anyListeners.Call(layer, position); }

// On a board 4 wide and 3 high, cell (2,1) of layer 1 is (1 * 3 + 1) * 4 + 2 = 18.
size_t ObjectGridBase::IndexOf(int layer, Vector2Int position) const {
  if (!Validate(layer, position)) throw std::out_of_range("The cell is outside the grid");
  return (static_cast<size_t>(layer) * gridSize.y + position.y) * gridSize.x + position.x;
}

// An empty footprint fits on any valid layer.
bool ObjectGridBase::Fits(int layer, const std::vector<Vector2Int>& footprint) const {
  return ValidateLayer(layer) &&
         std::ranges::all_of(footprint, [this](Vector2Int cell) { return ValidatePosition(cell); });
}

std::string ObjectGridBase::Listeners::Add(CellChangedDelegate callback) {
  ++edits;
  return entries.emplace_back(NewGuid(), std::move(callback)).first;
}

void ObjectGridBase::Listeners::Remove(const std::string& id) {
  const auto found = std::ranges::find(entries, id, [](const auto& entry) { return entry.first; });
  // An unknown id is not an edit, so a listener may try one during a call without making Call
  // throw.
  if (found == entries.end()) return;
  entries.erase(found);
  ++edits;
}

// A copy is walked, so an edit cannot pull the running callback away. The counter only grows, so
// even an addition undone at once is noticed. The throw skips the remaining listeners but leaves
// the edit in place.
void ObjectGridBase::Listeners::Call(int layer, Vector2Int position) {
  const size_t editsBefore = edits;
  for (const auto& [id, callback] : std::vector(entries)) {
    callback(layer, position);
    if (edits != editsBefore) throw std::logic_error("The grid's listeners changed while they were being called");
  }
}
