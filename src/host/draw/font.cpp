#include "host/draw/font.h"

#include <fmt/format.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_OUTLINE_H
#include FT_STROKER_H
#include <hb.h>
#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include <unordered_map>

#include "base/collections.h"
#include "base/math.h"
#include "base/process_state.h"
#include "host/assets.h"
#include "host/draw/font_finder.h"
#include "host/log.h"
#include "host/raster/quad.h"

namespace Font {
namespace {

// The box that stands for a letter no installed face holds, in units of the font size. It is as
// tall as the capitals.
constexpr float kBoxLeft = 0.08f;
constexpr float kBoxWidth = 0.46f;
constexpr float kBoxStroke = 0.08f;

// A face lighter than bold is thickened by this share of the size, and its letters move apart by as
// much, so that it stands beside the game's font.
constexpr float kBoldening = 0.04f;
// A long session of typing every sort of text forgets which face it chose for each grapheme, all at
// once, when the graphemes it remembers hold this many characters.
constexpr size_t kMostChosenCharacters = 1 << 14;
// FreeType counts in 64ths of a pixel.
constexpr float kSubpixels = 64;

// Joiners, marks of direction and selectors of variants steer their neighbours and show nothing.
bool IsInvisible(char32_t code) {
  return code == 0xad || code == 0x34f || (code >= 0x180b && code <= 0x180f) || (code >= 0x200b && code <= 0x200f) ||
         (code >= 0x202a && code <= 0x202e) || (code >= 0x2060 && code <= 0x206f) ||
         (code >= 0xfe00 && code <= 0xfe0f) || code == 0xfeff || (code >= 0xe0000 && code <= 0xe0fff);
}

// A grapheme that asks for its picture in colour: an emoji style selector, a keycap, a skin tone, a
// flag or a subdivision's tags.
bool IsEmoji(std::u32string_view grapheme) {
  return std::ranges::any_of(grapheme, [](char32_t code) {
    return code == 0xfe0f || code == 0x20e3 || (code >= 0x1f3fb && code <= 0x1f3ff) ||
           (code >= 0x1f1e6 && code <= 0x1f1ff) || (code >= 0xe0020 && code <= 0xe007f);
  });
}

// The text selector asks for a pictograph as a letter in the text's colour.
bool AsksForText(std::u32string_view grapheme) { return grapheme.find(U'\ufe0e') != grapheme.npos; }

// The letters as they were written, then composed and decomposed where either differs. A face shapes
// a letter from whichever form it holds: jamo typed one by one become the syllable that a face of
// Korean holds whole, and a Latin letter that the game's face lacks whole becomes a letter and a
// mark that it holds.
std::vector<std::u32string> EquivalentForms(const std::u32string& codes) {
  std::vector<std::u32string> forms{codes};
  UErrorCode status = U_ZERO_ERROR;
  const icu::UnicodeString written =
      icu::UnicodeString::fromUTF32(reinterpret_cast<const UChar32*>(codes.data()), static_cast<int32_t>(codes.size()));
  for (const icu::Normalizer2* normalizer :
       {icu::Normalizer2::getNFCInstance(status), icu::Normalizer2::getNFDInstance(status)}) {
    if (U_FAILURE(status)) break;
    const icu::UnicodeString form = normalizer->normalize(written, status);
    if (U_FAILURE(status) || form == written) continue;
    std::u32string& added = forms.emplace_back(static_cast<size_t>(form.countChar32()), U'\0');
    form.toUTF32(reinterpret_cast<UChar32*>(added.data()), static_cast<int32_t>(added.size()), status);
  }
  return forms;
}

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
    const float centre = (static_cast<float>(i) + QuadRules::kCentre) / scale - QuadRules::kCentre;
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
      grown.Row(y)[x] = WhiteAt(static_cast<Pixel>(RoundToInt(alpha)));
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

// A FreeType bitmap as premultiplied pixels: grey levels as white, colour as it is. Absent when it
// holds no pixels, as a colour face's picture of a joiner or a selector does.
std::optional<Texture> FromBitmap(const FT_Bitmap& bitmap) {
  if (bitmap.width == 0 || bitmap.rows == 0 || !bitmap.buffer) return std::nullopt;
  Texture texture(Vector2Int(bitmap.width, bitmap.rows));
  for (int y = 0; y < texture.Height(); ++y) {
    const unsigned char* source = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
    Pixel* row = texture.Row(y);
    for (int x = 0; x < texture.Width(); ++x) {
      switch (bitmap.pixel_mode) {
        case FT_PIXEL_MODE_BGRA: {
          const unsigned char* bgra = source + 4 * x;
          row[x] = Pixel{bgra[3]} << 24 | Pixel{bgra[2]} << 16 | Pixel{bgra[1]} << 8 | bgra[0];
          break;
        }
        case FT_PIXEL_MODE_MONO: row[x] = (source[x / 8] >> (7 - x % 8) & 1) ? 0xffffffff : 0; break;
        default: row[x] = WhiteAt(source[x]);
      }
    }
  }
  return texture;
}

class FreeTypeLibrary {
 public:
  FreeTypeLibrary() {
    if (FT_Init_FreeType(&library) != 0) throw std::runtime_error("The font rasteriser cannot start");
    FT_Stroker_New(library, &stroker);
  }
  FreeTypeLibrary(const FreeTypeLibrary&) = delete;
  ~FreeTypeLibrary() {
    FT_Stroker_Done(stroker);
    FT_Done_FreeType(library);
  }

