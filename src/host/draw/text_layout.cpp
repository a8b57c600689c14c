/*
 * Turns a text into characters, shapes them by paragraph, breaks them into lines, then places and
 * draws their glyphs. The constructor's order matters: `Markup` fills `characters`, `Shape` gives
 * them advances, `BreakLines` reads those at trial scales without changing them, and `Place` fills
 * `placed` and the pens once the chosen scale is multiplied in. Paragraphs and placed glyphs refer
 * to characters by index, so `characters` may not gain or lose entries after shaping. Drawing
 * changes nothing in the layout but its caches of found glyphs.
 */
#include "host/draw/text_layout.h"

#include <utf8cpp/utf8.h>

#include <charconv>

#include "base/math.h"
#include "host/draw/atlas.h"
#include "host/draw/draw_list.h"
#include "host/draw/font.h"
#include "host/draw/sprite.h"
#include "host/draw/text_shaping.h"

namespace {

using Character = TextLayout::Character;

// In units of the font size.
constexpr float kSpriteHeight = 1.1f;
constexpr float kSpriteGap = 0.06f;
// How far a point moves right for each unit it stands above the baseline.
constexpr float kItalicSlant = 0.2f;

// Keeps a text that was measured from wrapping in a box of that very width.
constexpr float kSlack = 1.0001f;

std::string_view Unquoted(std::string_view text) {
  // The length check keeps a lone quotation mark whole: it is both front and back, and would make
  // the length below wrap around.
  const bool isQuoted = text.size() >= 2 && text.front() == '"' && text.back() == '"';
  return isQuoted ? text.substr(1, text.size() - 2) : text;
}

std::optional<Color> ParseColor(std::string_view text) {
  static constexpr std::pair<std::string_view, uint32_t> kNamed[] = {
      {"black", 0x000000},  {"blue", 0x0000ff}, {"green", 0x00ff00}, {"grey", 0x808080},  {"orange", 0xff8000},
      {"purple", 0xa020f0}, {"red", 0xff0000},  {"white", 0xffffff}, {"yellow", 0xffeb04}};
  for (const auto& [name, rgb] : kNamed) {
    if (text == name) return Color::FromRgb(rgb);
  }
  // No value makes the whole tag print as text, so an unknown name stays visible to the reader.
  return text.starts_with('#') ? Color::Parse(text) : std::nullopt;
}

std::optional<float> ParseSize(std::string_view text, float base) {
  const bool isRelative = text.starts_with('+') || text.starts_with('-');
  // `from_chars` reads a minus but not a plus, so only the plus is removed, after the sign has
  // been noted.
  if (text.starts_with('+')) text.remove_prefix(1);
  float number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  const std::string_view unit(end, text.data() + text.size());
  if (error != std::errc() || !std::isfinite(number) || (!unit.empty() && unit != "%")) return std::nullopt;
  // With a base of 48, "80%" gives 38.4, "+6" gives 54, "-6" gives 42 and "-60" stops at 0. A
  // percentage ignores the sign's meaning as a difference: "+80%" is 38.4 too.
  return std::max(unit == "%" ? base * number / 100 : isRelative ? base + number : number, 0.0f);
}

// Turns rich text into characters that carry their own size and colour.
class Markup {
 public:
  Markup(std::string_view source, const TextStyle& style) : sizes{style.size} {
    // The loop below decodes with `unchecked::next`, which needs valid UTF-8.
    const std::string text = utf8::replace_invalid(source);
    for (auto at = text.begin(); at != text.end();) {
      if (style.richText && *at == '<') {
        const auto close = std::find(at, text.end(), '>');
        // When the tag is refused, control falls through with `at` still on the bracket, which is
        // then added like any letter, and the rest of the tag after it.
        if (close != text.end() && Obey({at + 1, close})) {
          at = close + 1;
          continue;
        }
      }
      const char32_t code = utf8::unchecked::next(at);
      if (code == '\t') Add(' ');
      // Drops the other control characters, and the tab itself, which has just been added as a
      // blank.
      if (code >= ' ' || code == '\n') Add(code);
    }
  }

