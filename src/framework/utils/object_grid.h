// A layered board of cells in which an object may cover a block, with listeners for single cells and for the whole
// board. ObjectGridBase holds everything that does not depend on what the cells contain.
#pragma once

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/vector.h"

class IObjectGridView;

class ObjectGridBase {
 public:
  using CellChangedDelegate = std::function<void(int layer, Vector2Int position)>;

  const std::shared_ptr<IObjectGridView>& View() const { return view; }
  Vector2Int Size() const { return gridSize; }

  // The cells of a block, row by row.
  static std::vector<Vector2Int> GetGridPositions(Vector2Int position, Vector2Int size);
  bool Validate(int layer, Vector2Int position) const { return ValidateLayer(layer) && ValidatePosition(position); }
  bool ValidateLayer(int layer) const { return layer >= 0 && layer < layers; }
  bool ValidatePosition(Vector2Int position) const;

  // Adding gives the id to remove by. A cell outside the board throws std::out_of_range.
  std::string AddAnyListener(CellChangedDelegate callbackAction);
  void RemoveAnyListener(const std::string& id);
  std::string AddListener(int layer, Vector2Int position, CellChangedDelegate callbackAction);
  void RemoveListener(int layer, Vector2Int position, const std::string& id);

  // These throw std::logic_error when a listener changes the list that is being called.
  void DispatchCellChanged(int layer, Vector2Int position);
  void DispatchAnyCellChanged(int layer, Vector2Int position);

 protected:
  ObjectGridBase(int layers, Vector2Int gridSize, std::shared_ptr<IObjectGridView> view);

  size_t CellCount() const { return listenerGrid.size(); }
  size_t IndexOf(int layer, Vector2Int position) const;
  bool Fits(int layer, const std::vector<Vector2Int>& footprint) const;

 private:
  class Listeners {
   public:
    std::string Add(CellChangedDelegate callback);
    void Remove(const std::string& id);
    void Call(int layer, Vector2Int position);

   private:
    std::vector<std::pair<std::string, CellChangedDelegate>> entries;
    size_t edits = 0;
  };

  std::vector<Listeners> listenerGrid;
  Listeners anyListeners;
  const int layers;
  const Vector2Int gridSize;
  const std::shared_ptr<IObjectGridView> view;
};

// T is a pointer of some kind; null is an empty cell.
template <class T>
class ObjectGrid : public ObjectGridBase {
 public:
  ObjectGrid(int layers, Vector2Int gridSize, std::shared_ptr<IObjectGridView> view)
      : ObjectGridBase(layers, gridSize, std::move(view)), grid(CellCount()) {}

  // Changes nothing unless the whole block is on the board and empty.
  bool TrySet(int layer, Vector2Int position, Vector2Int size, T obj) {
    if (!IsEmpty(layer, position, size)) return false;
    for (const Vector2Int cell : GetGridPositions(position, size)) Exchange(layer, cell, obj);
    return true;
  }

  bool IsEmpty(int layer, Vector2Int position, Vector2Int objSize) const {
    const auto footprint = GetGridPositions(position, objSize);
    return Fits(layer, footprint) &&
           std::ranges::none_of(footprint, [&](Vector2Int cell) { return static_cast<bool>(Get(layer, cell)); });
  }

  T Get(int layer, Vector2Int position) const {
    return Validate(layer, position) ? grid[IndexOf(layer, position)] : T{};
  }

  // Empties the block and gives what its last cell held.
  T Remove(int layer, Vector2Int position, Vector2Int size) {
    const auto footprint = GetGridPositions(position, size);
    T removed{};
    if (!Fits(layer, footprint)) return removed;
    for (const Vector2Int cell : footprint) removed = Exchange(layer, cell, T{});
    return removed;
  }

 private:
  T Exchange(int layer, Vector2Int cell, const T& obj) {
    T previous = std::exchange(grid[IndexOf(layer, cell)], obj);
    DispatchCellChanged(layer, cell);
    DispatchAnyCellChanged(layer, cell);
    return previous;
  }

  std::vector<T> grid;
};
