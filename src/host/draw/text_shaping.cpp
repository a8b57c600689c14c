#include "host/draw/text_shaping.h"

#include <hb.h>
#include <unicode/ubidi.h>
#include <unicode/ubrk.h>

#include <optional>
#include <unordered_map>

#include "base/process_state.h"

namespace TextShaping {
namespace {

// Shaped paragraphs are forgotten, all at once, when they hold more characters than this.
constexpr size_t kMostKeptCharacters = 1 << 15;
// Letters are written in this order when nothing in the text says otherwise.
constexpr UBiDiLevel kLeftToRight = 0;

// The faces that a run may have besides the installed ones.
constexpr int kNoFace = -1;
constexpr int kObjectFace = -2;

struct Utf16 {
  std::u16string units;
  // Where each character starts, and last the end.
  std::vector<int32_t> starts;
};

Utf16 ToUtf16(std::u32string_view text) {
  Utf16 result;
  result.starts.reserve(text.size() + 1);
  for (char32_t code : text) {
    result.starts.push_back(static_cast<int32_t>(result.units.size()));
    if (code < 0x10000) {
      result.units.push_back(static_cast<char16_t>(code));
    } else {
      result.units.push_back(static_cast<char16_t>(0xd800 + ((code - 0x10000) >> 10)));
      result.units.push_back(static_cast<char16_t>(0xdc00 + ((code - 0x10000) & 0x3ff)));
    }
  }
  result.starts.push_back(static_cast<int32_t>(result.units.size()));
  return result;
}

// Whether a letter that reads right to left, or a mark that turns the direction, may be in the text.
bool MayTurn(char32_t code) {
  return (code >= 0x590 && code <= 0x8ff) || (code >= 0xfb1d && code <= 0xfdff) || (code >= 0xfe70 && code <= 0xfefe) ||
         (code >= 0x10800 && code <= 0x10fff) || (code >= 0x1e800 && code <= 0x1efff) || code == 0x61c ||
         code == 0x200f || (code >= 0x202a && code <= 0x202e) || (code >= 0x2066 && code <= 0x2069);
}

std::vector<UBiDiLevel> Levels(std::u32string_view text, UBiDiLevel& paragraphLevel) {
  std::vector<UBiDiLevel> levels(text.size(), kLeftToRight);
  paragraphLevel = kLeftToRight;
  if (std::ranges::none_of(text, MayTurn)) return levels;

  const Utf16 utf16 = ToUtf16(text);
  UErrorCode status = U_ZERO_ERROR;
  UBiDi* bidi = ubidi_open();
  ubidi_setPara(bidi, utf16.units.data(), static_cast<int32_t>(utf16.units.size()), UBIDI_DEFAULT_LTR, nullptr,
                &status);
  const UBiDiLevel* unitLevels = U_SUCCESS(status) ? ubidi_getLevels(bidi, &status) : nullptr;
  if (U_SUCCESS(status) && unitLevels) {
    paragraphLevel = ubidi_getParaLevel(bidi);
    for (size_t i = 0; i < text.size(); ++i) levels[i] = unitLevels[utf16.starts[i]];
  }
  ubidi_close(bidi);
  return levels;
}

// Each character's script, where a blank, a digit or a mark takes that of the letters around it.
std::vector<hb_script_t> Scripts(std::u32string_view text) {
  hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
  std::vector<hb_script_t> scripts(text.size(), HB_SCRIPT_COMMON);
  hb_script_t last = HB_SCRIPT_INVALID;
  for (size_t i = 0; i < text.size(); ++i) {
    const hb_script_t script = hb_unicode_script(unicode, text[i]);
    const bool isShared = script == HB_SCRIPT_COMMON || script == HB_SCRIPT_INHERITED || script == HB_SCRIPT_UNKNOWN;
    if (isShared && last == HB_SCRIPT_INVALID) continue;
    if (!isShared && last == HB_SCRIPT_INVALID)
      std::fill(scripts.begin(), scripts.begin() + static_cast<ptrdiff_t>(i), script);
    if (!isShared) last = script;
    scripts[i] = last;
  }
  return scripts;
}

std::vector<int> EachCharacter(std::u32string_view text) {
  std::vector<int> boundaries(text.size() + 1);
  for (size_t i = 0; i < boundaries.size(); ++i) boundaries[i] = static_cast<int>(i);
  return boundaries;
}

// An ICU break iterator of one kind, opened once, since opening one reads its rules (and for lines,
// dictionaries). Where the rules cannot be read it stays closed, and finds nothing.
class BreakFinder {
 public:
  explicit BreakFinder(UBreakIteratorType kind) {
    UErrorCode status = U_ZERO_ERROR;
    iterator = ubrk_open(kind, "", nullptr, 0, &status);
    if (U_FAILURE(status)) iterator = nullptr;
  }
  BreakFinder(const BreakFinder&) = delete;
  ~BreakFinder() {
    if (iterator) ubrk_close(iterator);
  }