  FT_Library library = nullptr;
  // Draws the band of an outline around a glyph.
  FT_Stroker stroker = nullptr;
};

// One face, open twice: to FreeType, which rasterises its glyphs, and to HarfBuzz, which shapes text
// into them in units of its em. A face of pictures has them in one size only, and they are resized
// here.
class Typeface {
 public:
  // The game's own face, from the bytes of its file.
  Typeface(FreeTypeLibrary& freeType, std::string fileBytes) : freeType(freeType), bytes(std::move(fileBytes)) {
    FT_New_Memory_Face(freeType.library, reinterpret_cast<const FT_Byte*>(bytes.data()),
                       static_cast<FT_Long>(bytes.size()), 0, &face);
    Open("Fonts/Main",
         hb_blob_create(bytes.data(), static_cast<unsigned>(bytes.size()), HB_MEMORY_MODE_READONLY, nullptr, nullptr));
  }
  Typeface(FreeTypeLibrary& freeType, FaceFile faceFile) : freeType(freeType), file(std::move(faceFile)) {
    FT_New_Face(freeType.library, file.path.c_str(), file.index, &face);
    Open(file.path, hb_blob_create_from_file_or_fail(file.path.c_str()));
  }
  Typeface(const Typeface&) = delete;
  ~Typeface() {
    hb_font_destroy(font);
    if (face) FT_Done_Face(face);
  }

  bool Has(char32_t code) const { return FT_Get_Char_Index(face, code) != 0; }

  // The top of the glyph for the code, in units of the em.
  float TopOf(char32_t code) const {
    if (FT_Load_Char(face, code, FT_LOAD_NO_SCALE) != 0) return 0;
    return static_cast<float>(face->glyph->metrics.horiBearingY) / static_cast<float>(face->units_per_EM);
  }

