#include "host/draw/font.h"

#include <SDL2/SDL_ttf.h>
#include <fmt/format.h>
#include <utf8cpp/utf8.h>

#include <unordered_map>

#include "base/collections.h"
#include "base/math.h"
#include "base/process_state.h"
#include "host/assets.h"
#include "host/draw/font_finder.h"
#include "host/draw/sdl_pointers.h"
#include "host/log.h"

namespace Font {
namespace {

// Large enough that whole pixels are fine measures.
constexpr int kMeasuringSize = 1000;
// A long session of typing every sort of text forgets the pairs it measured and starts again.
constexpr size_t kMostAdvances = 1 << 16;

// The box that stands for a character no installed face holds, in units of the font size. It is
// as tall as the capitals.
constexpr float kBoxAdvance = 0.62f;
constexpr float kBoxLeft = 0.08f;
constexpr float kBoxWidth = 0.46f;
constexpr float kBoxStroke = 0.08f;

// A mark whose ink starts above this share of the small letters' height belongs above its letter.
constexpr float kAboveMarkFrom = 0.5f;

// Joiners, marks of direction and selectors of variants steer their neighbours and show nothing.
bool IsInvisible(char32_t code) {
  return code == 0xad || code == 0x34f || (code >= 0x180b && code <= 0x180f) || (code >= 0x200b && code <= 0x200f) ||
         (code >= 0x202a && code <= 0x202e) || (code >= 0x2060 && code <= 0x206f) ||
         (code >= 0xfe00 && code <= 0xfe0f) || code == 0xfeff || (code >= 0xe0000 && code <= 0xe0fff);
}

class TtfSession {
 public:
  TtfSession() {
    if (TTF_Init() != 0) throw std::runtime_error(SDL_GetError());
  }
  TtfSession(const TtfSession&) = delete;
  ~TtfSession() { TTF_Quit(); }
};

// The part of the picture that holds anything; `pen` is where the pen stands in it.
std::optional<Picture> Trimmed(const Texture& whole, Vector2Int pen) {
  Vector2Int min = whole.Size(), max{};
  for (int y = 0; y < whole.Height(); ++y) {
    const Pixel* row = whole.Row(y);
    int first = 0, end = whole.Width();
    while (first < end && row[first] == 0) ++first;
    while (first < end && row[end - 1] == 0) --end;
    if (first == end) continue;
    min = glm::min(min, {first, y});
    max = glm::max(max, {end, y + 1});
  }
  if (min.x >= max.x) return std::nullopt;

  // A clear rim lets the edges fade when the glyph lies between pixels.
  min -= 1;
  max += 1;
  Picture picture{Texture(max - min), {min.x - pen.x, pen.y - min.y}};
  picture.texture.Paste(whole, -min);
  return picture;
}

// The source pixels that one pixel of a resized picture mixes along one side, and how much of each.
struct Taps {
  int first = 0;
  std::vector<float> weights;
};

// A tent one pixel of the coarser picture wide on either side: it averages what shrinks and blends
// between the pixels of what grows. Beyond the edge lies nothing, so the edges fade.
std::vector<Taps> TapsFor(int from, int to) {
  const float scale = static_cast<float>(to) / static_cast<float>(from);
  const float radius = std::max(1.0f, 1 / scale);
  std::vector<Taps> all(to);
  for (int i = 0; i < to; ++i) {
    const float centre = (static_cast<float>(i) + 0.5f) / scale - 0.5f;
    Taps& taps = all[i];
    taps.first = CeilToInt(centre - radius);
    float total = 0;
    for (int j = taps.first; j <= FloorToInt(centre + radius); ++j) {
      total += taps.weights.emplace_back(std::max(0.0f, 1 - std::abs(static_cast<float>(j) - centre) / radius));
    }
    for (float& weight : taps.weights) weight /= total;
  }
  return all;
}

glm::vec4 Channels(Pixel pixel) { return {pixel >> 24 & 0xff, pixel >> 16 & 0xff, pixel >> 8 & 0xff, pixel & 0xff}; }

Pixel Packed(glm::vec4 channels) {
  const auto byte = [](float channel) { return static_cast<Pixel>(Clamp(RoundToInt(channel), 0, 255)); };
  const Pixel alpha = byte(channels[0]);
  // Premultiplied colour never exceeds its alpha.
  const auto colour = [&](float channel) { return std::min(byte(channel), alpha); };
  return alpha << 24 | colour(channels[1]) << 16 | colour(channels[2]) << 8 | colour(channels[3]);
}

Texture Resampled(const Texture& from, float scale) {
  const Vector2Int size = glm::max(Vector2Int(glm::round(Vector2(from.Size()) * scale)), 1);
  if (size == from.Size()) {
    Texture same(size);
    same.Paste(from, {0, 0});
    return same;
  }
  const std::vector<Taps> across = TapsFor(from.Width(), size.x), down = TapsFor(from.Height(), size.y);

  std::vector<glm::vec4> rows(static_cast<size_t>(size.x) * from.Height());
  for (int y = 0; y < from.Height(); ++y) {
    const Pixel* row = from.Row(y);
    for (int x = 0; x < size.x; ++x) {
      glm::vec4 sum{};
      for (size_t tap = 0; tap < across[x].weights.size(); ++tap) {
        const int source = across[x].first + static_cast<int>(tap);
        if (source >= 0 && source < from.Width()) sum += Channels(row[source]) * across[x].weights[tap];
      }
      rows[static_cast<size_t>(y) * size.x + x] = sum;
    }
  }
  Texture to(size);
  for (int y = 0; y < size.y; ++y) {
    Pixel* row = to.Row(y);
    for (int x = 0; x < size.x; ++x) {
      glm::vec4 sum{};
      for (size_t tap = 0; tap < down[y].weights.size(); ++tap) {
        const int source = down[y].first + static_cast<int>(tap);
        if (source >= 0 && source < from.Height())
          sum += rows[static_cast<size_t>(source) * size.x + x] * down[y].weights[tap];
      }
      row[x] = Packed(sum);
    }
  }
  return to;
}

// The shape in white, widened by `radius` pixels on every side with a soft edge, inside a clear
// margin of `margin` pixels.
Texture Grown(const Texture& shape, float radius, int margin) {
  const int reach = CeilToInt(radius + 0.5f);
  std::vector<float> disc;
  for (int dy = -reach; dy <= reach; ++dy) {
    for (int dx = -reach; dx <= reach; ++dx) disc.push_back(Clamp01(radius + 0.5f - std::hypot(dx, dy)));
  }

  Texture grown(shape.Size() + 2 * margin);
  for (int y = 0; y < grown.Height(); ++y) {
    for (int x = 0; x < grown.Width(); ++x) {
      float alpha = 0;
      for (int dy = -reach; dy <= reach; ++dy) {
        const int sy = y - margin + dy;
        if (sy < 0 || sy >= shape.Height()) continue;
        const Pixel* row = shape.Row(sy);
        const float* weights = &disc[static_cast<size_t>(dy + reach) * (2 * reach + 1)];
        for (int dx = -reach; dx <= reach; ++dx) {
          const int sx = x - margin + dx;
          if (sx >= 0 && sx < shape.Width())
            alpha = std::max(alpha, static_cast<float>(row[sx] >> 24) * weights[dx + reach]);
        }
      }
      grown.Row(y)[x] = static_cast<Pixel>(RoundToInt(alpha)) * 0x01010101;
    }
  }
  return grown;
}

// An empty frame as tall as the capitals, white, and thickened by the outline for the band beneath.
Picture Box(float capHeight, int pixels, int outline) {
  const int width = std::max(RoundToInt(kBoxWidth * static_cast<float>(pixels)), 3);
  const int height = std::max(RoundToInt(capHeight * static_cast<float>(pixels)), 3);
  const int stroke = std::max(RoundToInt(kBoxStroke * static_cast<float>(pixels)), 1);
  const Vector2Int holeStart{stroke + 2 * outline, stroke + 2 * outline};
  const Vector2Int holeEnd{width - stroke, height - stroke};

  Picture picture{Texture(Vector2Int{width, height} + 2 * outline),
                  {RoundToInt(kBoxLeft * static_cast<float>(pixels)) - outline, height + outline}};
  for (int y = 0; y < picture.texture.Height(); ++y) {
    for (int x = 0; x < picture.texture.Width(); ++x) {
      const bool inHole = x >= holeStart.x && x < holeEnd.x && y >= holeStart.y && y < holeEnd.y;
      if (!inHole) picture.texture.Row(y)[x] = 0xffffffff;
    }
  }
  return picture;
}

// One face, opened twice: at a fixed large size to measure, and at whatever size is asked to print.
// A face of pictures has them in one size only, and they are resized here.
class Typeface {
 public:
  // The game's own face, from the bytes of its file.
  explicit Typeface(std::string bytes) : bytes(std::move(bytes)) { Open(); }
  explicit Typeface(FaceFile file) : file(std::move(file)) { Open(); }
  Typeface(const Typeface&) = delete;
  ~Typeface() {
    if (press != ruler) TTF_CloseFont(press);
    TTF_CloseFont(ruler);
  }