  std::vector<Character> characters;

 private:
  void Add(char32_t code, const Sprite* sprite = nullptr) {
    characters.push_back({code, sprite, colors.back(), italics > 0, sizes.back()});
  }

  // False for a tag that is not ours.
  bool Obey(std::string_view tag) {
    const size_t equals = tag.find('=');
    if (equals != tag.npos) return Open(tag.substr(0, equals), Unquoted(tag.substr(equals + 1)));

    if (tag == "br") {
      Add('\n');
    } else if (tag == "i" || tag == "/i") {
      // A count rather than a flag, so that nested tags close one at a time; a surplus closing tag
      // leaves it at 0.
      italics = std::max(italics + (tag == "i" ? 1 : -1), 0);
    } else if (tag == "/color") {
      // The bottom entry stays, since `Add` reads `back()` for each character.
      if (colors.size() > 1) colors.pop_back();
    } else if (tag == "/size") {
      if (sizes.size() > 1) sizes.pop_back();
    } else {
      // Bold tags are accepted without effect, which keeps them from being printed.
      return tag == "b" || tag == "/b";
    }
    return true;
  }

  bool Open(std::string_view name, std::string_view value) {
    if (name == "color") {
      const std::optional<Color> color = ParseColor(value);
      if (color) colors.push_back(color);
      return color.has_value();
    }
    if (name == "size") {
      // Relative sizes count from the style's size, not from the enclosing tag's: in a style of
      // 48, "+6" inside "80%" gives 54.
      const std::optional<float> size = ParseSize(value, sizes.front());
      if (size) sizes.push_back(*size);
      return size.has_value();
    }
    // The tag is split at its first equals sign, so the name holds both words.
    if (name == "sprite name") {
      const Sprite* sprite = Sprite::Find((value.find('#') == value.npos ? "Icons#" : "") + std::string(value));
      if (sprite) Add(0, sprite);
      return sprite != nullptr;
    }
    return false;
  }

  std::vector<float> sizes;
  std::vector<std::optional<Color>> colors{std::nullopt};
  int italics = 0;
};

// In units of the font size: the height is fixed, the width keeps the picture's proportions, and
// the middle lies at half the height of capitals. A picture of 64 by 32 becomes 2.2 by 1.1.
Rect SpriteArea(const Sprite& sprite) {
  return {{kSpriteGap, (Font::CapHeight() - kSpriteHeight) / 2}, sprite.Size() * kSpriteHeight / sprite.Size().y};
}

bool IsBlank(const Character& character) { return character.code == ' ' || character.code == '\n'; }

// Closing punctuation, small kana and the marks of length and repetition never begin a line; opening
// brackets never end one.
bool MayBeginLine(char32_t code) {
  constexpr std::u32string_view kNeverFirst =
      U")]}.,!?:;、。，．・：；！？）」』】〕〉》〙〗ー々〜ゝゞヽヾぁぃぅぇぉっゃゅょゎゕゖァィゥェォッャュョヮヵヶ";
  return kNeverFirst.find(code) == kNeverFirst.npos;
}
bool MayEndLine(char32_t code) {
  constexpr std::u32string_view kNeverLast = U"([{（「『【〔〈《〘〖";
  return kNeverLast.find(code) == kNeverLast.npos;
}

// Whether a line may end before `next` when `last` comes before it, without a blank between them:
// inside a script written without blanks, where the rules of line breaking allow it.
bool MayBreakBetween(const Character& last, const Character& next) {
  // A character with no advance belongs to the glyphs of the one before it, as a mark does, and
  // must stay on its line.
  if (last.sprite || next.sprite || IsBlank(last) || IsBlank(next) || next.advance == 0) return false;
  const bool eitherIsUnspaced =
      TextShaping::IsWrittenWithoutBlanks(last.code) || TextShaping::IsWrittenWithoutBlanks(next.code);
  return eitherIsUnspaced && next.mayBreakBefore && MayEndLine(last.code) && MayBeginLine(next.code);
}

// From units of the glyph's character's own size, around its pen, to the box.
Affine Placement(const Character& character, Vector2 pen, float advance, const CharacterPose& pose) {
  const Vector2 centre{advance / 2, Font::CapHeight() * character.size / 2};
  // Moving the centre to the origin first makes the pose's scale act about the middle of the
  // letter. At rest the two shifts cancel and the glyph's origin lands on the pen. The slant
  // leaves points on the baseline where they are.
  const Affine upright{
      {character.size, 0}, {character.italic ? character.size * kItalicSlant : 0, character.size}, -centre};
  return Affine::Placing(pen + centre + pose.offset, pose.scale) * upright;
}

}  // namespace