  void Shape(int number, hb_buffer_t* buffer, std::vector<ShapedGlyph>& glyphs) const {
    hb_shape(font, buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
    const float toEm = 1 / static_cast<float>(hb_face_get_upem(hb_font_get_face(font)));
    const float widening = file.isLight ? kBoldening : 0;
    for (unsigned i = 0; i < count; ++i) {
      const float advance = static_cast<float>(positions[i].x_advance) * toEm;
      glyphs.push_back({static_cast<GlyphId>(number) << kFaceShift | infos[i].codepoint, infos[i].cluster,
                        advance > 0 ? advance + widening : advance,
                        Vector2(positions[i].x_offset, positions[i].y_offset) * toEm});
    }
  }

  std::optional<Picture> Print(unsigned glyph, int pixels, int outline, bool silhouette) {
    return file.hasOutlines ? PrintOutline(glyph, pixels, outline) : PrintPicture(glyph, pixels, outline, silhouette);
  }

 private:
  void Open(std::string_view name, hb_blob_t* blob) {
    if (blob) {
      hb_face_t* shapes = hb_face_create(blob, file.index);
      font = hb_font_create(shapes);
      hb_face_destroy(shapes);
      hb_blob_destroy(blob);
    }
    // HarfBuzz gives an empty face for a file that is not a font.
    if (!face || !font || hb_face_get_glyph_count(hb_font_get_face(font)) == 0) {
      hb_font_destroy(font);
      if (face) FT_Done_Face(face);
      throw std::runtime_error(fmt::format("The font \"{}\" cannot be opened", name));
    }
    if (!file.hasOutlines && face->num_fixed_sizes > 0) {
      FT_Select_Size(face, 0);
      strikePixels = static_cast<float>(face->available_sizes[0].y_ppem) / kSubpixels;
    }
    if (strikePixels <= 0) strikePixels = file.strikePixels > 0 ? file.strikePixels : 1;
  }

  std::optional<Picture> PrintOutline(unsigned index, int pixels, int outline) {
    FT_Set_Pixel_Sizes(face, 0, pixels);
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0 ||
        face->glyph->format != FT_GLYPH_FORMAT_OUTLINE || face->glyph->outline.n_points == 0)
      return std::nullopt;
    if (file.isLight) FT_Outline_Embolden(&face->glyph->outline, RoundToInt(kBoldening * pixels * kSubpixels));

    FT_Glyph glyph = nullptr;
    if (FT_Get_Glyph(face->glyph, &glyph) != 0) return std::nullopt;
    if (outline > 0) {
      FT_Stroker_Set(freeType.stroker, RoundToInt(outline * kSubpixels), FT_STROKER_LINECAP_ROUND,
                     FT_STROKER_LINEJOIN_ROUND, 0);
      FT_Glyph_StrokeBorder(&glyph, freeType.stroker, false, true);
    }
    std::optional<Picture> picture;
    if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, true) == 0) {
      const auto* bitmap = reinterpret_cast<FT_BitmapGlyph>(glyph);
      const std::optional<Texture> whole = FromBitmap(bitmap->bitmap);
      if (whole) picture = Trimmed(*whole, {-bitmap->left, bitmap->top});
    }
    FT_Done_Glyph(glyph);
    return picture;
  }

  std::optional<Picture> PrintPicture(unsigned index, int pixels, int outline, bool silhouette) {
    if (FT_Load_Glyph(face, index, FT_LOAD_COLOR) != 0 ||
        (face->glyph->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0))
      return std::nullopt;
    const std::optional<Texture> picked = FromBitmap(face->glyph->bitmap);
    if (!picked) return std::nullopt;
    const Texture& strike = *picked;
    const Vector2 pen(-face->glyph->bitmap_left, face->glyph->bitmap_top);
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

  FreeTypeLibrary& freeType;
  const std::string bytes;
  const FaceFile file;
  FT_Face face = nullptr;
  hb_font_t* font = nullptr;
  float strikePixels = 0;
};

// The game's face and the fallbacks that its texts have needed so far. A fallback is found and opened
// on the first grapheme that needs it. Faces are numbered in the order they opened, the game's first.
class Faces {
 public:
  Faces()
      : main(std::make_unique<Typeface>(freeType,
                                        Require(Assets::LoadText("Fonts/Main", ".otf"), "The font \"Fonts/Main\""))),
        buffer(hb_buffer_create()) {
    capHeight = main->TopOf('H');
    opened.push_back(main.get());
    finder.ReadAhead();
  }
  Faces(const Faces&) = delete;
  ~Faces() { hb_buffer_destroy(buffer); }

