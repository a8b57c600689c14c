// Rich text in its object's rectangle; host/draw/text_layout.h lists the tags. Unless told otherwise
// it is white, outlined in ink and centred, wraps, shrinks until it fits, and lets touches through.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/draw/text_layout.h"
#include "host/widgets/image.h"

class Label final : public Graphic, public IContentSize {
 public:
  static void Describe(Description<Label>& d);

  Label() { raycastTarget = false; }

  // The text as it stands in the rectangle now, counted from the rectangle's bottom left.
  const TextLayout& Layout() const;
  int CharacterCount() const { return Layout().CharacterCount(); }
  // The bottom left of a character, in the object's coordinates; absent when there is no such character.
  std::optional<Vector2> CharacterCorner(int index) const;

  Vector2 ContentSize(float width) const override;
  void Draw(DrawList& list, const Affine& toWorld, const Rect& area) override;

  std::string text;
  float size = 48;
  HorizontalAlign align = HorizontalAlign::Center;
  VerticalAlign verticalAlign = VerticalAlign::Middle;
  bool wrap = true;
  bool shrinkToFit = true;
  float minSize = 12;
  float lineSpacing = 1;
  bool richText = true;
  // Fractions of the size. Left absent, light text is outlined and dark text is not.
  std::optional<float> outline;
  float shadow = 0.05f;
  Color outlineColor = TextPaint::kInk;
  // One for each character, to animate them apart. Characters beyond the list are at rest.
  std::vector<CharacterPose> poses;
  // A text input shows its caret before this character.
  std::optional<int> caret;

 private:
  struct CachedLayout {
    std::string text;
    TextStyle style;
    Vector2 box{-1, -1};
    TextLayout layout;

    const TextLayout& For(const std::string& newText, const TextStyle& newStyle, Vector2 newBox);
  };

  TextStyle Style() const;

  mutable CachedLayout shown;
  mutable CachedLayout measured;
};
