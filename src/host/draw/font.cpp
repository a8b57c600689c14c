#include "host/draw/font.h"

#include <SDL2/SDL_ttf.h>
#include <utf8cpp/utf8.h>

#include <unordered_map>

#include "base/collections.h"
#include "base/process_state.h"
#include "host/assets.h"
#include "host/draw/sdl_pointers.h"

namespace Font {
namespace {

// Large enough that whole pixels are fine measures.
constexpr int kMeasuringSize = 1000;

class Face {
 public:
  Face() : file(Require(Assets::LoadText("Fonts/Main", ".otf"), "The font \"Fonts/Main\"")) {
    if (TTF_Init() != 0) throw std::runtime_error(SDL_GetError());
    font = TTF_OpenFontRW(SDL_RWFromConstMem(file.data(), static_cast<int>(file.size())), 1, kMeasuringSize);
    if (!font) {
      TTF_Quit();
      throw std::runtime_error(SDL_GetError());
    }
    TTF_SetFontHinting(font, TTF_HINTING_NONE);
  }
  Face(const Face&) = delete;
  ~Face() {
    TTF_CloseFont(font);
    TTF_Quit();
  }

 protected:
  const std::string file;
  TTF_Font* font = nullptr;
};

class Ruler : Face {
 public:
  Ruler() {
    int top = 0;
    TTF_GlyphMetrics32(font, 'H', nullptr, nullptr, nullptr, &top, nullptr);
    capHeight = static_cast<float>(top) / kMeasuringSize;
  }

  float Advance(char32_t code, char32_t next) {
    const auto [entry, isNew] = advances.try_emplace(uint64_t{code} << 32 | next);
    // Only shaping a text applies the font's kerning. The bars keep overhanging letters out of the width.
    if (isNew)
      entry->second =
          next ? Width({'|', code, next, '|'}) - Width({'|', next, '|'}) : Width({'|', code, '|'}) - Width(U"||");
    return entry->second;
  }

  float capHeight = 0;

 private:
  float Width(const std::u32string& text) const {
    int width = 0;
    TTF_SizeUTF8(font, utf8::utf32to8(text).c_str(), &width, nullptr);
    return static_cast<float>(width) / kMeasuringSize;
  }

  std::unordered_map<uint64_t, float> advances;
};

// The part of the picture that holds anything.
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

class Press : Face {
 public:
  std::optional<Picture> Print(char32_t code, int pixels, int outline) {
    TTF_SetFontOutline(font, 0);
    TTF_SetFontSize(font, pixels);
    int left = 0, top = 0;
    TTF_GlyphMetrics32(font, code, &left, nullptr, nullptr, &top, nullptr);
    // The surface grows to hold what reaches left of the pen or above the line.
    const Vector2Int pen{outline + std::max(-left, 0), outline + std::max(TTF_FontAscent(font), top)};

    TTF_SetFontOutline(font, outline);
    const SdlPointer<SDL_Surface> surface(TTF_RenderGlyph32_Blended(font, code, {255, 255, 255, 255}));
    return surface ? Trimmed(Texture(*surface), pen) : std::nullopt;
  }
};

}  // namespace

float CapHeight() { return ProcessState<Ruler>().capHeight; }
float Advance(char32_t code, char32_t next) { return ProcessState<Ruler>().Advance(code, next); }

std::optional<Picture> Rasterize(char32_t code, int pixels, int outlinePixels) {
  return ProcessState<Press>().Print(code, pixels, outlinePixels);
}

}  // namespace Font