  std::optional<int> For(std::u32string_view grapheme) {
    std::u32string shown;
    for (char32_t code : grapheme) {
      if (!IsInvisible(code)) shown.push_back(code);
    }
    const bool isEmoji = IsEmoji(grapheme);
    const auto isMain = [&](const std::u32string& codes) {
      return !isEmoji && std::ranges::all_of(codes, [&](char32_t code) { return main->Has(code); });
    };
    if (shown.empty() || isMain(shown)) return 0;

    const auto known = chosen.find(std::u32string(grapheme));
    if (known != chosen.end()) return known->second;
    if (chosenCharacters + grapheme.size() > kMostChosenCharacters) {
      chosen.clear();
      chosenCharacters = 0;
    }
    chosenCharacters += grapheme.size();
    const auto entry = chosen.emplace(grapheme, std::nullopt).first;
    const std::vector<std::u32string> forms = EquivalentForms(shown);
    if (std::ranges::any_of(forms, isMain)) return entry->second = 0;
    const Presentation presentation = isEmoji                 ? Presentation::Emoji
                                      : AsksForText(grapheme) ? Presentation::Text
                                                              : Presentation::Usual;
    // A face whose file would not open gives way to the next that holds the grapheme.
    Log::Guard([&] {
      std::vector<FaceFile> broken;
      while (!entry->second) {
        const std::optional<FaceFile> file = finder.Find(forms, presentation, broken);
        if (!file) return;
        entry->second = Opened(*file);
        if (!entry->second) broken.push_back(*file);
      }
    });
    return entry->second;
  }

  std::optional<int> HoldingAll(std::u32string_view letters) {
    const std::optional<int> face = For(letters);
    if (!face) return std::nullopt;
    std::u32string shown;
    for (char32_t code : letters) {
      if (!IsInvisible(code)) shown.push_back(code);
    }
    const Typeface& typeface = *opened.at(*face);
    const bool holdsAll = std::ranges::any_of(EquivalentForms(shown), [&](const std::u32string& form) {
      return std::ranges::all_of(form, [&](char32_t code) { return typeface.Has(code); });
    });
    return holdsAll ? face : std::nullopt;
  }

