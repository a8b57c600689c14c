/*
 * Checks how a console line is cut into tokens, how a caret position finds one, and how a token is
 * replaced. A flag given with the line decides whether a blank at its end opens one more, empty
 * token. Replacing changes the statement's text and cuts it again, so indexes and length have to
 * be read anew afterwards.
 */
#include "devtools/console/statement.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

std::vector<std::string> RawTokens(const Statement& statement) {
  std::vector<std::string> raw;
  for (int i = 0; i < statement.Length(); ++i) raw.push_back(statement[i].RawText());
  return raw;
}

TEST(StatementTest, SplitsWordsAndQuotedTexts) {
  struct Case {
    std::string line;
    bool trailingToken;
    std::vector<std::string> raw;
    std::vector<std::string> texts;
  };
  // A quoted text is one token when its closing quote is found; otherwise the line splits at the
  // blank, as with "open. RawText keeps the quotes, while Text drops one at either end and leaves
  // one in the middle, as in a"b.
  const std::vector<Case> cases = {
      {"   ", false, {}, {}},
      {"   ", true, {""}, {""}},
      {"help  cmdlist", false, {"help", "cmdlist"}, {"help", "cmdlist"}},
      {R"(generic "A title" "some text" ok)",
       false,
       {"generic", R"("A title")", R"("some text")", "ok"},
       {"generic", "A title", "some text", "ok"}},
      {R"(print a"b)", false, {"print", R"(a"b)"}, {"print", R"(a"b)"}},
      {R"(print ab")", false, {"print", R"(ab")"}, {"print", "ab"}},
      {R"(print "" x)", false, {"print", R"("")", "x"}, {"print", "", "x"}},
      {R"(print "open words)", false, {"print", R"("open)", "words"}, {"print", "open", "words"}},
      {"set_dungeon ", true, {"set_dungeon", ""}, {"set_dungeon", ""}},
      // Unicode's white space splits as a blank does; a zero-width space is part of a word.
      {"add\u00a0gold\u3000 5\u2003", true, {"add", "gold", "5", ""}, {"add", "gold", "5", ""}},
      {"a\u0085b\u2028c\tna\u200bme", false, {"a", "b", "c", "na\u200bme"}, {"a", "b", "c", "na\u200bme"}},
      {"print \"no\u00a0break\"", false, {"print", "\"no\u00a0break\""}, {"print", "no\u00a0break"}},
  };
  for (const Case& c : cases) {
    const Statement statement(c.line, c.trailingToken);
    EXPECT_THAT(RawTokens(statement), ElementsAreArray(c.raw)) << c.line;
    std::vector<std::string> texts;
    for (int i = 0; i < statement.Length(); ++i) texts.push_back(statement[i].Text());
    EXPECT_THAT(texts, ElementsAreArray(c.texts)) << c.line;
  }
}

TEST(StatementTest, PositionsCountCharactersNotBytes) {
  const Statement statement("print «ärger» x", true);
  // The flag adds no token here, because the line does not end with a blank.
  ASSERT_EQ(statement.Length(), 3);
  EXPECT_EQ(statement[1].StartIndex(), 6);
  EXPECT_EQ(statement[1].Length(), 7);
  // The two guillemets and the ä take two bytes each in UTF-8, so counting bytes would give a
  // length of 10 and a start of 17.
  EXPECT_EQ(statement[2].StartIndex(), 14);
  EXPECT_EQ(statement.GetTokenAt(12)->TokenIndex(), 1);
}

TEST(StatementTest, FindsTheTokenUnderTheCaret) {
  const Statement withTrailing("add_currency gold ", true);
  const Statement without("add_currency gold ", false);
  // A caret before the line counts as being on the first token.
  EXPECT_EQ(withTrailing.GetTokenAt(-3)->TokenIndex(), 0);
  EXPECT_EQ(withTrailing.GetTokenAt(14)->TokenIndex(), 1);
  // The blank after the last word.
  EXPECT_EQ(withTrailing.GetTokenAt(17)->Text(), "");
  // With no empty token to land on, the caret after the last word belongs to that word.
  EXPECT_EQ(without.GetTokenAt(17)->Text(), "gold");
  // An empty line has no token even with the flag set, so the result can be null.
  EXPECT_EQ(Statement("", true).GetTokenAt(0), nullptr);
}

TEST(StatementTest, ReplacingATokenQuotesWhatNeedsItAndEndsTheLastWithABlank) {
  Statement last("set_dungeon dun", true);
  last.ReplaceToken(1, "dungeon_1");
  EXPECT_EQ(last.Text(), "set_dungeon dungeon_1 ");
  // The blank added after the last token opens a new empty one, ready for the next argument.
  EXPECT_EQ(last.Length(), 3);
  EXPECT_EQ(last[2].Text(), "");

  Statement quoted(R"(generic "Ti" text ok)", true);
  quoted.ReplaceToken(1, "Title");
  // A token that was quoted stays quoted, though "Title" has no blank, and one in the middle gets
  // no blank after it.
  EXPECT_EQ(quoted.Text(), R"(generic "Title" text ok)");
  quoted.ReplaceToken(2, "two words");
  EXPECT_EQ(quoted.Text(), R"(generic "Title" "two words" ok)");
  // A no-break space splits words like any other blank, so the new text needs quotes to stay one
  // token.
  quoted.ReplaceToken(3, "no\u00a0break");
  EXPECT_EQ(quoted.Text(), "generic \"Title\" \"two words\" \"no\u00a0break\" ");

  Statement beyond("help", false);
  beyond.ReplaceToken(5, "cmdlist");
  // An index past the end puts the text straight after the line with no blank between, which
  // leaves a single word and no arguments.
  EXPECT_EQ(beyond.Text(), "helpcmdlist ");
  EXPECT_THAT(beyond.Arguments(), ElementsAre());
}

}  // namespace