// The characters from `first` up to but not including `end`. Blanks that hang at the end, and the
// line break itself, belong to the line they close, so that each line starts where the one before
// it ends.
struct TextLayout::Line {
  size_t first = 0;
  size_t end = 0;
  // Without the blanks at its end.
  float width = 0;
  // The largest size among its characters that are not blank, which sets the line's height.
  float fontSize = 0;
  bool splitsWord = false;
};

namespace {

// A template because `Line` is private to `TextLayout` and cannot be named here.
template <class Lines>
Vector2 Extent(const Lines& lines, float lineSpacing) {
  Vector2 extent{};
  for (const auto& line : lines) {
    // Line spacing lies between lines, so the last adds only its plain height: two lines of size
    // 48 at a spacing of 1.5 take 48 * 2.5 line heights.
    const float spacing = &line == &lines.back() ? 1 : lineSpacing;
    extent = {std::max(extent.x, line.width), extent.y + line.fontSize * Font::kLineHeight * spacing};
  }
  return extent;
}

}  // namespace

TextLayout::TextLayout(std::string_view text, const TextStyle& style, Vector2 box)
    : characters(Markup(text, style).characters) {
  Shape();

  // A split word counts as not fitting, so that text shrinks before its words are cut.
  const auto fitsAt = [&](float scale) {
    const std::vector<Line> lines = BreakLines(style, box.x, scale);
    const Vector2 extent = Extent(lines, style.lineSpacing);
    return extent.x <= box.x * kSlack && extent.y <= box.y * kSlack && std::ranges::none_of(lines, &Line::splitsWord);
  };
  float scale = 1;
  if (style.shrinkToFit && style.minSize < style.size && !fitsAt(1)) {
    // The search starts from the smallest scale and adds each halved step that still fits. From 48
    // down to 12 it starts at 0.25 and tries 0.625, then 0.8125 if that fits or 0.4375 if not.
    // When no step fits, the smallest stays, even if the text overflows. The lower bound keeps the
    // scale above zero when `minSize` is 0.
    scale = std::max(style.minSize, 1e-3f) / style.size;
    for (float step = (1 - scale) / 2; step > 0.004f; step /= 2) {
      if (fitsAt(scale + step)) scale += step;
    }
  }

  // This must come before the sizes are multiplied, because `BreakLines` applies the scale itself
  // and would otherwise count it twice.
  const std::vector<Line> lines = BreakLines(style, box.x, scale);
  for (Character& character : characters) {
    character.size *= scale;
    character.advance *= scale;
  }
  fontSize = style.size * scale;
  Place(lines, style, box);
}