  bool Has(char32_t code) const { return TTF_GlyphIsProvided32(ruler, code) != 0; }

  float TopOf(char32_t code) const {
    int top = 0;
    TTF_GlyphMetrics32(ruler, code, nullptr, nullptr, nullptr, &top, nullptr);
    return static_cast<float>(top) / EmPixels();
  }

  Rect Ink(char32_t code) const {
    int left = 0, right = 0, bottom = 0, top = 0;
    TTF_GlyphMetrics32(ruler, code, &left, &right, &bottom, &top, nullptr);
    return Rect::FromCorners(Vector2(left, bottom) / EmPixels(), Vector2(right, top) / EmPixels());
  }

  // The top of the small letters, which the face's marks are drawn to stand on; 0 in a face of none.
  float SmallLetterTop() const { return smallLetterTop; }

  // How far the pen moves past the character on its own.
  float Advance(char32_t code) const {
    int advance = 0;
    TTF_GlyphMetrics32(ruler, code, nullptr, nullptr, nullptr, nullptr, &advance);
    return static_cast<float>(advance) / EmPixels();
  }

  // Shaped, which applies the face's kerning.
  float Width(const std::u32string& text) const {
    int width = 0;
    TTF_SizeUTF8(ruler, utf8::utf32to8(text).c_str(), &width, nullptr);
    return static_cast<float>(width) / EmPixels();
  }

