// Lays rich text out in a box and draws it in the game's font. Laying out rasterises nothing, so
// it is the way to measure a text too; keep the layout until the text, its style or the box changes.
//
// Tags: <color=#rrggbb[aa]> or <color=red>, <size=48>, <size=80%> or <size=+6>, <b> (the font is
// bold already), <i>, <br>, and <sprite name="Atlas#Name">, where a bare name means the atlas
// "Icons". Any other tag is printed as it stands.
#pragma once

#include <boost/describe/enum.hpp>
#include <cstdint>
#include <limits>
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
  // A line of no width before the character at `index`, or after the last one.
  Rect Caret(int index) const;

  // `origin` is where the box's bottom left lies. Characters beyond `poses` are at rest.
  void Draw(DrawList& list, const Affine& toWorld, Vector2 origin, const TextPaint& paint,
            std::span<const CharacterPose> poses = {}) const;

  struct Character {
    char32_t code = 0;
    const Sprite* sprite = nullptr;
    std::optional<Color> color;
    bool italic = false;
    float size = 0;
    // On the baseline.
    Vector2 pen{};
    float advance = 0;
    // A mark's move onto the letter before it, in units of its size.
    Vector2 markShift{};
  };

 private:
  struct Line;
  std::vector<Line> BreakLines(const TextStyle& style, float width, float scale) const;
  void Place(const std::vector<Line>& lines, const TextStyle& style, Vector2 box);

  // The glyphs that the atlas gave each character when the letters, or their ink beneath, were last
  // drawn: kept while the atlas holds them and the text is drawn at the same scale and outline.
  struct FoundGlyphs {
    uint64_t filling = 0;
    float pixelScale = 0;
    float outline = 0;
    std::vector<const Glyph*> glyphs;
  };
  const Glyph& GlyphOf(size_t index, float pixelScale, float outline, bool silhouette) const;

  std::vector<Character> characters;
  mutable FoundGlyphs foundLetters, foundInk;
  Vector2 size{};
  Vector2 endPen{};
  float fontSize = 0;
  int lineCount = 0;
};