// Each paragraph is shaped whole, so that letters join and kern across the places where the line
// may wrap, and each character is given its share of the glyphs' advance.
void TextLayout::Shape() {
  std::u32string text;
  for (size_t first = 0; first <= characters.size();) {
    size_t end = first;
    text.clear();
    for (; end < characters.size() && characters[end].code != '\n'; ++end) {
      // One code for each character, sprites included, so that a glyph's cluster is also the index
      // of its character within the paragraph.
      text.push_back(characters[end].sprite ? TextShaping::kObjectCharacter : characters[end].code);
    }
    // An empty paragraph gets no entry: "ab", two line breaks and "c" give paragraphs at 0 and 4
    // only. `SpansOf` relies on each entry having at least one run.
    if (!text.empty()) {
      const Paragraph& paragraph = paragraphs.emplace_back(first, TextShaping::Shape(text));
      const std::vector<bool>& breaks = paragraph.shaped->mayBreakBefore;
      // The list is empty when no character is of a script without blanks; the flags then stay
      // false and the text wraps at its blanks alone.
      for (size_t i = 0; i < breaks.size(); ++i) characters[first + i].mayBreakBefore = breaks[i];
      for (const Font::ShapedGlyph& glyph : paragraph.shaped->glyphs) {
        Character& character = characters[first + glyph.cluster];
        // Advances add up, as one cluster may have several glyphs. Characters that start no
        // cluster keep 0, which `MayBreakBetween` and `Draw` read as a sign that they follow
        // another.
        character.advance += character.sprite ? (SpriteArea(*character.sprite).size.x + 2 * kSpriteGap) * character.size
                                              : glyph.advance * character.size;
      }
    }
    first = end + 1;
  }
}

std::vector<TextLayout::Line> TextLayout::BreakLines(const TextStyle& style, float width, float scale) const {
  const float room = style.wrap ? width * kSlack : kUnbounded;
  std::vector<Line> lines;
  Line line;
  std::optional<Line> atLastBreak;
  float pen = 0;
  const auto finish = [&](Line finished) {
    // A line without visible characters still needs a height.
    if (finished.fontSize == 0) finished.fontSize = style.size * scale;
    lines.push_back(finished);
    // Goes on from the finished line's end, not from where reading stopped: characters after the
    // chosen break are read again for the next line.
    line = {finished.end, finished.end};
    atLastBreak.reset();
    pen = 0;
  };

  while (line.end < characters.size()) {
    const Character& character = characters[line.end];
    // Remembers the line as it stands before this character, in case this one or a later one does
    // not fit.
    if (line.end > line.first && MayBreakBetween(characters[line.end - 1], character)) atLastBreak = line;
    // Blanks may hang past the edge. The first character of a line is taken however wide it is, or
    // the loop would never advance. With advances of 2 and room for 10, "ab cd ef" fills up at
    // "d"; the blank after it hangs, and "e" starts the next line.
    if (!IsBlank(character) && line.end > line.first && pen + character.advance * scale > room) {
      // Marks only the line as it stands now; a remembered break was copied earlier and keeps its
      // flag false.
      line.splitsWord = true;
      finish(atLastBreak.value_or(line));
      continue;
    }
    ++line.end;
    pen += character.advance * scale;
    if (!IsBlank(character)) {
      line.width = pen;
      line.fontSize = std::max(line.fontSize, character.size * scale);
    } else if (character.code == '\n') {
      // The break is already counted in `end`, so the next line starts after it.
      finish(line);
    } else if (line.width > 0) {
      // Blanks that begin a line offer no break, as it would leave an empty line behind.
      atLastBreak = line;
    }
  }
  // Runs even with nothing left, so an empty text has one line, and a text ending in a line break
  // has an empty last line for the caret.
  finish(line);
  return lines;
}

// A part of a line within one run of its paragraph.
struct TextLayout::Span {
  const Paragraph* paragraph = nullptr;
  const TextShaping::Run* run = nullptr;
  // Characters of the paragraph.
  uint32_t first = 0, end = 0;
  // Differs from the run's own level for blanks at the end of the line.
  uint8_t level = 0;
};

