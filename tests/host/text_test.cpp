#include <algorithm>
#include <numeric>
#include <set>
#include <string>
#include <vector>

#include "base/text.h"
#include "host/draw/draw_list.h"
#include "host/draw/font.h"
#include "host/draw/text_layout.h"
#include "host/draw/text_shaping.h"
#include "host/raster/painter.h"
#include "support/host/host_test.h"

namespace {

using TextShaping::Paragraph;

class TextTest : public HostTest {
 protected:
  static std::shared_ptr<const Paragraph> Shaped(std::string_view text) {
    return TextShaping::Shape(Text::ToCodePoints(text));
  }

  static std::vector<uint32_t> Clusters(const Paragraph& paragraph) {
    std::vector<uint32_t> clusters;
    for (const Font::ShapedGlyph& glyph : paragraph.glyphs) clusters.push_back(glyph.cluster);
    return clusters;
  }

  static int FaceOf(const Font::ShapedGlyph& glyph) { return static_cast<int>(glyph.glyph >> Font::kFaceShift); }

  // The characters of a layout from the left, by where each one's caret stands: its left edge when
  // it reads left to right, its right edge when it reads right to left.
  static std::vector<int> SeenOrder(const TextLayout& layout) {
    std::vector<int> order(layout.CharacterCount());
    std::iota(order.begin(), order.end(), 0);
    std::ranges::sort(order, {}, [&](int index) { return layout.Caret(index).position.x; });
    return order;
  }
};

// Arabic letters take the forms that join them, each letter its own cluster, and the word reads from
// the right.
TEST_F(TextTest, ArabicLettersJoinAndReadFromTheRight) {
  const std::string_view kLetters[] = {"م", "ح", "م", "د"};
  const auto word = Shaped("محمد");
  ASSERT_EQ(word->glyphs.size(), 4u);
  EXPECT_EQ(word->level, 1);
  EXPECT_THAT(Clusters(*word), testing::ElementsAre(3, 2, 1, 0));
  for (const Font::ShapedGlyph& glyph : word->glyphs) {
    SCOPED_TRACE(glyph.cluster);
    EXPECT_NE(glyph.glyph, Shaped(kLetters[glyph.cluster])->glyphs.at(0).glyph);
  }
}

// Sequences that the colour face draws as one picture, and a conjunct that its face draws in fewer
// glyphs than it has characters, all of one cluster.
TEST_F(TextTest, AGraphemeOfSeveralCharactersIsDrawnAsItsFaceWritesIt) {
  const int emoji = FaceOf(Shaped("😀")->glyphs.at(0));
  struct Case {
    std::string_view name, text;
    bool isEmoji;
  };
  const Case cases[] = {
      {"family", "👨‍👩‍👧", true},
      {"flag", "🇩🇪", true},
      {"keycap", "1️⃣", true},
      {"skin tone", "👍🏽", true},
      {"Devanagari conjunct", "क्ष", false},
  };
  for (const auto& [name, text, isEmoji] : cases) {
    SCOPED_TRACE(name);
    const auto shaped = Shaped(text);
    ASSERT_FALSE(shaped->glyphs.empty());
    EXPECT_THAT(Clusters(*shaped), testing::Each(0u));
    if (isEmoji) {
      EXPECT_EQ(shaped->glyphs.size(), 1u);
      EXPECT_EQ(FaceOf(shaped->glyphs[0]), emoji);
    } else {
      EXPECT_LT(shaped->glyphs.size(), Text::ToCodePoints(text).size());
      EXPECT_NE(FaceOf(shaped->glyphs[0]), 0);
    }
  }
}

// The emoji selector asks for a pictograph's colour picture and the text selector for a letter in the
// text's colour, which a face of letters draws where one holds it. A symbol shown as an emoji unless
// a selector says otherwise, as the watch and the hourglass are, is its colour picture too.
TEST_F(TextTest, ASelectorAsksForAPictureOrALetter) {
  const int emoji = FaceOf(Shaped("😀")->glyphs.at(0));
  struct Case {
    std::string_view text;
    bool isPicture;
  };
  const Case cases[] = {{"☺️", true}, {"☺︎", false}, {"👍", true}, {"👍︎", false}, {"❤︎", false},
                        {"⌚", true},      {"⏳", true},       {"◾", true}, {"⌚︎", false},  {"↔", false}};
  for (const auto& [text, isPicture] : cases) {
    SCOPED_TRACE(text);
    const auto shaped = Shaped(text);
    ASSERT_FALSE(shaped->glyphs.empty());
    EXPECT_EQ(FaceOf(shaped->glyphs[0]) == emoji, isPicture);
  }
}

// A letter that no face holds as it was written is drawn by one that holds it in another form that
// means the same: jamo typed one by one as the syllable of a face of Korean, and a Latin letter that
// the game's face lacks whole as its letter and mark in the game's face.
TEST_F(TextTest, ALetterIsDrawnByAFaceThatHoldsItInAnotherForm) {
  const auto glyphsOf = [](std::string_view text) {
    std::vector<Font::GlyphId> glyphs;
    for (const Font::ShapedGlyph& glyph : Shaped(text)->glyphs) glyphs.push_back(glyph.glyph);
    return glyphs;
  };
  struct Case {
    std::string_view written, composed;
  };
  for (const auto& [written, composed] : {Case{"\u1100\u1161\u11a8", "각"}, Case{"\u1112\u1161", "하"}}) {
    SCOPED_TRACE(composed);
    EXPECT_EQ(glyphsOf(written), glyphsOf(composed));
  }
  for (const std::string_view letter : {"Ṭ", "Ḍ", "ṇ"}) {
    SCOPED_TRACE(letter);
    const auto shaped = Shaped(letter);
    EXPECT_EQ(shaped->glyphs.size(), 2u);
    for (const Font::ShapedGlyph& glyph : shaped->glyphs) EXPECT_EQ(FaceOf(glyph), 0);
  }
}

// The letters of a script that the game's face lacks come from one face where one holds them all,
// also where the face that holds most of them lacks a few, as one face of Arabic lacks the heh and
// the yeh of Urdu: so the letters of a word join and look alike.
TEST_F(TextTest, TheLettersOfAScriptComeFromOneFace) {
  for (const std::string_view text : {"شہزادے پاکستان ہے", "مہر علی"}) {
    SCOPED_TRACE(text);
    const std::u32string codes = Text::ToCodePoints(text);
    std::set<int> faces;
    for (const Font::ShapedGlyph& glyph : Shaped(text)->glyphs) {
      if (codes.at(glyph.cluster) != U' ') faces.insert(FaceOf(glyph));
    }
    EXPECT_EQ(faces.size(), 1u);
  }
}

// Latin and Arabic in one line read each its own way, numbers left to right inside the Arabic, and the
// caret of each character stands at its edge where reading begins.
TEST_F(TextTest, AMixedLineReadsEachScriptItsOwnWay) {
  struct Case {
    std::string_view text;
    std::vector<int> seen;
  };
  const Case cases[] = {
      {"Ali علي 42", {0, 1, 2, 3, 8, 9, 7, 6, 5, 4}},
      {"علي", {2, 1, 0}},
      {"שלום abc", {5, 6, 7, 4, 3, 2, 1, 0}},
      {"copper", {0, 1, 2, 3, 4, 5}},
  };
  for (const auto& [text, seen] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(SeenOrder(TextLayout(text, {.size = 40})), seen);
  }
  const TextLayout arabic("علي", {.size = 40});
  EXPECT_GT(arabic.Caret(0).position.x, arabic.Caret(2).position.x);
  EXPECT_LT(arabic.Caret(3).position.x, arabic.Caret(2).position.x);
  EXPECT_NEAR(arabic.Caret(0).position.x, arabic.Size().x, 0.5f);
  EXPECT_NEAR(arabic.Caret(3).position.x, 0, 0.5f);
  // At the end the caret's bar stands past the last letter, not on it, whichever way the text reads.
  constexpr float kBar = 4;
  EXPECT_LE(arabic.CaretBar(3, kBar).Max().x, 0.5f);
  const TextLayout latin("copper", {.size = 40});
  EXPECT_GE(latin.CaretBar(6, kBar).position.x, latin.Size().x - 0.5f);

  // Wrapped, the first words stand on the first line, and each line reads from the right.
  const TextLayout wrapped("علي محمد", {.size = 40}, {arabic.Size().x * 1.5f, TextLayout::kUnbounded});
  ASSERT_EQ(wrapped.LineCount(), 2);
  EXPECT_GT(wrapped.Caret(0).position.y, wrapped.Caret(4).position.y);
  EXPECT_GT(wrapped.Caret(4).position.x, wrapped.Caret(6).position.x);
}

// The game's face moves a pair such as "AV" closer than the letters' own widths would.
TEST_F(TextTest, TheGamesFaceKernsItsPairs) {
  const auto pair = Shaped("AV"), alone = Shaped("A");
  EXPECT_LT(pair->glyphs.at(0).advance, alone->glyphs.at(0).advance);
  EXPECT_LT(TextLayout("AV", {}).Size().x, TextLayout("A", {}).Size().x + TextLayout("V", {}).Size().x);
}

// A script written without blanks wraps inside it rather than overflowing the box: Chinese and
// Japanese between characters, never before closing punctuation, Thai and Lao between words.
TEST_F(TextTest, ScriptsWithoutBlanksWrapInsideTheirRuns) {
  const float character = TextLayout("山", {}).Size().x;
  struct Case {
    std::string_view text;
    float width;
    int lines;
    // The first character of the second line, when it matters where the line ends.
    int secondLine = -1;
  };
  const Case cases[] = {
      {"山川海空", 2.5f, 2}, {"かなかな", 1.5f, 4},   {"山川。", 2.5f, 2},
      {"山 川", 1.5f, 2},    {"สวัสดีครับ", 3.2f, 2, 6}, {"ພາສາລາວ", 3.6f, 2, 4},
  };
  for (const auto& [text, width, lines, secondLine] : cases) {
    SCOPED_TRACE(text);
    const TextLayout layout(text, {}, {character * width, TextLayout::kUnbounded});
    EXPECT_EQ(layout.LineCount(), lines);
    EXPECT_LE(layout.Size().x, character * width);
    if (secondLine > 0) {
      EXPECT_EQ(layout.Caret(secondLine - 1).position.y, layout.Caret(0).position.y);
      EXPECT_LT(layout.Caret(secondLine).position.y, layout.Caret(0).position.y);
    }
  }
  // The full stop stays with the character before it.
  const TextLayout stop("山川。", {}, {character * 2.5f, TextLayout::kUnbounded});
  EXPECT_EQ(stop.Caret(1).position.y, stop.Caret(2).position.y);
}

// Laying out a text again shapes nothing; a store filled by many other texts forgets it, and it is
// shaped again to the same glyphs.
TEST_F(TextTest, ShapedTextIsKeptWithinABound) {
  const TextLayout first("Ali علي 42 👨‍👩‍👧", {});
  const int64_t shaped = Font::ShapedRuns();
  const TextLayout again("Ali علي 42 👨‍👩‍👧", {});
  EXPECT_EQ(Font::ShapedRuns(), shaped);
  EXPECT_EQ(again.Size(), first.Size());

  const auto kept = Shaped("Ali علي 42 👨‍👩‍👧");
  for (int i = 0; i < 40; ++i) Shaped(fmt::format("{:0>1000}", i));
  const int64_t before = Font::ShapedRuns();
  const auto shapedAgain = Shaped("Ali علي 42 👨‍👩‍👧");
  EXPECT_GT(Font::ShapedRuns(), before);
  EXPECT_NE(shapedAgain, kept);
  EXPECT_EQ(Clusters(*shapedAgain), Clusters(*kept));
}

// A grapheme draws whatever its face holds for each of its characters: a joiner left at the end of an
// emoji sequence, as a player typing one leaves it, has an empty picture in the colour face; a letter
// that no face holds is a box; a mark written on a blank, as an accent shown alone is, is drawn.
TEST_F(TextTest, EveryGraphemeIsDrawnWhateverItsFaceHoldsForIt) {
  for (const std::string_view text :
       {"😀\u200d", "👨‍👩‍", "❤️\u200d", "𐕰", "x𑼀", " \u0308", " \u0e49", " 𑼀"}) {
    SCOPED_TRACE(text);
    for (const float outline : {0.0f, TextPaint::kUsualOutline}) {
      DrawList list;
      list.Begin({200, 120}, Color::Black());
      TextLayout(text, {.size = 80}, {200, 120}).Draw(list, {}, {}, {Color::White(), outline});
      Texture picture(list.Size());
      PaintInto(picture, list);
      const Pixel background = picture.Row(0)[0];
      int inked = 0;
      for (int y = 0; y < picture.Height(); ++y) {
        inked += static_cast<int>(std::count_if(picture.Row(y), picture.Row(y) + picture.Width(),
                                                [&](Pixel pixel) { return pixel != background; }));
      }
      EXPECT_GT(inked, 100);
    }
  }
}

// A joined Arabic word is drawn as one stroke, where unjoined letters would be four.
TEST_F(TextTest, AJoinedArabicWordIsOneStroke) {
  DrawList list;
  list.Begin({300, 200}, Color::Black());
  TextLayout("محمد", {.size = 100}, {300, 200}).Draw(list, {}, {}, {Color::White()});
  Texture picture(list.Size());
  PaintInto(picture, list);

  // Counts the groups of inked pixels that touch, side by side or corner to corner.
  std::vector<bool> seen(static_cast<size_t>(picture.Width()) * picture.Height());
  const auto isInk = [&](Vector2Int at) {
    return at.x >= 0 && at.y >= 0 && at.x < picture.Width() && at.y < picture.Height() && picture.ColorAt(at).r > 0.5f;
  };
  int strokes = 0;
  for (int y = 0; y < picture.Height(); ++y) {
    for (int x = 0; x < picture.Width(); ++x) {
      if (!isInk({x, y}) || seen[static_cast<size_t>(y) * picture.Width() + x]) continue;
      ++strokes;
      std::vector<Vector2Int> open{{x, y}};
      seen[static_cast<size_t>(y) * picture.Width() + x] = true;
      while (!open.empty()) {
        const Vector2Int at = open.back();
        open.pop_back();
        for (int dy = -1; dy <= 1; ++dy) {
          for (int dx = -1; dx <= 1; ++dx) {
            const Vector2Int next = at + Vector2Int{dx, dy};
            if (!isInk(next) || seen[static_cast<size_t>(next.y) * picture.Width() + next.x]) continue;
            seen[static_cast<size_t>(next.y) * picture.Width() + next.x] = true;
            open.push_back(next);
          }
        }
      }
    }
  }
  EXPECT_EQ(strokes, 1);
}

}  // namespace
