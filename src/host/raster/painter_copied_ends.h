// For a set of instructions whose last pixels of a row are copied in and out of a whole vector:
// painter_paths.cpp includes this file inside the namespace of each such set, after its `kLanes`.
// Hence no include guard.

// The first `count` pixels, fewer than a vector's; the other lanes are clear.
inline auto LoadFirst(const Pixel* pixels, int count) {
  Pixel __attribute__((vector_size(kLanes * sizeof(Pixel)))) first{};
  std::memcpy(&first, pixels, count * sizeof(Pixel));
  return first;
}
inline void StoreFirst(Pixel* pixels, auto vector, int count) { std::memcpy(pixels, &vector, count * sizeof(Pixel)); }
