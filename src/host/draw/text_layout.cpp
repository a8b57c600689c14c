#include "host/draw/text_layout.h"

#include <utf8cpp/utf8.h>

#include <charconv>

#include "base/math.h"
#include "host/draw/atlas.h"
#include "host/draw/draw_list.h"
#include "host/draw/font.h"
#include "host/draw/sprite.h"

namespace {

using Character = TextLayout::Character;

// In units of the font size.
constexpr float kSpriteHeight = 1.1f;
constexpr float kSpriteGap = 0.06f;
constexpr float kItalicSlant = 0.2f;

// Keeps a text that was measured from wrapping in a box of that very width.
constexpr float kSlack = 1.0001f;

std::string_view Unquoted(std::string_view text) {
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
  return text.starts_with('#') ? Color::Parse(text) : std::nullopt;
}

std::optional<float> ParseSize(std::string_view text, float base) {
  const bool isRelative = text.starts_with('+') || text.starts_with('-');
  if (text.starts_with('+')) text.remove_prefix(1);
  float number = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  const std::string_view unit(end, text.data() + text.size());
  if (error != std::errc() || !std::isfinite(number) || (!unit.empty() && unit != "%")) return std::nullopt;
  return std::max(unit == "%" ? base * number / 100 : isRelative ? base + number : number, 0.0f);
}

// Turns rich text into characters that carry their own size and colour.
class Markup {
 public:
  Markup(std::string_view source, const TextStyle& style) : sizes{style.size} {
    const std::string text = utf8::replace_invalid(source);
    for (auto at = text.begin(); at != text.end();) {
      if (style.richText && *at == '<') {
        const auto close = std::find(at, text.end(), '>');
        if (close != text.end() && Obey({at + 1, close})) {
          at = close + 1;
          continue;
        }
      }
      const char32_t code = utf8::unchecked::next(at);
      if (code == '\t') Add(' ');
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
      italics = std::max(italics + (tag == "i" ? 1 : -1), 0);
    } else if (tag == "/color") {
      if (colors.size() > 1) colors.pop_back();
    } else if (tag == "/size") {
      if (sizes.size() > 1) sizes.pop_back();
    } else {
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
      const std::optional<float> size = ParseSize(value, sizes.front());
      if (size) sizes.push_back(*size);
      return size.has_value();
    }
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

Rect SpriteArea(const Sprite& sprite) {
  return {{kSpriteGap, (Font::CapHeight() - kSpriteHeight) / 2}, sprite.Size() * kSpriteHeight / sprite.Size().y};
}

Rect Union(const Rect& a, const Rect& b) {
  if (a.size.x <= 0) return b;
  return Rect::FromCorners(glm::min(a.Min(), b.Min()), glm::max(a.Max(), b.Max()));
}

// A mark goes on the letter before it, above or below the marks already there.
void PlaceMarks(std::vector<Character>& characters) {
  // The ink of the letter and its marks so far, around the letter's pen, and how far its pen moves.
  Rect cluster{};
  float reach = 0;
  for (Character& character : characters) {
    const bool isText = !character.sprite && character.code != '\n' && character.size > 0;
    if (!isText || !Font::IsMark(character.code)) {
      cluster = isText ? Font::Ink(character.code) : Rect{};
      reach = isText ? character.advance / character.size : 0;
      continue;
    }
    const Vector2 toLetter{-reach, 0};
    character.markShift = Font::MarkShift(character.code, {cluster.position + toLetter, cluster.size});
    const Rect ink = Font::Ink(character.code);
    cluster = Union(cluster, {ink.position + character.markShift - toLetter, ink.size});
  }
}

void Measure(std::vector<Character>& characters) {
  for (size_t i = 0; i < characters.size(); ++i) {
    Character& character = characters[i];
    const char32_t next = i + 1 < characters.size() && characters[i + 1].code != '\n' ? characters[i + 1].code : 0;
    if (character.sprite) {
      character.advance = (SpriteArea(*character.sprite).size.x + 2 * kSpriteGap) * character.size;
    } else if (character.code != '\n') {
      character.advance = Font::Advance(character.code, next) * character.size;
    }
  }
  PlaceMarks(characters);
}

bool IsBlank(const Character& character) { return character.code == ' ' || character.code == '\n'; }

// From units of the character's own size, around its pen, to the box.
Affine Placement(const Character& character, const CharacterPose& pose) {
  const Vector2 centre{character.advance / 2, Font::CapHeight() * character.size / 2};
  const Affine upright{
      {character.size, 0}, {character.italic ? character.size * kItalicSlant : 0, character.size}, -centre};
  return Affine::Placing(character.pen + character.markShift * character.size + centre + pose.offset, pose.scale) *
         upright;
}

}  // namespace

struct TextLayout::Line {
  size_t first = 0;
  size_t end = 0;
  // Without the blanks at its end.
  float width = 0;
  float fontSize = 0;
  bool splitsWord = false;
};

namespace {

template <class Lines>
Vector2 Extent(const Lines& lines, float lineSpacing) {
  Vector2 extent{};
  for (const auto& line : lines) {
    const float spacing = &line == &lines.back() ? 1 : lineSpacing;
    extent = {std::max(extent.x, line.width), extent.y + line.fontSize * Font::kLineHeight * spacing};
  }
  return extent;
}

}  // namespace

TextLayout::TextLayout(std::string_view text, const TextStyle& style, Vector2 box)
    : characters(Markup(text, style).characters) {
  Measure(characters);

  const auto fitsAt = [&](float scale) {
    const std::vector<Line> lines = BreakLines(style, box.x, scale);
    const Vector2 extent = Extent(lines, style.lineSpacing);
    return extent.x <= box.x * kSlack && extent.y <= box.y * kSlack && std::ranges::none_of(lines, &Line::splitsWord);
  };
  float scale = 1;
  if (style.shrinkToFit && style.minSize < style.size && !fitsAt(1)) {
    scale = std::max(style.minSize, 1e-3f) / style.size;
    for (float step = (1 - scale) / 2; step > 0.004f; step /= 2) {
      if (fitsAt(scale + step)) scale += step;
    }
  }

  const std::vector<Line> lines = BreakLines(style, box.x, scale);
  for (Character& character : characters) {
    character.size *= scale;
    character.advance *= scale;
  }
  fontSize = style.size * scale;
  Place(lines, style, box);
}

std::vector<TextLayout::Line> TextLayout::BreakLines(const TextStyle& style, float width, float scale) const {
  const float room = style.wrap ? width * kSlack : kUnbounded;
  std::vector<Line> lines;
  Line line;
  std::optional<Line> atLastBlank;
  float pen = 0;
  const auto finish = [&](Line finished) {
    if (finished.fontSize == 0) finished.fontSize = style.size * scale;
    lines.push_back(finished);
    line = {finished.end, finished.end};
    atLastBlank.reset();
    pen = 0;
  };

  while (line.end < characters.size()) {
    const Character& character = characters[line.end];
    if (!IsBlank(character) && line.end > line.first && pen + character.advance * scale > room) {
      line.splitsWord = true;
      finish(atLastBlank.value_or(line));
      continue;
    }
    ++line.end;
    pen += character.advance * scale;
    if (!IsBlank(character)) {
      line.width = pen;
      line.fontSize = std::max(line.fontSize, character.size * scale);
    } else if (character.code == '\n') {
      finish(line);
    } else if (line.width > 0) {
      atLastBlank = line;
    }
  }
  finish(line);
  return lines;
}

void TextLayout::Place(const std::vector<Line>& lines, const TextStyle& style, Vector2 box) {
  size = Extent(lines, style.lineSpacing);
  lineCount = static_cast<int>(lines.size());
  if (box.x == kUnbounded) box.x = size.x;
  if (box.y == kUnbounded) box.y = size.y;

  // Both enumerations count halves of the spare room.
  float top = box.y - (box.y - size.y) * static_cast<int>(style.verticalAlign) / 2;
  for (const Line& line : lines) {
    // Capitals sit in the middle of the line, so a label looks centred on its button.
    endPen = {(box.x - line.width) * static_cast<int>(style.align) / 2,
              top - line.fontSize * (Font::kLineHeight + Font::CapHeight()) / 2};
    for (size_t i = line.first; i < line.end; ++i) {
      characters[i].pen = endPen;
      endPen.x += characters[i].advance;
    }
    top -= line.fontSize * Font::kLineHeight * style.lineSpacing;
  }
}

std::string TextLayout::PlainText() const {
  std::string text;
  for (const Character& character : characters) {
    if (!character.sprite) utf8::append(character.code, text);
  }
  return text;
}

Rect TextLayout::Caret(int index) const {
  const Vector2 pen = index >= 0 && index < CharacterCount() ? characters[index].pen : endPen;
  return {{pen.x, pen.y + (Font::CapHeight() - 1) * fontSize / 2}, {0, fontSize}};
}

const Glyph& TextLayout::GlyphOf(size_t index, float pixelScale, float outline, bool silhouette) const {
  FoundGlyphs& found = silhouette ? foundInk : foundLetters;
  const uint64_t filling = Atlas::Filling();
  if (found.filling != filling || found.pixelScale != pixelScale || found.outline != outline ||
      found.glyphs.size() != characters.size()) {
    found = {filling, pixelScale, outline, std::vector<const Glyph*>(characters.size())};
  }
  const Glyph*& glyph = found.glyphs[index];
  if (!glyph) {
    const Character& character = characters[index];
    glyph = &Atlas::FindGlyph(character.code, character.size * pixelScale, outline, silhouette);
  }
  return *glyph;
}

void TextLayout::Draw(DrawList& list, const Affine& toWorld, Vector2 origin, const TextPaint& paint,
                      std::span<const CharacterPose> poses) const {
  if (paint.color.a * list.Opacity() <= 0) return;
  const Affine boxToWorld = toWorld * Affine::Placing(origin);
  const Vector2 pixelScale = list.PixelScale(toWorld);

  // Every outline goes beneath every letter.
  const auto drawAll = [&](float outline, float drop, std::optional<Color> ink) {
    for (size_t i = 0; i < characters.size(); ++i) {
      const Character& character = characters[i];
      if (IsBlank(character) || (ink && character.sprite)) continue;
      const CharacterPose pose = i < poses.size() ? poses[i] : CharacterPose{};
      const Affine matrix = boxToWorld * Placement(character, pose);
      if (!list.IsVisible(matrix, {{-0.5f, -0.5f}, {character.advance / character.size + 1, 2}})) continue;

      const float alpha = paint.color.a * pose.alpha * character.color.value_or(Color::White()).a;
      if (character.sprite) {
        list.AddSprite(character.sprite, matrix, SpriteArea(*character.sprite), Color::White().WithAlpha(alpha));
        continue;
      }
      const Glyph& glyph = GlyphOf(i, std::max(pixelScale.x, pixelScale.y), outline, ink.has_value());
      // Ink fades ahead of the letter, or it would show through and grey it.
      const Color color = ink              ? ink->WithAlpha(ink->a * alpha * alpha)
                          : glyph.isColour ? Color::White().WithAlpha(alpha)
                                           : character.color.value_or(paint.color).WithAlpha(alpha);
      list.AddRegion(glyph.region, matrix, {glyph.area.position - Vector2{0, drop}, glyph.area.size}, color);
    }
  };
  if (paint.shadow != 0) drawAll(paint.outline, paint.shadow, paint.outlineColor);
  if (paint.outline > 0) drawAll(paint.outline, 0, paint.outlineColor);
  drawAll(0, 0, std::nullopt);
}