// The parts of the line in the order they are seen, from the left. Blanks at the end of a line take
// the direction of the paragraph, so that they never stand between its words.
std::vector<TextLayout::Span> TextLayout::SpansOf(const Line& line) const {
  std::vector<Span> spans;
  const auto paragraph = std::ranges::find_if(paragraphs, [&](const Paragraph& candidate) {
    return line.first >= candidate.first && line.first < candidate.first + candidate.shaped->runs.back().end;
  });
  if (paragraph == paragraphs.end()) return spans;

  size_t shownEnd = line.end;
  while (shownEnd > line.first && IsBlank(characters[shownEnd - 1])) --shownEnd;
  // Cuts a range of the layout's characters to the runs it touches, counted from the paragraph's
  // start. A line break lies beyond the last run and so yields no span.
  const auto add = [&](size_t first, size_t end, std::optional<uint8_t> level) {
    for (const TextShaping::Run& run : paragraph->shaped->runs) {
      const size_t from = std::max<size_t>(run.first, first - paragraph->first);
      const size_t to = std::min<size_t>(run.end, end - paragraph->first);
      if (from < to) {
        spans.push_back(
            {&*paragraph, &run, static_cast<uint32_t>(from), static_cast<uint32_t>(to), level.value_or(run.level)});
      }
    }
  };
  add(line.first, shownEnd, std::nullopt);
  add(shownEnd, line.end, paragraph->shaped->level);

  // From the highest level down to the lowest odd one, each sequence of spans at that level or
  // above turns around.
  if (spans.empty()) return spans;
  const uint8_t highest = std::ranges::max(spans, {}, &Span::level).level;
  uint8_t lowestOdd = std::ranges::min(spans, {}, &Span::level).level;
  // Levels that are all even and equal put this above the highest, and nothing turns. Spans A B C
  // D at levels 0 1 2 1 turn C alone at level 2, then B C D at level 1, which gives A D C B.
  lowestOdd += lowestOdd % 2 == 0;
  for (int level = highest; level >= lowestOdd; --level) {
    for (auto at = spans.begin(); at != spans.end();) {
      if (at->level < level) {
        ++at;
        continue;
      }
      const auto end = std::find_if(at, spans.end(), [&](const Span& span) { return span.level < level; });
      std::reverse(at, end);
      at = end;
    }
  }
  return spans;
}

// Returns where the pen ends.
float TextLayout::PlaceSpans(const std::vector<Span>& spans, float x, float baseline) {
  // The pen only moves right, so a run's glyphs must be stored from left to right whichever way it
  // reads.
  for (const Span& span : spans) {
    const std::vector<Font::ShapedGlyph>& glyphs = span.paragraph->shaped->glyphs;
    for (uint32_t i = span.run->firstGlyph; i < span.run->endGlyph; ++i) {
      const Font::ShapedGlyph& glyph = glyphs[i];
      // A wrapped run is shared between lines, and each takes only the glyphs whose clusters lie
      // in its span.
      if (glyph.cluster < span.first || glyph.cluster >= span.end) continue;
      const auto index = static_cast<uint32_t>(span.paragraph->first + glyph.cluster);
      const Character& character = characters[index];
      const float advance = character.sprite ? character.advance : glyph.advance * character.size;
      placed.push_back(
          {glyph.glyph, index, {x, baseline}, glyph.offset * character.size, advance, span.level % 2 != 0});
      x += advance;
    }
  }
  return x;
}

