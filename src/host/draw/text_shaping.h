// Turns a paragraph of characters into glyphs as its scripts are written. The bidirectional
// algorithm gives each character its level, the text is cut into runs of one level, one script and
// one face, and each run is shaped by its face. A paragraph shaped lately is kept, so that a text laid
// out again costs no shaping; what falls out of the bounded store is shaped again when it is needed.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "host/draw/font.h"

namespace TextShaping {

// Holds the place of something that is drawn in the text but is not a letter: it gets one glyph,
// Font::kObject, of no width.
inline constexpr char32_t kObjectCharacter = 0xfffc;

struct Run {
  // The characters that it holds, and its glyphs, which lie left to right.
  uint32_t first = 0, end = 0;
  uint32_t firstGlyph = 0, endGlyph = 0;
  // Even reads left to right, odd right to left; higher levels nest in lower ones.
  uint8_t level = 0;
};

struct Paragraph {
  std::vector<Font::ShapedGlyph> glyphs;
  // In the order of the text.
  std::vector<Run> runs;
  // The paragraph's own direction, which its first strong letter gives.
  uint8_t level = 0;
  // Before which characters a line may end, by the rules of line breaking, when the paragraph holds
  // a script written without blanks between its words; empty when it holds none. Thai, Lao and
  // Khmer break between words that a dictionary finds, Chinese and Japanese between characters.
  std::vector<bool> mayBreakBefore;
};

// Without line breaks.
std::shared_ptr<const Paragraph> Shape(std::u32string_view text);

// Scripts written without blanks between their words, where a line may end inside a run of letters.
bool IsWrittenWithoutBlanks(char32_t code);

// Where each extended grapheme cluster of the text begins, that is each letter as a reader sees it,
// and last the text's length.
std::vector<int> GraphemeBoundaries(std::u32string_view text);

}  // namespace TextShaping
