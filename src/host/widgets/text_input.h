// One line of editable text. A tap gives it the focus; Return, Escape or a tap elsewhere ends the editing.
// The caret, the arrows, Backspace and Delete step over whole letters as a reader sees them, so that a
// letter with its accents, an emoji sequence or a flag is never split. The arrows move the caret the
// way they point on the screen, whichever way the words under it read.
#pragma once

#include <string>

#include "host/widgets/controls.h"

class Label;

class TextInput final : public Control, public IPointerClickHandler, public ISelectHandler {
 public:
  static void Describe(Description<TextInput>& d);

  const std::string& Text() const { return text; }
  // Raises the change events when the text differs, and puts the caret at its end.
  void SetText(const std::string& newText);

  bool IsFocused() const { return isFocused; }
  void Focus() { Select(); }
  // In characters, from 0 to the length of the text, always at the start of a letter or at the end.
  int CaretPosition() const { return caretPosition; }
  void SetCaretPosition(int position);
  void MoveCaretToEnd();

  void OnPointerClick(const PointerEvent& event) override;
  void OnKeystroke(const Keystroke& keystroke) override;
  void OnSelect() override;
  void OnDeselect() override;
  void Validate(std::vector<std::string>& problems) const override;

  Ref<Label> label;
  // Shown while the text is empty.
  Ref<Label> placeholder;
  // For typing, in characters; 0 is no limit. A letter that would not fit whole is left out, also one
  // typed a code point at a time, as an input method may send it: then its start goes with it.
  int maxLength = 0;

  // Each carries the text. Return ends the editing first and then submits.
  AuthoredEvent onValueChanged;
  AuthoredEvent onEndEdit;
  AuthoredEvent onSubmit;
  Event<const std::string&> valueChanged;
  Event<const std::string&> editEnded;
  Event<const std::string&> submitted;

 private:
  void OnEnable() override;
  void OnFrame() override { Show(); }
  void Change(std::string newText, int newCaretPosition);
  void Replace(int from, int count, std::u32string inserted);
  int CutToWholeLetters(std::u32string& characters, int from, int to) const;
  // The start of the letter before the caret, or of the one after it.
  int LetterBefore() const;
  int LetterAfter() const;
  int LetterToward(bool leftward) const;
  void Show();

  std::string text;
  int caretPosition = 0;
  bool isFocused = false;
  double caretMovedAt = 0;
};
