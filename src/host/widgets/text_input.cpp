#include "host/widgets/text_input.h"

#include <optional>

#include "base/math.h"
#include "base/text.h"
#include "host/draw/text_shaping.h"
#include "host/input/input.h"
#include "host/time.h"
#include "host/widgets/canvas.h"
#include "host/widgets/label.h"

namespace {

constexpr double kBlinkSeconds = 0.5;

int LengthOf(const std::string& text) { return static_cast<int>(Text::Length(text)); }

std::vector<int> LettersOf(const std::string& text) {
  return TextShaping::GraphemeBoundaries(Text::ToCodePoints(text));
}

// Two carets closer than this, in the label's units, stand in one place.
constexpr float kSamePlace = 0.5f;

// Without a layout to look at, the arrows move the caret the way the text reads: Left goes back in a
// text read left to right, and forward in one read right to left.
bool ReadsRightToLeft(const std::string& text) {
  return !text.empty() && TextShaping::Shape(Text::ToCodePoints(text))->level % 2 != 0;
}

}  // namespace

void TextInput::Describe(Description<TextInput>& d) {
  d.Base<Control>();
  d.Field("text", &TextInput::text);
  d.Field("label", &TextInput::label);
  d.Field("placeholder", &TextInput::placeholder);
  d.Field("maxLength", &TextInput::maxLength);
  d.Field("onValueChanged", &TextInput::onValueChanged);
  d.Field("onEndEdit", &TextInput::onEndEdit);
  d.Field("onSubmit", &TextInput::onSubmit);
}

void TextInput::SetText(const std::string& newText) {
  if (newText != text) Change(newText, LengthOf(newText));
}

void TextInput::SetCaretPosition(int position) {
  const std::vector<int> letters = LettersOf(text);
  caretPosition = *std::prev(std::ranges::upper_bound(letters, Clamp(position, 0, letters.back())));
  caretMovedAt = Time::UnscaledNow();
  Show();
}

void TextInput::MoveCaretToEnd() { SetCaretPosition(LengthOf(text)); }

void TextInput::OnPointerClick(const PointerEvent& event) {
  if (!IsUsable()) return;
  if (!isFocused || !label) return Focus();

  const SceneObject& shown = label->Object();
  const float x = Canvas::ToScreen(shown).Inverse().Point(event.position).x - UIRect::AreaOf(shown).position.x;
  const TextLayout& layout = label->Layout();
  const std::vector<int> letters = LettersOf(text);
  SetCaretPosition(*std::ranges::min_element(
      letters, {}, [&](int letter) { return std::abs(layout.Caret(letter).position.x - x); }));
}

void TextInput::OnKeystroke(const Keystroke& keystroke) {
  switch (keystroke.key) {
    case Key::None: return Replace(caretPosition, 0, Text::ToCodePoints(keystroke.text));
    case Key::Backspace: return Replace(LetterBefore(), caretPosition - LetterBefore(), {});
    case Key::Delete: return Replace(caretPosition, LetterAfter() - caretPosition, {});
    case Key::LeftArrow: return SetCaretPosition(LetterToward(true));
    case Key::RightArrow: return SetCaretPosition(LetterToward(false));
    case Key::Home:
    case Key::UpArrow: return SetCaretPosition(0);
    case Key::End:
    case Key::DownArrow: return MoveCaretToEnd();
    case Key::Escape: return ClearSelection();
    case Key::Return: {
      const std::string entered = text;
      ClearSelection();
      onSubmit.Invoke(entered);
      return submitted.Raise(entered);
    }
    default: return;
  }
}

void TextInput::OnSelect() {
  isFocused = true;
  Input::SetEnteringText(true);
  MoveCaretToEnd();
}

void TextInput::OnDeselect() {
  isFocused = false;
  Input::SetEnteringText(false);
  Show();
  const std::string entered = text;
  onEndEdit.Invoke(entered);
  editEnded.Raise(entered);
}

void TextInput::Validate(std::vector<std::string>& problems) const {
  Control::Validate(problems);
  for (const AuthoredEvent* event : {&onValueChanged, &onEndEdit, &onSubmit}) event->Validate(problems);
}