  std::optional<Picture> Print(char32_t code, int pixels, int outline, bool silhouette) {
    return file.hasOutlines ? PrintOutline(code, pixels, outline) : PrintPicture(code, pixels, outline, silhouette);
  }

 private:
  void Open() {
    ruler = OpenAt(kMeasuringSize);
    try {
      press = file.hasOutlines ? OpenAt(kMeasuringSize) : ruler;
    } catch (const std::runtime_error&) {
      TTF_CloseFont(ruler);
      throw;
    }
    TTF_SetFontHinting(ruler, TTF_HINTING_NONE);
    TTF_SetFontHinting(press, TTF_HINTING_NONE);
    if (file.isLight) {
      TTF_SetFontStyle(ruler, TTF_STYLE_BOLD);
      TTF_SetFontStyle(press, TTF_STYLE_BOLD);
    }
    // A face of pictures that does not tell their size is taken to be as tall as its lines.
    strikePixels = file.strikePixels > 0 ? file.strikePixels : static_cast<float>(TTF_FontHeight(ruler));
    smallLetterTop = Has('x') ? TopOf('x') : 0;
  }

  TTF_Font* OpenAt(int size) const {
    TTF_Font* font = bytes.empty()
                         ? TTF_OpenFontIndex(file.path.c_str(), size, file.index)
                         : TTF_OpenFontRW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1, size);
    const std::string_view name = bytes.empty() ? std::string_view(file.path) : "Fonts/Main";
    if (!font) throw std::runtime_error(fmt::format("The font \"{}\" cannot be opened: {}", name, SDL_GetError()));
    return font;
  }

