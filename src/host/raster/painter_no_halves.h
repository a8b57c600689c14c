// For a set of instructions whose rows read no windows of half a vector: painter_paths.cpp includes this
// file inside the namespace of each such set, after its `kLanes`. Hence no include guard.
constexpr int kHalfWindow = 0;
struct Halves {};
inline Halves LoadHalves(const Pixel*, const Pixel*) { return {}; }
inline bool IsClear(Halves) { return false; }
struct HalfColumns {};
inline HalfColumns ColumnsOfHalves(const int32_t*, const int32_t*, const int32_t*) { return {}; }
inline auto PickBeside(Halves, HalfColumns) {
  using Pixels = Pixel __attribute__((vector_size(kLanes * sizeof(Pixel))));
  return std::pair{Pixels{}, Pixels{}};
}