  void Shape(int face, uint32_t script, bool rightToLeft, std::u32string_view text, size_t first, size_t end,
             std::vector<ShapedGlyph>& glyphs) {
    ++shapedRuns;
    hb_buffer_clear_contents(buffer);
    hb_buffer_add_utf32(buffer, reinterpret_cast<const uint32_t*>(text.data()), static_cast<int>(text.size()),
                        static_cast<unsigned>(first), static_cast<int>(end - first));
    hb_buffer_set_direction(buffer, rightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
    hb_buffer_set_script(buffer, static_cast<hb_script_t>(script));
    hb_buffer_set_language(buffer, hb_language_get_default());
    hb_buffer_set_flags(buffer, static_cast<hb_buffer_flags_t>((first == 0 ? HB_BUFFER_FLAG_BOT : 0) |
                                                               (end == text.size() ? HB_BUFFER_FLAG_EOT : 0)));
    opened.at(face)->Shape(face, buffer, glyphs);
  }

  std::optional<Picture> Print(GlyphId glyph, int pixels, int outline, bool silhouette) {
    if (glyph == kObject) return std::nullopt;
    if (glyph == kBox) return Box(capHeight, pixels, outline);
    const size_t face = glyph >> kFaceShift;
    if (face >= opened.size()) return std::nullopt;
    return opened[face]->Print(glyph & ((1u << kFaceShift) - 1), pixels, outline, silhouette);
  }

  float capHeight = 0;
  int64_t shapedRuns = 0;
  FontFinder finder;

 private:
  // Absent for a file that would not open: a broken or vanished font is the system's trouble, not the
  // game's, and is told once as a warning.
  std::optional<int> Opened(const FaceFile& file) {
    for (const auto& [known, number] : fallbacks) {
      if (known == file) return number;
    }
    std::optional<int>& number = fallbacks.emplace_back(file, std::nullopt).second;
    try {
      faces.push_back(std::make_unique<Typeface>(freeType, file));
      number = static_cast<int>(opened.size());
      opened.push_back(faces.back().get());
    } catch (const std::runtime_error& error) {
      Log::Warning(error.what());
    }
    return number;
  }

  FreeTypeLibrary freeType;
  std::unique_ptr<Typeface> main;
  std::vector<std::unique_ptr<Typeface>> faces;
  std::vector<Typeface*> opened;
  std::vector<std::pair<FaceFile, std::optional<int>>> fallbacks;
  std::unordered_map<std::u32string, std::optional<int>> chosen;
  size_t chosenCharacters = 0;
  hb_buffer_t* buffer;
};

uint32_t BigEndianAt(std::string_view bytes, size_t offset) {
  uint32_t value = 0;
  for (size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<uint8_t>(bytes[offset + i]);
  return value;
}

// Whether every table that the file's directory lists lies within the file. A face cut short near its
// end still opens, and then draws some letters as nothing and sets others apart.
bool HoldsItsTables(std::string_view bytes) {
  constexpr size_t kHeader = 12;
  constexpr size_t kRecord = 16;
  constexpr uint32_t kCollection = 0x74746366;  // "ttcf": the first face's directory lies further on.
  if (bytes.size() < kHeader) return false;
  size_t directory = 0;
  if (BigEndianAt(bytes, 0) == kCollection) {
    if (bytes.size() < kHeader + 4) return false;
    directory = BigEndianAt(bytes, kHeader);
    if (directory > bytes.size() || bytes.size() - directory < kHeader) return false;
  }
  const size_t tables = BigEndianAt(bytes, directory + 4) >> 16;
  if ((bytes.size() - directory - kHeader) / kRecord < tables) return false;
  for (size_t table = 0; table < tables; ++table) {
    const size_t record = directory + kHeader + table * kRecord;
    const uint64_t end = uint64_t{BigEndianAt(bytes, record + 8)} + BigEndianAt(bytes, record + 12);
    if (end > bytes.size()) return false;
  }
  return true;
}

}  // namespace

bool IsFace(std::string fileBytes) {
  if (!HoldsItsTables(fileBytes)) return false;
  FreeTypeLibrary freeType;
  try {
    const Typeface face(freeType, std::move(fileBytes));
  } catch (const std::runtime_error&) {
    return false;
  }
  return true;
}

float CapHeight() { return ProcessState<Faces>().capHeight; }

void AwaitInstalledFaces() {
  Log::Guard([] { ProcessState<Faces>().finder.Await(); });
}
std::optional<int> FaceFor(std::u32string_view grapheme) { return ProcessState<Faces>().For(grapheme); }
std::optional<int> FaceHoldingAll(std::u32string_view letters) { return ProcessState<Faces>().HoldingAll(letters); }

void Shape(int face, uint32_t script, bool rightToLeft, std::u32string_view text, size_t first, size_t end,
           std::vector<ShapedGlyph>& glyphs) {
  ProcessState<Faces>().Shape(face, script, rightToLeft, text, first, end, glyphs);
}

int64_t ShapedRuns() { return ProcessState<Faces>().shapedRuns; }

std::optional<Picture> Rasterize(GlyphId glyph, int pixels, int outlinePixels, bool silhouette) {
  return ProcessState<Faces>().Print(glyph, pixels, outlinePixels, silhouette);
}

}  // namespace Font