void TextLayout::Place(const std::vector<Line>& lines, const TextStyle& style, Vector2 box) {
  size = Extent(lines, style.lineSpacing);
  lineCount = static_cast<int>(lines.size());
  // An infinite side would turn the alignment below into infinity or, multiplied by zero, into no
  // number at all.
  if (box.x == kUnbounded) box.x = size.x;
  if (box.y == kUnbounded) box.y = size.y;

  // Both enumerations count halves of the spare room.
  float top = box.y - (box.y - size.y) * static_cast<int>(style.verticalAlign) / 2;
  for (const Line& line : lines) {
    // Capitals sit in the middle of the line, so a label looks centred on its button.
    const float baseline = top - line.fontSize * (Font::kLineHeight + Font::CapHeight()) / 2;
    // In a box of 200, a line of 120 starts at 0, 40 or 80. The room is negative for a line that
    // is too wide, so a centred one sticks out equally on both sides.
    float start = (box.x - line.width) * static_cast<int>(style.align) / 2;
    const std::vector<Span> spans = SpansOf(line);
    // Blanks at the end of a line read right to left lie left of its words.
    float trailing = 0;
    for (size_t i = line.end; i > line.first && IsBlank(characters[i - 1]); --i) trailing += characters[i - 1].advance;
    const bool isRightToLeft = !spans.empty() && spans.front().paragraph->shaped->level % 2 != 0;
    // The blanks are placed first, from the left, so the line starts earlier by their width and
    // its words stay aligned.
    if (isRightToLeft) start -= trailing;
    // Holds for an empty text and after a final line break, where the caret waits at the start of
    // the last line; otherwise it is replaced below the loop.
    endPen = {start, baseline};
    const size_t firstPlaced = placed.size();
    const float end = PlaceSpans(spans, start, baseline);

    // Each character's share of its glyphs, split evenly between the characters of one cluster.
    struct Reach {
      // An infinite `left` marks a character that has no glyph of its own.
      float left = kUnbounded, right = -kUnbounded;
      bool isRightToLeft = false;
    };
    std::vector<Reach> extents(line.end - line.first);
    for (size_t i = firstPlaced; i < placed.size(); ++i) {
      Reach& extent = extents[placed[i].character - line.first];
      extent = {std::min(extent.left, placed[i].pen.x), std::max(extent.right, placed[i].pen.x + placed[i].advance),
                placed[i].isRightToLeft};
    }
    for (size_t first = line.first; first < line.end;) {
      size_t last = first + 1;
      while (last < line.end && extents[last - line.first].left == kUnbounded) ++last;
      const Reach& extent = extents[first - line.first];
      const bool hasGlyphs = extent.left != kUnbounded;
      // A ligature 30 wide over three characters gives each 10: their pens lie 0, 10 and 20 from
      // its left edge, or 20, 10 and 0 where it reads right to left.
      const float share = hasGlyphs ? (extent.right - extent.left) / static_cast<float>(last - first) : 0;
      for (size_t i = first; i < last; ++i) {
        Character& character = characters[i];
        const float offset = share * static_cast<float>(i - first);
        character.isRightToLeft = hasGlyphs ? extent.isRightToLeft : isRightToLeft;
        character.width = share;
        character.pen = {!hasGlyphs                ? (isRightToLeft ? start : end)
                         : character.isRightToLeft ? extent.right - offset - share
                                                   : extent.left + offset,
                         baseline};
      }
      first = last;
    }
    top -= line.fontSize * Font::kLineHeight * style.lineSpacing;
  }
  if (!characters.empty() && characters.back().code != '\n') {
    const Character& last = characters.back();
    endPen = {last.isRightToLeft ? last.pen.x : last.pen.x + last.width, last.pen.y};
  }
}

std::string TextLayout::PlainText() const {
  std::string text;
  for (const Character& character : characters) {
    // Sprites carry code 0, which must not get into the text.
    if (!character.sprite) utf8::append(character.code, text);
  }
  return text;
}

Rect TextLayout::Caret(int index) const {
  // An index below zero or past the last character means the end of the text.
  Vector2 pen = endPen;
  if (index >= 0 && index < CharacterCount()) {
    const Character& character = characters[index];
    pen = {character.isRightToLeft ? character.pen.x + character.width : character.pen.x, character.pen.y};
  }
  // Centres the caret on the capitals. If those were 0.7 high, a caret of size 40 would reach from
  // 6 below the baseline to 34 above it. The height is the layout's, so size tags do not change
  // it.
  return {{pen.x, pen.y + (Font::CapHeight() - 1) * fontSize / 2}, {0, fontSize}};
}

Rect TextLayout::CaretBar(int index, float width) const {
  const bool isWithin = index >= 0 && index < CharacterCount();
  const bool readsLeftward = isWithin                                                ? characters[index].isRightToLeft
                             : !characters.empty() && characters.back().code != '\n' ? characters.back().isRightToLeft
                                                                                     : false;
  const Rect line = Caret(index);
  return {{line.position.x - (readsLeftward ? width : 0), line.position.y}, {width, line.size.y}};
}