void TextInput::OnEnable() {
  Control::OnEnable();
  Show();
}

void TextInput::Change(std::string newText, int newCaretPosition) {
  text = newText;
  SetCaretPosition(newCaretPosition);
  onValueChanged.Invoke(newText);
  valueChanged.Raise(newText);
}

void TextInput::Replace(int from, int count, std::u32string inserted) {
  std::u32string characters = Text::ToCodePoints(text);
  const int length = static_cast<int>(characters.size());
  if (from < 0 || from + count > length) return;

  std::erase_if(inserted, [](char32_t character) { return character < U' '; });
  if (count == 0 && inserted.empty()) return;
  characters.replace(from, count, inserted);
  int caret = from + static_cast<int>(inserted.size());
  if (maxLength > 0 && !inserted.empty() && static_cast<int>(characters.size()) > maxLength) {
    caret = CutToWholeLetters(characters, from, caret);
    if (characters == Text::ToCodePoints(text)) return;
  }
  Change(Text::FromCodePoints(characters), caret);
}

// What was typed may join the letter before it, as a mark does its base or a joiner the emoji before
// it; an input method sends a sequence a code point at a time. The letters that the typing made or
// changed are kept whole, as many as the room holds, so a letter that does not fit is left out as a
// whole, its start typed earlier with it, and the text never ends in a dangling joiner or a mark
// without its letter. What comes after the cut is typed afresh: the rest of an emoji sequence whose
// joiner went may stand as letters of their own. Returns the caret.
int TextInput::CutToWholeLetters(std::u32string& characters, int from, int to) const {
  const std::vector<int> letters = TextShaping::GraphemeBoundaries(characters);
  const int first = *std::prev(std::ranges::upper_bound(letters, from));
  const int last = *std::ranges::lower_bound(letters, to);
  const int unchanged = static_cast<int>(characters.size()) - (last - first);
  const int room = maxLength - unchanged;
  int kept = first;
  for (const int letter : letters) {
    if (letter > first && letter <= last && letter - first <= room) kept = letter;
  }
  characters.erase(kept, last - kept);
  return kept;
}

int TextInput::LetterBefore() const {
  const std::vector<int> letters = LettersOf(text);
  const auto at = std::ranges::lower_bound(letters, caretPosition);
  return at == letters.begin() ? 0 : *std::prev(at);
}

int TextInput::LetterAfter() const {
  const std::vector<int> letters = LettersOf(text);
  const auto at = std::ranges::upper_bound(letters, caretPosition);
  return at == letters.end() ? letters.back() : *at;
}

// The nearest letter's edge on the screen toward that side, so that in a text of mixed directions the
// caret goes the way the arrow points, also through a word read the other way. Of two edges in one
// place, the one nearer in the text.
int TextInput::LetterToward(bool leftward) const {
  const bool isShown = label && label->text == text && label->CharacterCount() == LengthOf(text);
  if (!isShown) return leftward != ReadsRightToLeft(text) ? LetterBefore() : LetterAfter();

  const TextLayout& layout = label->Layout();
  const float from = layout.Caret(caretPosition).position.x;
  std::optional<int> nearest;
  float nearestDistance = 0;
  for (const int letter : LettersOf(text)) {
    const float distance = (layout.Caret(letter).position.x - from) * (leftward ? -1.0f : 1.0f);
    if (distance < kSamePlace) continue;
    const bool isNearer = !nearest || distance < nearestDistance - kSamePlace ||
                          (distance < nearestDistance + kSamePlace &&
                           std::abs(letter - caretPosition) < std::abs(*nearest - caretPosition));
    if (isNearer) {
      nearest = letter;
      nearestDistance = distance;
    }
  }
  return nearest.value_or(caretPosition);
}

void TextInput::Show() {
  if (placeholder) placeholder->SetEnabled(text.empty());
  if (!label) return;

  const bool isCaretLit = std::fmod(Time::UnscaledNow() - caretMovedAt, 2 * kBlinkSeconds) < kBlinkSeconds;
  label->text = text;
  label->richText = false;
  label->wrap = false;
  label->caret = isFocused && isCaretLit ? std::optional(caretPosition) : std::nullopt;
}