  float EmPixels() const { return file.hasOutlines ? kMeasuringSize : strikePixels; }

  std::optional<Picture> PrintOutline(char32_t code, int pixels, int outline) {
    TTF_SetFontOutline(press, 0);
    TTF_SetFontSize(press, pixels);
    int left = 0, top = 0;
    TTF_GlyphMetrics32(press, code, &left, nullptr, nullptr, &top, nullptr);
    // The surface grows to hold what reaches left of the pen or above the line.
    const Vector2Int pen{outline + std::max(-left, 0), outline + std::max(TTF_FontAscent(press), top)};

    TTF_SetFontOutline(press, outline);
    const SdlPointer<SDL_Surface> surface(TTF_RenderGlyph32_Blended(press, code, {255, 255, 255, 255}));
    return surface ? Trimmed(Texture(*surface), pen) : std::nullopt;
  }

  std::optional<Picture> PrintPicture(char32_t code, int pixels, int outline, bool silhouette) {
    int left = 0, top = 0;
    TTF_GlyphMetrics32(press, code, &left, nullptr, nullptr, &top, nullptr);
    const SdlPointer<SDL_Surface> surface(TTF_RenderGlyph32_Blended(press, code, {255, 255, 255, 255}));
    if (!surface) return std::nullopt;
    const Texture strike(*surface);
    const Vector2 pen(std::max(-left, 0), std::max(TTF_FontAscent(press), top));
    const float scale = static_cast<float>(pixels) / strikePixels;

    if (outline == 0) {
      Texture sized = Resampled(strike, scale);
      if (silhouette || !file.isColour) Whiten(sized);
      std::optional<Picture> picture = Trimmed(sized, Vector2Int(glm::round(pen * scale)));
      if (picture) picture->isColour = file.isColour && !silhouette;
      return picture;
    }
    // The band is grown around the shape at the size it is drawn, or at the picture's own when that
    // is smaller, which keeps a large letter cheap.
    const float shapeScale = std::min(scale, 1.0f);
    Texture shape = Resampled(strike, shapeScale);
    const float radius = static_cast<float>(outline) * shapeScale / scale;
    const int margin = CeilToInt(radius) + 1;
    const float rest = scale / shapeScale;
    const Texture band = Resampled(Grown(shape, radius, margin), rest);
    return Trimmed(band, Vector2Int(glm::round((pen * shapeScale + static_cast<float>(margin)) * rest)));
  }

  const std::string bytes;
  const FaceFile file;
  TTF_Font* ruler = nullptr;
  TTF_Font* press = nullptr;
  float strikePixels = 0;
  float smallLetterTop = 0;
};

// The game's face and the fallbacks that its texts have needed so far. A fallback is found and opened
// on the first character that needs it.
class Faces {
 public:
  Faces() : main(Require(Assets::LoadText("Fonts/Main", ".otf"), "The font \"Fonts/Main\"")) {
    capHeight = main.TopOf('H');
  }

  // Null when no installed face holds the character.
  Typeface* For(char32_t code) {
    if (main.Has(code)) return &main;
    const auto [entry, isNew] = chosen.try_emplace(code, nullptr);
    if (!isNew) return entry->second;
    // A face whose file would not open gives way to the next that holds the character.
    Log::Guard([&] {
      std::vector<FaceFile> broken;
      while (!entry->second) {
        const std::optional<FaceFile> file = finder.Find(code, broken);
        if (!file) return;
        entry->second = Opened(*file);
        if (!entry->second) broken.push_back(*file);
      }
    });
    return entry->second;
  }

  float Advance(char32_t code, char32_t next) {
    if (advances.size() >= kMostAdvances) advances.clear();
    const auto [entry, isNew] = advances.try_emplace(uint64_t{code} << 32 | next);
    if (isNew) entry->second = Measured(code, next);
    return entry->second;
  }