const Glyph& TextLayout::GlyphOf(size_t index, float pixelScale, float outline, bool silhouette) const {
  // Letters and ink are kept apart because one `Draw` asks for both, with different outlines; a
  // shared cache would be emptied at each change of pass.
  FoundGlyphs& found = silhouette ? foundInk : foundLetters;
  const uint64_t filling = Atlas::Filling();
  if (found.filling != filling || found.pixelScale != pixelScale || found.outline != outline ||
      found.glyphs.size() != placed.size()) {
    found = {filling, pixelScale, outline, std::vector<const Glyph*>(placed.size())};
  }
  // A reference to the slot, so that the glyph found below is kept for the next drawing.
  const Glyph*& glyph = found.glyphs[index];
  if (!glyph) {
    const Placed& shown = placed[index];
    glyph = &Atlas::FindGlyph(shown.glyph, characters[shown.character].size * pixelScale, outline, silhouette);
  }
  return *glyph;
}

void TextLayout::Draw(DrawList& list, const Affine& toWorld, Vector2 origin, const TextPaint& paint,
                      std::span<const CharacterPose> poses) const {
  if (!list.Shows(paint.color)) return;
  const Affine boxToWorld = toWorld * Affine::Placing(origin);
  const Vector2 pixelScale = list.PixelScale(toWorld);

  // A blank shows nothing, unless marks are written on it, as an accent shown alone is: they follow it
  // with no advance of their own, and its glyphs hold theirs.
  const auto showsNothing = [&](uint32_t index) {
    const bool bearsMarks =
        index + 1 < characters.size() && characters[index + 1].advance == 0 && !IsBlank(characters[index + 1]);
    return IsBlank(characters[index]) && !bearsMarks;
  };
  // Every outline goes beneath every letter.
  const auto drawAll = [&](float outline, float drop, std::optional<Color> ink) {
    for (size_t i = 0; i < placed.size(); ++i) {
      const Placed& shown = placed[i];
      const Character& character = characters[shown.character];
      // Sprites get no ink beneath them. The test for size also guards the division by it below.
      if (showsNothing(shown.character) || (ink && character.sprite) || character.size <= 0) continue;
      const CharacterPose pose = shown.character < poses.size() ? poses[shown.character] : CharacterPose{};
      const Affine matrix = boxToWorld * Placement(character, shown.pen + shown.offset, shown.advance, pose);
      // In units of the character's size, the area tested reaches half a unit beyond the advance
      // on both sides and from -0.5 to 1.5 in height, which leaves room for slant, marks and
      // outline.
      if (!list.IsVisible(matrix, {{-0.5f, -0.5f}, {shown.advance / character.size + 1, 2}})) continue;

      const float alpha = paint.color.a * pose.alpha * character.color.value_or(Color::White()).a;
      if (character.sprite) {
        // White leaves the picture its own colours; only the fading applies.
        list.AddSprite(character.sprite, matrix, SpriteArea(*character.sprite), Color::White().WithAlpha(alpha));
        continue;
      }
      // The larger scale is taken, so that a letter stretched one way is rasterised finely enough
      // for that way.
      const Glyph& glyph = GlyphOf(i, std::max(pixelScale.x, pixelScale.y), outline, ink.has_value());
      // Ink fades ahead of the letter, or it would show through and grey it.
      const Color color = ink              ? ink->WithAlpha(ink->a * alpha * alpha)
                          : glyph.isColour ? Color::White().WithAlpha(alpha)
                                           : character.color.value_or(paint.color).WithAlpha(alpha);
      // The drop is scaled by the matrix: 0.1 at size 40 lowers the ink by 4 units of the box.
      list.AddRegion(glyph.region, matrix, {glyph.area.position - Vector2{0, drop}, glyph.area.size}, color);
    }
  };
  // The passes run from the back to the front. A shadow is drawn even where the outline's
  // thickness is 0.
  if (paint.shadow != 0) drawAll(paint.outline, paint.shadow, paint.outlineColor);
  if (paint.outline > 0) drawAll(paint.outline, 0, paint.outlineColor);
  drawAll(0, 0, std::nullopt);
}