  // The characters before which the text may break, from 0 up to its size; nothing without the rules.
  std::optional<std::vector<int>> Of(std::u32string_view text) {
    if (!iterator) return std::nullopt;
    const Utf16 utf16 = ToUtf16(text);
    UErrorCode status = U_ZERO_ERROR;
    ubrk_setText(iterator, utf16.units.data(), static_cast<int32_t>(utf16.units.size()), &status);
    if (U_FAILURE(status)) return std::nullopt;
    std::vector<int> breaks;
    for (int32_t unit = ubrk_first(iterator); unit != UBRK_DONE; unit = ubrk_next(iterator)) {
      const auto at = std::ranges::lower_bound(utf16.starts, unit);
      breaks.push_back(static_cast<int>(at - utf16.starts.begin()));
    }
    return breaks;
  }

 private:
  UBreakIterator* iterator = nullptr;
};

// Where a text in a script without blanks may break; empty for any other text, which breaks at its
// blanks.
std::vector<bool> MayBreakBefore(std::u32string_view text) {
  if (std::ranges::none_of(text, IsWrittenWithoutBlanks)) return {};
  static thread_local BreakFinder lineBreaks(UBRK_LINE);
  const std::optional<std::vector<int>> found = lineBreaks.Of(text);
  // Without the rules, any two characters may part, as they did before the rules were read.
  std::vector<bool> breaks(text.size(), !found);
  for (const int character : found.value_or(std::vector<int>())) {
    if (static_cast<size_t>(character) < breaks.size()) breaks[static_cast<size_t>(character)] = true;
  }
  return breaks;
}

// A run before it is shaped.
struct Piece {
  uint32_t first = 0, end = 0;
  int face = 0;
  hb_script_t script = HB_SCRIPT_COMMON;
  UBiDiLevel level = 0;

