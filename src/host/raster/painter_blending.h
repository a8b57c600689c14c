// How the painter blends premultiplied colours, a channel at a time: written once for channels of any
// width, one in an integer or many in a vector. painter_kernels.h includes this file inside the
// namespace of each set of instructions, so that it is compiled for them; painter_paths.h, the
// painter's scalar steps and its plain reference in the tests include it inside a namespace of their
// own. Hence no include guard. Channels count to 255; weights, and the factors of tints and of alpha, count to 256.

// The weight that filtering gives the next texel from a place in texels with sixteen bits of fraction,
// one or a vector of them: the top eight bits of its fraction.
template <class Place>
[[gnu::always_inline]] constexpr Place WeightAt(Place place) {
  return place >> 8 & 0xff;
}

// `weight` of the way from one channel to another, rounded. The sum stays below 65536, so in lanes
// of sixteen bits the wrapping arithmetic of the difference is exact.
template <class Channel>
[[gnu::always_inline]] inline Channel MixChannel(Channel from, Channel to, Channel weight) {
  return ((from << 8) + (to - from) * weight + 128) >> 8;
}

// A channel tinted by a tint's channel: a tint of 255 keeps it as it is.
template <class Channel>
[[gnu::always_inline]] inline Channel TintChannel(Channel channel, Channel tint) {
  return channel * (tint + 1) >> 8;
}

// A premultiplied channel over the one beneath, `alpha` the upper pixel's: beneath shows through by
// what the alpha leaves of 256. `least(a, b)` gives the lesser of each pair, and holds the sum to 255,
// which rounding can pass.
template <class Channel, class Least>
[[gnu::always_inline]] inline Channel OverChannel(Channel upper, Channel beneath, Channel alpha, Least least) {
  return least(upper + (beneath * (256 - alpha) >> 8), Channel{} + 0xff);
}