  Rect Ink(char32_t code) {
    if (IsInvisible(code)) return {};
    const Typeface* face = For(code);
    return face ? face->Ink(code) : Rect{{kBoxLeft, 0}, {kBoxWidth, capHeight}};
  }

  bool IsMark(char32_t code) {
    // The measured advance is kept, and is 0 for nothing but marks and what shows nothing.
    if (IsInvisible(code) || Advance(code, 0) != 0) return false;
    const Typeface* face = For(code);
    return face && face->Ink(code).size.x > 0;
  }

  // Without the tables that place each mark on each letter, a mark is centred over its letter. A
  // face draws its marks for one of its small letters: what stands taller lifts those above, and
  // what reaches below the line lowers those beneath. A face of other scripts, with no small
  // letters, places its marks for its own letters already.
  Vector2 MarkShift(char32_t mark, const Rect& base) {
    const Typeface* face = For(mark);
    if (!face || face->SmallLetterTop() <= 0 || base.size.x <= 0) return {};
    const Rect ink = face->Ink(mark);
    float lift = 0;
    if (ink.Min().y >= face->SmallLetterTop() * kAboveMarkFrom) {
      lift = std::max(base.Max().y - face->SmallLetterTop(), 0.0f);
    } else if (ink.Max().y <= 0) {
      lift = std::min(base.Min().y, 0.0f);
    }
    return {base.Center().x - ink.Center().x, lift};
  }

  std::optional<Picture> Print(char32_t code, int pixels, int outline, bool silhouette) {
    if (IsInvisible(code)) return std::nullopt;
    Typeface* face = For(code);
    return face ? face->Print(code, pixels, outline, silhouette) : Box(capHeight, pixels, outline);
  }

  float capHeight = 0;

 private:
  float Measured(char32_t code, char32_t next) {
    if (IsInvisible(code)) return 0;
    Typeface* face = For(code);
    if (!face) return kBoxAdvance;
    // A mark takes no room, though the measure of a text would count what it overhangs.
    if (face != &main || face->Advance(code) == 0) return face->Advance(code);
    // Only shaping a text applies the font's kerning, and only within one face and not onto a mark,
    // which would count its overhang. The bars keep overhanging letters out of the width.
    const bool kerns = next && main.Has(next) && main.Advance(next) != 0;
    return kerns ? main.Width({'|', code, next, '|'}) - main.Width({'|', next, '|'})
                 : main.Width({'|', code, '|'}) - main.Width(U"||");
  }

  // Null for a file that would not open: a broken or vanished font is the system's trouble, not the
  // game's, and is told once as a warning.
  Typeface* Opened(const FaceFile& file) {
    for (const auto& [known, face] : fallbacks) {
      if (known == file) return face.get();
    }
    std::unique_ptr<Typeface>& face = fallbacks.emplace_back(file, nullptr).second;
    try {
      face = std::make_unique<Typeface>(file);
    } catch (const std::runtime_error& error) {
      Log::Warning(error.what());
    }
    return face.get();
  }

  TtfSession ttf;
  Typeface main;
  FontFinder finder;
  std::vector<std::pair<FaceFile, std::unique_ptr<Typeface>>> fallbacks;
  std::unordered_map<char32_t, Typeface*> chosen;
  std::unordered_map<uint64_t, float> advances;
};

}  // namespace

float CapHeight() { return ProcessState<Faces>().capHeight; }
float Advance(char32_t code, char32_t next) { return ProcessState<Faces>().Advance(code, next); }
Rect Ink(char32_t code) { return ProcessState<Faces>().Ink(code); }
bool IsMark(char32_t code) { return ProcessState<Faces>().IsMark(code); }
Vector2 MarkShift(char32_t mark, const Rect& base) { return ProcessState<Faces>().MarkShift(mark, base); }

std::optional<Picture> Rasterize(char32_t code, int pixels, int outlinePixels, bool silhouette) {
  return ProcessState<Faces>().Print(code, pixels, outlinePixels, silhouette);
}

}  // namespace Font
