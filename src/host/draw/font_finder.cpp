#include "host/draw/font_finder.h"

#include <fontconfig/fontconfig.h>
#include <unicode/uchar.h>

#include <algorithm>
#include <stdexcept>
#include <string_view>

namespace {

// Where a colour face is preferred: symbols, dingbats and the pictograph planes, and whatever is
// shown as an emoji unless a selector asks otherwise, such as the watch and the hourglass among the
// technical symbols.
bool IsPictograph(char32_t code) {
  return (code >= 0x2600 && code <= 0x27bf) || (code >= 0x2b00 && code <= 0x2bff) ||
         (code >= 0x1f000 && code <= 0x1faff) ||
         u_hasBinaryProperty(static_cast<UChar32>(code), UCHAR_EMOJI_PRESENTATION);
}

// The formats that the rasteriser reads alike; bitmap formats of old terminals are left out.
bool IsReadable(FcPattern* font) {
  FcChar8* format = nullptr;
  if (FcPatternGetString(font, FC_FONTFORMAT, 0, &format) != FcResultMatch) return false;
  const std::string_view name(reinterpret_cast<const char*>(format));
  return name == "TrueType" || name == "CFF";
}

bool Holds(FcPattern* font, char32_t code) {
  FcCharSet* characters = nullptr;
  return FcPatternGetCharSet(font, FC_CHARSET, 0, &characters) == FcResultMatch && FcCharSetHasChar(characters, code);
}

FaceFile Described(FcPattern* font) {
  FcChar8* path = nullptr;
  FcPatternGetString(font, FC_FILE, 0, &path);
  FaceFile file{.path = reinterpret_cast<const char*>(path)};
  FcPatternGetInteger(font, FC_INDEX, 0, &file.index);
  FcBool outline = FcTrue, colour = FcFalse;
  FcPatternGetBool(font, FC_OUTLINE, 0, &outline);
  FcPatternGetBool(font, FC_COLOR, 0, &colour);
  double pixels = 0;
  if (!outline && FcPatternGetDouble(font, FC_PIXEL_SIZE, 0, &pixels) == FcResultMatch)
    file.strikePixels = static_cast<float>(pixels);
  int weight = FC_WEIGHT_BOLD;
  FcPatternGetInteger(font, FC_WEIGHT, 0, &weight);
  file.isLight = outline && weight < FC_WEIGHT_DEMIBOLD;
  file.hasOutlines = outline;
  file.isColour = colour;
  return file;
}

}  // namespace

struct FontFinder::Library {
  Library() : config(FcInitLoadConfigAndFonts()) {
    if (!config) throw std::runtime_error("The system's font configuration cannot be read");
  }
  ~Library() {
    for (FcFontSet* set : {text, pictographs}) {
      if (set) FcFontSetDestroy(set);
    }
    FcConfigDestroy(config);
  }

  // Every installed face, the closest to the game's own first. Sorted once, on first need.
  FcFontSet* Candidates(bool pictograph) {
    FcFontSet*& set = pictograph ? pictographs : text;
    if (set) return set;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(pictograph ? "emoji" : "sans-serif"));
    FcPatternAddInteger(pattern, FC_WEIGHT, FC_WEIGHT_EXTRABOLD);
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultMatch;
    set = FcFontSort(config, pattern, FcFalse, nullptr, &result);
    FcPatternDestroy(pattern);
    if (!set) set = FcFontSetCreate();
    return set;
  }

  FcConfig* config;
  FcFontSet* text = nullptr;
  FcFontSet* pictographs = nullptr;
};

FontFinder::FontFinder() = default;

FontFinder::~FontFinder() {
  // What the thread read is of no more use, and it may have failed.
  if (reading.valid()) reading.wait();
}

void FontFinder::ReadAhead() {
  if (library || reading.valid()) return;
  reading = std::async(std::launch::async, [] {
    auto read = std::make_unique<Library>();
    for (const bool pictograph : {false, true}) read->Candidates(pictograph);
    return read;
  });
}

FontFinder::Library& FontFinder::Read() {
  if (!library) {
    ReadAhead();
    library = reading.get();
  }
  return *library;
}

namespace {

// The first of the candidates that holds every code of one of the forms, else the first that holds
// the first code.
std::optional<FaceFile> Best(FcFontSet* candidates, std::span<const std::u32string> forms, bool lettersOnly,
                             std::span<const FaceFile> broken) {
  std::optional<FaceFile> holdingFirst;
  for (int i = 0; i < candidates->nfont; ++i) {
    FcPattern* font = candidates->fonts[i];
    if (!IsReadable(font)) continue;
    const auto holdsAll = [&](const std::u32string& codes) {
      return std::ranges::all_of(codes, [&](char32_t code) { return Holds(font, code); });
    };
    const bool holdsFirst = Holds(font, forms.front().front());
    const bool holdsAForm = (holdsFirst && holdsAll(forms.front())) || std::ranges::any_of(forms.subspan(1), holdsAll);
    if (!holdsAForm && (holdingFirst || !holdsFirst)) continue;
    FaceFile file = Described(font);
    if ((lettersOnly && file.isColour) || std::ranges::find(broken, file) != broken.end()) continue;
    if (holdsAForm) return file;
    holdingFirst = std::move(file);
  }
  return holdingFirst;
}

}  // namespace

std::optional<FaceFile> FontFinder::Find(std::span<const std::u32string> forms, Presentation presentation,
                                         std::span<const FaceFile> broken) {
  if (forms.empty() || forms.front().empty()) return std::nullopt;
  Library& library = Read();
  if (presentation == Presentation::Text) {
    if (std::optional<FaceFile> letter = Best(library.Candidates(false), forms, true, broken)) return letter;
  }
  // What no face of letters holds is drawn as its picture.
  const bool isPictograph = presentation != Presentation::Usual || IsPictograph(forms.front().front());
  return Best(library.Candidates(isPictograph), forms, false, broken);
}
