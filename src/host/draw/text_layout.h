// Lays rich text out in a box and draws it in the game's font. Laying out rasterises nothing, so
// it is the way to measure a text too; keep the layout until the text, its style or the box changes.
// Each line reads in the directions of its scripts, and lines wrap at blanks, or inside a script
// written without them where the rules of line breaking allow: between Chinese and Japanese
// characters, between the words of Thai, Lao and Khmer.
//
// Tags: <color=#rrggbb[aa]> or <color=red>, <size=48>, <size=80%> or <size=+6>, <b> (the font is
// bold already), <i>, <br>, and <sprite name="Atlas#Name">, where a bare name means the atlas
// "Icons". Any other tag is printed as it stands.
#pragma once

#include <boost/describe/enum.hpp>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/affine.h"
#include "base/color.h"

class DrawList;
class Sprite;
struct Glyph;
namespace TextShaping {
struct Paragraph;
}

enum class HorizontalAlign { Left, Center, Right };
BOOST_DESCRIBE_ENUM(HorizontalAlign, Left, Center, Right)
enum class VerticalAlign { Top, Middle, Bottom };
BOOST_DESCRIBE_ENUM(VerticalAlign, Top, Middle, Bottom)

// What decides where the characters go.
struct TextStyle {
  float size = 48;
  HorizontalAlign align = HorizontalAlign::Center;
  VerticalAlign verticalAlign = VerticalAlign::Middle;
  bool wrap = true;
  // Lowers the size until the text fits the box, but not below `minSize`.
  bool shrinkToFit = false;
  float minSize = 12;
  float lineSpacing = 1;
  bool richText = true;

  bool operator==(const TextStyle&) const = default;
};

// What may change without a new layout.
struct TextPaint {
  static constexpr Color kInk = Color::FromRgb(0x22162e);
  static constexpr float kUsualOutline = 0.11f;

  // For characters outside any colour tag. Its alpha fades everything.
  Color color;
  // The outline's thickness and how far it also drops below the letters, as fractions of the size.
  float outline = 0;
  float shadow = 0;
  Color outlineColor = kInk;
};

// Moves, scales and fades one character about its own centre.
struct CharacterPose {
  Vector2 offset{};
  Vector2 scale{1, 1};
  float alpha = 1;
};

class TextLayout {
 public:
  static constexpr float kUnbounded = std::numeric_limits<float>::infinity();

  TextLayout() = default;
  // The box has its bottom left at the origin. Along an unbounded side it takes the size of the text.
  TextLayout(std::string_view text, const TextStyle& style, Vector2 box = {kUnbounded, kUnbounded});

  // The room that the text takes, which may be more than the box.
  Vector2 Size() const { return size; }
  // The style's size, or less after shrinking.
  float FontSize() const { return fontSize; }
  int LineCount() const { return lineCount; }
  // Blanks, line breaks and inline sprites count; tags do not.
  int CharacterCount() const { return static_cast<int>(characters.size()); }
  // The text as it reads, without tags and sprites.
  std::string PlainText() const;
  // A line of no width where the character at `index` begins, or where the last one ends: its left
  // edge in text read left to right, its right edge in text read right to left.
  Rect Caret(int index) const;
  // The caret there as a bar `width` wide. It lies on the side of that line toward which the text
  // reads, so that it stands past the last letter at the end of a text, whichever way it reads.
  Rect CaretBar(int index, float width) const;

  // `origin` is where the box's bottom left lies. Characters beyond `poses` are at rest; the glyph of
  // letters that join takes the pose of its first character.
  void Draw(DrawList& list, const Affine& toWorld, Vector2 origin, const TextPaint& paint,
            std::span<const CharacterPose> poses = {}) const;

  struct Character {
    char32_t code = 0;
    const Sprite* sprite = nullptr;
    std::optional<Color> color;
    bool italic = false;
    float size = 0;
    // Where its share of the line begins on the baseline, from the left, and how wide that is. The
    // characters of one glyph, as of a ligature, share its width.
    Vector2 pen{};
    float width = 0;
    // How far it takes the pen in the order of the text: the whole of its glyphs on the first
    // character of a letter, nothing on the marks and joiners that follow.
    float advance = 0;
    bool isRightToLeft = false;
    // A line may end before it, though no blank stands there.
    bool mayBreakBefore = false;
  };

 private:
  struct Line;
  struct Span;
  // A glyph where it lies in the box.
  struct Placed {
    uint32_t glyph = 0;
    uint32_t character = 0;
    // The pen on the baseline, and the glyph's own offset from it, as a mark has, in the box's units.
    Vector2 pen{};
    Vector2 offset{};
    float advance = 0;
    bool isRightToLeft = false;
  };
  // A run of the text between line breaks, shaped, and where its characters start.
  struct Paragraph {
    size_t first = 0;
    std::shared_ptr<const TextShaping::Paragraph> shaped;
  };

  void Shape();
  std::vector<Line> BreakLines(const TextStyle& style, float width, float scale) const;
  void Place(const std::vector<Line>& lines, const TextStyle& style, Vector2 box);
  std::vector<Span> SpansOf(const Line& line) const;
  float PlaceSpans(const std::vector<Span>& spans, float x, float baseline);

  // The glyphs that the atlas gave each placed glyph when the letters, or their ink beneath, were last
  // drawn: kept while the atlas holds them and the text is drawn at the same scale and outline.
  struct FoundGlyphs {
    uint64_t filling = 0;
    float pixelScale = 0;
    float outline = 0;
    std::vector<const Glyph*> glyphs;
  };
  const Glyph& GlyphOf(size_t index, float pixelScale, float outline, bool silhouette) const;

  std::vector<Character> characters;
  std::vector<Paragraph> paragraphs;
  std::vector<Placed> placed;
  mutable FoundGlyphs foundLetters, foundInk;
  Vector2 size{};
  Vector2 endPen{};
  float fontSize = 0;
  int lineCount = 0;
};