  bool Continues(const Piece& next) const {
    return face == next.face && face != kObjectFace && script == next.script && level == next.level;
  }
};

// The face of each grapheme. Where the letters of one script that the game's face lacks would come
// from several faces, because the face that holds most of them lacks a few, they come from one face
// that holds them all where there is one, so that the letters of a word join and look alike.
std::vector<int> FacesOf(std::u32string_view text, const std::vector<int>& boundaries,
                         const std::vector<hb_script_t>& scripts) {
  const size_t count = boundaries.size() - 1;
  std::vector<int> faces(count);
  for (size_t i = 0; i < count; ++i) {
    const std::u32string_view grapheme = text.substr(boundaries[i], boundaries[i + 1] - boundaries[i]);
    faces[i] = grapheme.front() == kObjectCharacter ? kObjectFace : Font::FaceFor(grapheme).value_or(kNoFace);
  }

  hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
  // Blanks, digits and pictographs take the script of the letters around them, and keep their faces.
  const auto isLetterOf = [&](size_t grapheme, hb_script_t script) {
    return faces[grapheme] > 0 && hb_unicode_script(unicode, text[boundaries[grapheme]]) == script;
  };
  for (size_t first = 0; first < count;) {
    const hb_script_t script = scripts[boundaries[first]];
    size_t end = first + 1;
    while (end < count && scripts[boundaries[end]] == script) ++end;
    std::optional<int> letterFace;
    bool isMixed = false;
    for (size_t i = first; i < end && !isMixed; ++i) {
      if (faces[i] <= 0 || faces[i] == letterFace || !isLetterOf(i, script)) continue;
      isMixed = letterFace.has_value();
      letterFace = faces[i];
    }
    if (isMixed) {
      std::u32string letters;
      for (size_t i = first; i < end; ++i) {
        if (isLetterOf(i, script)) letters += text.substr(boundaries[i], boundaries[i + 1] - boundaries[i]);
      }
      if (const std::optional<int> face = Font::FaceHoldingAll(letters)) {
        for (size_t i = first; i < end; ++i) {
          if (isLetterOf(i, script)) faces[i] = *face;
        }
      }
    }
    first = end;
  }
  return faces;
}

Paragraph Shaped(std::u32string_view text) {
  Paragraph paragraph;
  const std::vector<UBiDiLevel> levels = Levels(text, paragraph.level);
  const std::vector<hb_script_t> scripts = Scripts(text);
  const std::vector<int> boundaries = GraphemeBoundaries(text);
  const std::vector<int> faces = FacesOf(text, boundaries, scripts);

  std::vector<Piece> pieces;
  for (size_t i = 0; i + 1 < boundaries.size(); ++i) {
    const auto first = static_cast<uint32_t>(boundaries[i]), end = static_cast<uint32_t>(boundaries[i + 1]);
    const Piece piece{first, end, faces[i], scripts[first], levels[first]};
    if (!pieces.empty() && pieces.back().Continues(piece)) {
      pieces.back().end = end;
    } else {
      pieces.push_back(piece);
    }
  }

  for (const Piece& piece : pieces) {
    Run& run = paragraph.runs.emplace_back(piece.first, piece.end, static_cast<uint32_t>(paragraph.glyphs.size()), 0,
                                           piece.level);
    const bool rightToLeft = piece.level % 2 != 0;
    if (piece.face >= 0) {
      Font::Shape(piece.face, piece.script, rightToLeft, text, piece.first, piece.end, paragraph.glyphs);
    } else if (piece.face == kObjectFace) {
      paragraph.glyphs.push_back({Font::kObject, piece.first});
    } else {
      // A box for each grapheme that no face holds.
      for (auto at = std::ranges::lower_bound(boundaries, static_cast<int>(piece.first));
           at != boundaries.end() && *at < static_cast<int>(piece.end); ++at) {
        paragraph.glyphs.push_back({Font::kBox, static_cast<uint32_t>(*at), Font::kBoxAdvance});
      }
      if (rightToLeft) std::reverse(paragraph.glyphs.begin() + run.firstGlyph, paragraph.glyphs.end());
    }
    run.endGlyph = static_cast<uint32_t>(paragraph.glyphs.size());
  }
  paragraph.mayBreakBefore = MayBreakBefore(text);
  return paragraph;
}

struct Kept {
  std::unordered_map<std::u32string, std::shared_ptr<const Paragraph>> paragraphs;
  size_t characters = 0;
};

}  // namespace

std::shared_ptr<const Paragraph> Shape(std::u32string_view text) {
  Kept& kept = ProcessState<Kept>();
  const auto found = kept.paragraphs.find(std::u32string(text));
  if (found != kept.paragraphs.end()) return found->second;

  if (kept.characters + text.size() > kMostKeptCharacters) kept = {};
  kept.characters += text.size();
  auto paragraph = std::make_shared<const Paragraph>(Shaped(text));
  kept.paragraphs.emplace(text, paragraph);
  return paragraph;
}

bool IsWrittenWithoutBlanks(char32_t code) {
  return (code >= 0xe00 && code <= 0xeff) || (code >= 0x1000 && code <= 0x109f) || (code >= 0x1780 && code <= 0x17ff) ||
         (code >= 0x19e0 && code <= 0x19ff) || (code >= 0x2e80 && code <= 0x303f) ||
         (code >= 0x3040 && code <= 0x30ff) || (code >= 0x31f0 && code <= 0x31ff) ||
         (code >= 0x3400 && code <= 0x4dbf) || (code >= 0x4e00 && code <= 0x9fff) ||
         (code >= 0xf900 && code <= 0xfaff) || (code >= 0xff00 && code <= 0xffef) ||
         (code >= 0x20000 && code <= 0x3ffff);
}

std::vector<int> GraphemeBoundaries(std::u32string_view text) {
  // Below the combining marks, every character is a grapheme of its own.
  if (std::ranges::all_of(text, [](char32_t code) { return code < 0x300; })) return EachCharacter(text);
  static thread_local BreakFinder graphemes(UBRK_CHARACTER);
  if (std::optional<std::vector<int>> found = graphemes.Of(text)) return *std::move(found);
  return EachCharacter(text);
}

}  // namespace TextShaping
